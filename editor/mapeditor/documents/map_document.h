#pragma once
#include <string_view>

namespace velna::editor {

class EditorContext;

// Every change of the open map goes through here: it is then asked about before it is
// given up.
void MarkChanged(EditorContext& ctx);
// Asks whether to save a changed map: true only when the author cancels, or when Yes was
// chosen and the save failed (after a box): the caller then gives up what it was about to do.
bool CheckCurrect(EditorContext& ctx);
// Makes maps\FileName the open map. The file is tested first: one that is missing or damaged
// gets a box and the open map stays; false then (the caller drops a recent entry of it).
bool OpenMapFile(EditorContext& ctx, std::string_view FileName);
// The File menu's new map.
void mnuNewMap_Click(EditorContext& ctx);
// The File menu's open command: the save question, then a registered map.
void mnuOpenMap_Click(EditorContext& ctx);
// Puts every editing mode back as it is on a fresh map.
void ResetEditState(EditorContext& ctx);

}  // namespace velna::editor
