#pragma once

namespace velna::editor {

class EditorContext;

// The File menu's save (and tbrSave, and Yes to the save question): writes the open map to
// its file with a backup of the old one, puts it first in the recent maps and clears
// MapChanged. A failed write gets a critical box naming the file and keeps MapChanged and the
// recent list as they were; false then. Without an open map nothing happens (false).
bool mnuSaveMap_Click(EditorContext& ctx);

}  // namespace velna::editor
