#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;

// The File menu as it opens: the Save item names the open map, the five recent maps show
// numbered, enabled when they name a map (never while instant casting is on).
void mnuFile_Click(EditorContext& ctx);
// Opens recent map Index (0 = newest). One that is gone or refused is dropped from its entry,
// which keeps its label and shows disabled from then on.
void mnuHistorys_Click(EditorContext& ctx, int16_t Index);

}  // namespace velna::editor
