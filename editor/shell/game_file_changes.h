#pragma once
#include <cstdint>
#include <span>

#include "platform/fs/game_folder_writes.h"

namespace velna::editor {

class EditorContext;

// Changes to a file or folder of the game that the editor knows by its path below the game
// folder (a library tree's node, a dialogue's folder), each on the game folder's one road
// (fs::WriteGameFile and its kind): refused, saying why, for a path that lies elsewhere or that
// a link takes out of the folder.
fs::GameChange GameEntryAt(const EditorContext& ctx, const fs::Path& path);
fs::GameChange WriteGameFileAt(const EditorContext& ctx, const fs::Path& path, std::span<const uint8_t> bytes);
fs::GameChange RemoveGameFileAt(const EditorContext& ctx, const fs::Path& path);

}  // namespace velna::editor
