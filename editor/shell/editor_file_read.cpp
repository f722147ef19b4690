/*
 * Reads files for the editor and splits the news of a failure: the log gets the cause, the author
 * a box with the file's name. GameFileToRead turns a name into a path under the game folder's
 * rule; ReadEditorFile and ReadRecordFile take a ready path and a byte limit and give the bytes or
 * nullopt. For the editor's own files the outcome is a FileHold, which KeepHold stores.
 */
#include "editor/shell/editor_file_read.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/sys/settings_store.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

std::string GameFileName(const EditorContext& ctx, const fs::Path& path) { return GameFileName(ctx.Game().Root(), path); }

std::string GameFileName(const fs::Path& root, const fs::Path& path) {
  // Worked out from the text of the paths alone, so the file need not exist. With root /game,
  // /game/npc/a.npc gives npc\a.npc, while /other/a.npc gives ../other/a.npc and so keeps its
  // whole path.
  const fs::Path inside = path.lexically_normal().lexically_relative(root.lexically_normal());
  if (inside.empty() || *inside.begin() == "..") return path.string();
  std::string name;
  for (const fs::Path& part : inside) {
    // The root itself comes out as a lone "."; skipping it leaves the name empty, and the whole
    // path is returned instead.
    if (part == ".") continue;
    if (!name.empty()) name += '\\';
    name += part.string();
  }
  return name.empty() ? path.string() : name;
}

void ShowFileNotRead(EditorContext& ctx, const fs::Path& path, const fs::FileBytes& read) {
  ctx.Log(path.string() + " not read: " + fs::ReadFailureText(read));
  ctx.Boxes().Show("다음 파일을 읽지 못했습니다.\r\n\r\n" + GameFileName(ctx, path), ui::MsgIcon::Exclamation,
                   ui::MsgButtons::Ok, kEditorTitle);
}

std::optional<fs::Path> GameFileToRead(EditorContext& ctx, std::string_view name) {
  const fs::GameChange entry = fs::GameEntry(ctx.Game(), name);
  if (entry) return entry.Where;
  ctx.Log("not read: " + entry.Why);
  const auto link = ctx.Game().LinkLeadingOut(name);
  ctx.Boxes().Show("다음 파일을 읽지 못했습니다.\r\n\r\n" + std::string(name) +
                       (link ? "\r\n\r\n" + fs::LinkOutWords(*link) : std::string()),
                   ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
  return std::nullopt;
}

FileHold ReadOwnGameFile(EditorContext& ctx, std::string_view name, const std::function<FileHold(const fs::Path&)>& read) {
  const auto path = GameFileToRead(ctx, name);
  // An empty path names no file: the read finds it missing.
  const FileHold found = read(path.value_or(fs::Path()));
  // For a refused name only the effect of the read counts, the tables it left empty; what it found
  // is dropped.
  return path ? found : FileHold::Unread;
}

std::optional<std::vector<uint8_t>> ReadEditorFile(EditorContext& ctx, const fs::Path& path, uint64_t limit,
                                                   bool* missing) {
  fs::FileBytes read = fs::ReadFileAtMost(path, limit);
  // Written on success and on other failures too, so a value left from an earlier call cannot
  // mislead the caller.
  if (missing) *missing = read.Status == fs::ReadStatus::Missing;
  if (read.Ok()) return std::move(read.Bytes);
  if (read.Status != fs::ReadStatus::Missing) ShowFileNotRead(ctx, path, read);
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadRecordFile(EditorContext& ctx, const fs::Path& path, uint64_t limit,
                                                   const std::function<bool(std::span<const uint8_t>)>& decodes) {
  // The test may run several times, on longer and longer heads, so it must not build on what a
  // refused head left behind.
  fs::FileBytes read =
      fs::ReadFileUntil(path, limit, [&](std::span<const uint8_t> head, uint64_t) { return decodes(head); });
  if (read.Ok()) return std::move(read.Bytes);
  ShowFileNotRead(ctx, path, read);
  return std::nullopt;
}

void KeepHold(EditorContext& ctx, FileHold& held, FileHold found, std::string_view why) {
  // Compared before held is replaced, so only the change is logged: owned, unread, unread, owned,
  // unread gives two lines.
  if (!Owned(found) && Owned(held)) ctx.Log(std::string(why) + "; it is left as it is");
  held = found;
}

void ShowSettingsRefused(EditorContext& ctx) {
  const auto refused = ctx.Settings().Refused();
  if (!refused) return;
  ctx.Log("settings " + refused->File.string() + " not read: " + refused->Why);
  // A link that leads back to itself names no file: the author is told which link to mend.
  std::error_code ec;
  // With an error code the link test does not throw: if it fails, the file counts as no link and
  // the box leaves out the sentence on loops.
  const bool loop = std::filesystem::is_symlink(refused->File, ec) && !fs::RealPath(refused->File);
  ctx.Boxes().Show("다음 설정 파일을 읽지 못했습니다. 설정은 처음 값으로 쓰고, 이 파일은 바꾸지 않습니다.\r\n\r\n" +
                       refused->File.string() +
                       (loop ? "\r\n\r\n이 파일의 링크가 고리를 이루어 어떤 파일에도 닿지 않습니다. 링크를 고쳐 주십시오." : ""),
                   ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

}  // namespace velna::editor
