/*
 * Takes names and paths from the running game through fs::GameFolder, so that what is read or
 * written stays within a folder of the game, and puts each refusal in the log. Reading starts from
 * a name in game data: ResolveGameFile hands a refusal back to its caller, while RequireFileIn
 * ends the program on one. Writing starts from a full path, which must first be turned back into a
 * name below the game folder; without such a name nothing on disk is touched.
 */
#include "runtime/core/game_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/fs/game_folder_writes.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/core/small_services.h"

namespace velna::runtime {

bool WriteGameFile(RuntimeContext& ctx, const fs::Path& path, std::span<const uint8_t> bytes) {
  const fs::GameFolder game(ctx.Run.GamePath);
  const auto name = fs::NameInGameFolder(game, path);
  fs::SweptFiles swept;
  const fs::GameChange written =
      name ? fs::WriteGameFile(game, *name, bytes, &swept) : fs::GameChange{{}, path.string() + ": not inside the game folder"};
  // Comes before the result is checked, so the files swept are logged even when the write itself
  // fails. For a path outside the folder the list is still empty and no line is written.
  LogSwept(ctx, swept);
  if (!written) ctx.Log("not written: " + written.Why);
  return static_cast<bool>(written);
}

bool MakeGameFolder(RuntimeContext& ctx, const fs::Path& path) {
  const fs::GameFolder game(ctx.Run.GamePath);
  const auto name = fs::NameInGameFolder(game, path);
  const fs::GameChange made = name ? fs::MakeGameFolder(game, *name) : fs::GameChange{{}, path.string() + ": not inside the game folder"};
  if (!made) ctx.Log("not made: " + made.Why);
  return static_cast<bool>(made);
}

void LogSwept(RuntimeContext& ctx, const fs::Path& folder, std::span<const std::string> names) {
  if (names.empty()) return;
  // Every name ends in the mark and its six letters, so ", " parts them unmistakably.
  std::string line = "removed what writes killed midway left in " + folder.string() + ": ";
  for (size_t i = 0; i < names.size(); ++i) line += (i ? ", " : "") + names[i];
  ctx.LogInFull(line);
}

void LogSwept(RuntimeContext& ctx, const fs::SweptFiles& swept) {
  // A write sweeps one folder; its names go in lines of a bounded length.
  std::vector<std::string> names;
  for (size_t i = 0; i < swept.size(); ++i) {
    names.push_back(swept[i].filename().string());
    const bool last = i + 1 == swept.size();
    // A line is closed when the batch is full, the list ends or the next file lies in another
    // folder. The test of last must stand before swept[i + 1], which would read past the end.
    // Files a/1, a/2 and b/1 give two lines, unless a batch fills sooner.
    if (names.size() == fs::kSweptNamesABatch || last || swept[i + 1].parent_path() != swept[i].parent_path()) {
      LogSwept(ctx, swept[i].parent_path(), names);
      names.clear();
    }
  }
}

std::string ShownPath(const fs::Path& folder, std::string_view name) {
  std::string host(name);
  // Separators are turned first so that the loop below also strips a leading backslash. A name
  // still starting with '/' would count as absolute on a POSIX host, and folder / host would then
  // drop the folder: "\maps\town.map" must become "maps/town.map".
  std::replace(host.begin(), host.end(), '\\', '/');
  while (!host.empty() && host.front() == '/') host.erase(host.begin());
  return (folder / host).string();
}

std::optional<fs::Path> ResolveGameFile(RuntimeContext& ctx, std::string_view name) {
  const fs::GameFolder game(ctx.Run.GamePath);
  if (auto path = game.Resolve(name)) return path;
  const auto link = game.LinkLeadingOut(name);
  ctx.Log("refused as a file of the game folder: " + ShownPath(ctx.Run.GamePath, name));
  if (!link) return std::nullopt;
  auto& told = ctx.Run.OutsideLinksReported;
  // The log gets a line for each refusal, but the box appears only for a link not yet in
  // OutsideLinksReported, so a script that asks for the same file every frame does not stop the
  // player each time.
  if (std::find(told.begin(), told.end(), *link) == told.end()) {
    told.push_back(*link);
    ShowRuntimeMessage(ctx, fs::LinkOutWords(*link));
  }
  return std::nullopt;
}

fs::Path RequireGameFile(RuntimeContext& ctx, std::string_view name) {
  return RequireFileIn(ctx, ctx.Run.GamePath, name);
}

fs::Path RequireFileIn(RuntimeContext& ctx, const fs::Path& folder, std::string_view name) {
  const fs::GameFolder game(folder);
  if (auto path = game.Resolve(name)) return *path;
  const auto link = game.LinkLeadingOut(name);
  const std::string text = link ? fs::LinkOutWords(*link) : "파일이 없습니다 : " + ShownPath(folder, name);
  ctx.Log("refused as a file of the game folder: " + ShownPath(folder, name));
  // The box is shown before the throw, and both carry the same text and exit code 1. Nothing is
  // returned on this path, so callers need no check of their own.
  ctx.MessageBoxes().ShowBeforeEnd(1, text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kRuntimeTitle);
  throw sys::ProgramEnd(1, text);
}

}  // namespace velna::runtime
