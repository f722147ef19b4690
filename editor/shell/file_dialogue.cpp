#include "editor/shell/file_dialogue.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/game_file_changes.h"
#include "platform/fs/files.h"
#include "platform/fs/game_folder.h"
#include "platform/fs/same_name.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

namespace stdfs = std::filesystem;

std::string Trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// The toolkit's "*.*" lists only names with a dot; here it means every file.
std::string EveryFileFilter(const std::string& filter) {
  std::string out;
  size_t start = 0;
  int item = 0;
  while (true) {
    const size_t bar = filter.find('|', start);
    std::string part = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (item % 2 == 1 && part == "*.*") part = "*";
    out += part;
    if (bar == std::string::npos) break;
    out += '|';
    start = bar + 1;
    ++item;
  }
  return out;
}

// The folder as it is on disk when it exists under another letter case.
stdfs::path ResolveFolder(const std::string& dir) {
  if (auto found = fs::FindPathNoCase(dir)) return *found;
  return stdfs::path(dir);
}

// Copies source to target, a file of the game folder, as every write there goes (through a
// temporary file, so a failed copy leaves no half file under the target's name); why not.
std::string CopyInto(const EditorContext& ctx, const stdfs::path& source, const stdfs::path& target) {
  const auto bytes = fs::ReadWholeFile(source);
  if (!bytes) return "the file chosen cannot be read";
  return WriteGameFileAt(ctx, target, std::span<const uint8_t>(*bytes)).Why;
}

// The file of the game that a file named `name` in `folder` would replace: the same game file
// by fs::SameGameName, as every write finds it. nullopt when none is there.
std::optional<stdfs::path> FileReplaced(const EditorContext& ctx, const stdfs::path& folder, const std::string& name) {
  const fs::GameChange entry = GameEntryAt(ctx, folder / name);
  std::error_code ec;
  if (!entry || !stdfs::exists(stdfs::symlink_status(entry.Where, ec))) return std::nullopt;
  return entry.Where;
}

// The name a file written as `typed` has on disk: the one it replaced keeps its own, a new one
// is made without the blanks and dots at its end.
std::string NameKept(const std::optional<stdfs::path>& replaced, const std::string& typed) {
  return replaced ? replaced->filename().string() : std::string(fs::KeptName(typed));
}

bool MayReplace(EditorContext& ctx, const stdfs::path& existing) {
  return ctx.Boxes().Show("같은 이름의 파일이 이미 있습니다 : " + existing.filename().string() + "\r\n\r\n바꾸시겠습니까?",
                          ui::MsgIcon::Exclamation, ui::MsgButtons::YesNo, kEditorTitle) == ui::MsgAnswer::Yes;
}

// A folder of the game as the boxes name it: its place in the game folder, or the game
// folder itself by that name.
std::string FolderName(const EditorContext& ctx, const stdfs::path& folder) {
  if (fs::SameFile(folder, ctx.Game().Root())) return "게임 폴더";
  return GameFileName(ctx, folder);
}

}  // namespace

std::string ExtractFileTitle(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string clsFileDialogue::Launch(bool save) {
  ui::FileDialogRequest request;
  request.Title = Title_;
  request.Filter = EveryFileFilter(Filter_);
  request.Folder = InitDir_;
  if (save) request.DefaultExtension = DefExt_;
  request.ConfirmOverwrite = ConfirmOverwrite_;
  const auto chosen = save ? service_.SaveFile(request) : service_.OpenFile(request);
  if (!chosen || chosen->empty()) {
    FilePath_.clear();
    FileTitle_.clear();
    return {};
  }
  FilePath_ = save ? Trim(chosen->string()) : chosen->string();
  FileTitle_ = ExtractFileTitle(FilePath_);
  return FileTitle_;
}

std::string clsFileDialogue::LaunchOpenDIalog() { return Launch(false); }
std::string clsFileDialogue::LaunchSaveDIalog() { return Launch(true); }

int32_t clsFileDialogue::LaunchChooseColor(std::array<int32_t, 16>& CustomColors) {
  const auto chosen = service_.PickColor(0, CustomColors);
  if (!chosen) return -1;
  return static_cast<int32_t>(*chosen & 0xFFFFFFu);
}

bool ShowGameFileDialog(EditorContext& ctx, bool IsSave, Form* OwnerForm, const std::string& Title,
                        const std::string& Filter, const std::string& InitDir, std::string& FileName,
                        const std::string& DefExt) {
  // A refused choice asks again; each round is a new dialogue.
  while (true) {
    clsFileDialogue dialog(*ctx.Services.FileDialogs);
    dialog.BindingForm(OwnerForm);
    dialog.Filter(Filter);
    dialog.InitDir(InitDir);
    dialog.Title(Title);
    dialog.FilterIndex(1);
    dialog.DefExt(DefExt);
    // The toolkit knows only the very name typed; the game's rule of names is asked below.
    dialog.ConfirmOverwrite(false);
    FileName = IsSave ? dialog.LaunchSaveDIalog() : dialog.LaunchOpenDIalog();
    const stdfs::path chosen(dialog.FilePath());

    std::error_code ec;
    if (!IsSave && !FileName.empty() && !stdfs::is_regular_file(chosen, ec)) {
      ctx.Boxes().Show("지정한 파일이 없습니다 : " + FileName, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok,
                       kEditorTitle);
      continue;
    }
    if (FileName.empty()) return false;

    const stdfs::path folder = ResolveFolder(InitDir);
    if (fs::SameFile(chosen.parent_path(), folder)) {
      if (!IsSave) return true;
      // Every file the save replaces is asked about here, whichever spelling named it.
      const auto existing = FileReplaced(ctx, folder, FileName);
      if (existing && !MayReplace(ctx, *existing)) continue;
      FileName = NameKept(existing, FileName);
      return true;
    }

    if (IsSave) {
      ctx.Boxes().Show("경로가 잘못되었습니다.\r\n\r\n" + FolderName(ctx, folder) + "에서 저장시켜야 합니다.", ui::MsgIcon::Exclamation,
                       ui::MsgButtons::Ok, kEditorTitle);
      continue;
    }
    const ui::MsgAnswer copy =
        ctx.Boxes().Show(GameFileName(ctx, chosen) + "\r\n\r\n이 파일을 " + FolderName(ctx, folder) + "(으)로 복사시키겠습니까?",
                         ui::MsgIcon::Exclamation, ui::MsgButtons::YesNo, kEditorTitle);
    if (copy != ui::MsgAnswer::Yes) return false;

    const stdfs::path target = folder / FileName;
    const auto existing = FileReplaced(ctx, folder, FileName);
    // The same file reached another way (a link): it already lies there.
    if (existing && fs::SameFile(chosen, *existing)) return true;
    if (existing && !MayReplace(ctx, *existing)) return false;
    if (const std::string why = CopyInto(ctx, chosen, target); !why.empty()) {
      ctx.Log("file copy failed: " + chosen.string() + " -> " + target.string() + ": " + why);
      ctx.Boxes().Show("파일을 복사하지 못했습니다 : " + GameFileName(ctx, chosen), ui::MsgIcon::Critical, ui::MsgButtons::Ok,
                       kEditorTitle);
      return false;
    }
    FileName = NameKept(existing, FileName);
    return true;
  }
}

}  // namespace velna::editor
