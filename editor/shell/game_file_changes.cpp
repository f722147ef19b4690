/*
 * Turns a path into a name relative to the game folder and hands that name to the fs function that
 * looks up, writes or removes the entry. The three public calls differ only in the function they
 * pass to AtPath, so the refusal of an outside path is made in one place.
 */
#include "editor/shell/game_file_changes.h"

#include <optional>
#include <string>

#include "editor/shell/editor_context.h"

namespace velna::editor {

namespace {

template <class Change>
fs::GameChange AtPath(const EditorContext& ctx, const fs::Path& path, const Change& change) {
  const std::optional<std::string> name = fs::NameInGameFolder(ctx.Game(), path);
  // Returned before change is called, so a refused path touches nothing on disk.
  if (!name) return {{}, path.string() + ": not inside the game folder"};
  return change(*name);
}

}  // namespace

fs::GameChange GameEntryAt(const EditorContext& ctx, const fs::Path& path) {
  return AtPath(ctx, path, [&](const std::string& name) { return fs::GameEntry(ctx.Game(), name); });
}

fs::GameChange WriteGameFileAt(const EditorContext& ctx, const fs::Path& path, std::span<const uint8_t> bytes) {
  return AtPath(ctx, path, [&](const std::string& name) { return fs::WriteGameFile(ctx.Game(), name, bytes); });
}

fs::GameChange RemoveGameFileAt(const EditorContext& ctx, const fs::Path& path) {
  return AtPath(ctx, path, [&](const std::string& name) { return fs::RemoveGameFile(ctx.Game(), name); });
}

}  // namespace velna::editor
