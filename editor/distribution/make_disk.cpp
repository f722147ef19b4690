#include "editor/distribution/make_disk.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "editor/distribution/kit_program_choice.h"
#include "editor/distribution/map_sheets.h"
#include "editor/distribution/shipped_runtime.h"
#include "editor/distribution/staged_copy.h"
#include "editor/distribution/staging_folder.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/state/unfinished_work.h"
#include "install/common/install_limits.h"
#include "install/common/system_paths.h"
#include "platform/fs/files.h"
#include "platform/fs/game_folder.h"
#include "platform/fs/same_name.h"
#include "platform/sys/process_start.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace sfs = std::filesystem;

namespace {

constexpr size_t kMaxNameBytes = 251;  // 255 less ".exe"

// Staged in this order: folders (their own files), files, the runtime as the game's name,
// the data files, then every "*.txt".
constexpr std::array<const char*, 7> kStagedFolders = {"chars", "maps", "saves", "skins", "vscenes", "sounds", "pals"};
constexpr std::array<const char*, 13> kStagedPictures = {
    "faces.bmp", "faceskin.bmp", "itemicon.bmp", "itemimgs.bmp", "mapchips.bmp", "Skillimg.bmp", "status.bmp",
    "intrface.bmp", "mask.bmp", "radius.bmp", "cursor.bmp", "public.evt", "game.inf"};
constexpr std::array<const char*, 6> kStagedData = {"charimgs.dat", "initchar.dat", "items.dat",
                                                    "Skills.dat", "syscapt.dat", "delegate.dat"};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && fs::EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

bool IsStagedName(std::string_view name) {
  for (const char* n : kStagedFolders)
    if (fs::SameGameName(name, n)) return true;
  for (const char* n : kStagedPictures)
    if (fs::SameGameName(name, n)) return true;
  for (const char* n : kStagedData)
    if (fs::SameGameName(name, n)) return true;
  return EndsWithNoCase(name, ".txt");
}

void Warn(EditorContext& ctx, const std::string& text) { ctx.Boxes().Show(text, ui::MsgIcon::Exclamation); }

// The path as the install builder reads it: "C:\" for "/", nullopt when it has no such form.
std::optional<std::string> WindowsForm(const sfs::path& p) {
  char out[install::kPathSize];
  if (!install::FromSystemPath(p.string().c_str(), out)) return std::nullopt;
  return text::FromCp949(out);
}

// A game file's place in the game folder, as the author names it ("maps\\a.map").
std::string Shown(const sfs::path& name) {
  std::string s = name.generic_string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// Stages the game from below the game folder opened once: a link is followed only while it
// stays inside it (the runtime plays such a game), and anything the game holds that cannot
// be staged (a link out, a FIFO, a link to nothing) stops the build, naming it: a setup that
// lacks part of the game is no finished one. What the game does not hold is not staged.
bool StageGame(EditorContext& ctx, int root, const sfs::path& stage, const StagedSource& runtime,
               const std::string& name, const std::vector<sfs::path>& sheets, std::string& error) {
  const sfs::path& game = ctx.Game().Root();
  std::error_code ec;
  // Each file and folder ships under the name it has in the game folder: a setup that
  // upgrades a game the other route installed then replaces it, never puts a second beside it.
  for (const char* folder : kStagedFolders) {
    const auto source = fs::FindEntryNoCase(game, folder);
    const sfs::path staged = stage / (source ? source->filename() : sfs::path(folder));
    sfs::create_directory(staged, ec);
    if (ec) {
      error = staged.string() + "\r\n" + ec.message();
      return false;
    }
    if (source && !CopyFolderFiles(root, source->filename(), Shown(source->filename()), staged, error))
      return false;
  }
  const auto copy_file = [&](const char* file) {
    const auto source = fs::FindEntryNoCase(game, file);
    return !source ||
           CopyInside(root, source->filename(), Shown(source->filename()), stage / source->filename(), error);
  };
  for (const char* file : kStagedPictures)
    if (!copy_file(file)) return false;
  // The tile sheets the maps name, under their own spelling: the runtime finds them so.
  for (const auto& sheet : sheets) {
    const sfs::path n = sheet.filename();
    if (!IsStagedName(n.string()) && !CopyInside(root, n, Shown(n), stage / n, error)) return false;
  }
  // The player gets the runtime without its debug information.
  if (!CopyShippedRuntime(runtime, stage / name, error)) return false;
  for (const char* file : kStagedData)
    if (!copy_file(file)) return false;
  std::vector<sfs::path> texts;
  for (const auto& e : sfs::directory_iterator(game, ec)) {
    const sfs::path n = e.path().filename();
    if (n.string().front() != '.' && EndsWithNoCase(n.string(), ".txt")) texts.push_back(n);
  }
  std::sort(texts.begin(), texts.end());
  // Every text ships: of two the game takes for one (notes.txt, NOTES.TXT) neither does.
  std::vector<std::string> text_names;
  for (const auto& t : texts) text_names.push_back(t.string());
  if (!EachNameOneFile(text_names, "", error)) return false;
  // A folder named like a text file is no text of the game's.
  for (const auto& t : texts)
    if (!CopyInside(root, t, Shown(t), stage / t, error, FolderFound::PassOver)) return false;
  return true;
}

}  // namespace

std::optional<std::string> CheckedGameName(std::string_view typed) {
  const std::string_view name = Trimmed(typed);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || std::string_view("/\\|:*?\"<>").find(static_cast<char>(c)) != std::string_view::npos)
      return std::nullopt;
  const auto cp949 = text::ToCp949(name);
  if (!cp949 || cp949->size() > kMaxNameBytes || IsStagedName(name)) return std::nullopt;
  return std::string(name);
}

bool IsVolumeNumber(std::string_view text) {
  const std::string t(Trimmed(text));
  if (t.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
  const double rounded = std::nearbyint(v);
  return rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max();
}

std::string PackagerIniText(const MakeDiskRequest& request) {
  std::string s;
  for (const std::string& line :
       {std::string("[Install file language]"), std::string("Language=0"), std::string("[Install file volume size]"),
        "VolumeSize=" + (request.Single ? std::string("-1") : request.VolumeText + "M"), std::string("[DLL files]")})
    s += line + "\r\n";
  return s;
}

bool ShellAndWait(EditorContext& ctx, const sfs::path& program, const std::vector<std::string>& args,
                  const sfs::path& working_folder, std::string& error) {
  // An end asked for meanwhile (a termination signal) ends the install builder too.
  return ctx.Services.Processes->RunAndWait(program, args, working_folder, error,
                                            [&ctx] { return ctx.Kit.EndPending(); });
}

bool BuildGameDisk(EditorContext& ctx, const MakeDiskRequest& request, const std::function<void(bool)>& busy) {
  // The install builder first: nothing is written without it. The kit's own, never another
  // that a game someone sent holds.
  const KitProgramChoice builder = ChooseInstallBuilder(ctx.KitFolder(), ctx.Game().Root());
  if (!builder.Chosen) {
    Warn(ctx, builder.Refusal);
    return false;
  }
  // Its folder holds the settings it reads.
  const sfs::path packager_folder = builder.Found.parent_path();
  const sfs::path& packager = builder.Found;
  std::error_code ec;
  const auto name = CheckedGameName(request.GameName);
  if (!name) {
    Warn(ctx, "이 이름으로는 설치 파일을 만들 수 없습니다.\r\n\r\n[" + ui::QuotedText(request.GameName) +
                  "]\r\n\r\n/ \\ | : * ? \" < > 와 제어 문자, 게임 파일의 이름은 쓸 수 없고, 251바이트를 넘을 수 "
                  "없습니다.");
    return false;
  }
  const KitProgramChoice runtime = ChooseShippedRuntime(ctx.KitFolder(), ctx.Game().Root());
  if (!runtime.Chosen) {
    Warn(ctx, runtime.Refusal);
    return false;
  }
  // Every tile sheet a map names must come along, or the installed game ends on that map.
  const MapSheets sheets = FindMapSheets(ctx);
  if (!sheets.Missing.empty()) {
    std::string list;
    for (const auto& m : sheets.Missing) list += "\r\n" + m;
    Warn(ctx, "맵이 쓰는 맵 칩 파일이 게임 폴더에 없습니다." + list + "\r\n\r\n게임 디스크를 만들지 않았습니다.");
    return false;
  }
  const sfs::path ini = fs::FindEntryNoCase(packager_folder, "packager.ini").value_or(packager_folder / "packager.ini");
  if (!fs::WriteFileAtomic(ini, PackagerIniText(request))) {
    Warn(ctx, "설정 파일을 쓸 수 없습니다.\r\n\r\n" + ini.string());
    return false;
  }

  sfs::path destination(std::string(Trimmed(request.Destination)));
  if (destination.empty() || !destination.is_absolute() || !sfs::is_directory(destination, ec)) {
    Warn(ctx, "지정한 디렉토리가 없습니다.\r\n\r\n[" + ui::QuotedText(request.Destination) + "]\r\n\r\n" +
                  request.FallbackFolder.string() + "에 설치 파일을 만들겠습니다");
    destination = request.FallbackFolder;
  }
  auto dest_form = WindowsForm(destination);
  if (!dest_form) {
    Warn(ctx, "이 폴더에는 설치 파일을 만들 수 없습니다.\r\n\r\n" + destination.string());
    return false;
  }
  if (!dest_form->empty() && dest_form->back() == '\\') dest_form->pop_back();

  // A fresh staging folder each time: nothing left from an earlier run is packaged, and what
  // a killed one left goes.
  const sfs::path temp = ctx.FilePath("Temp");
  std::optional<StagingFolder> staging = StagingFolder::Make(temp);
  const auto stage_form = staging ? WindowsForm(staging->Path()) : std::nullopt;
  if (!stage_form) {
    Warn(ctx, "임시 폴더를 만들 수 없습니다.\r\n\r\n" + temp.string());
    return false;
  }
  const sfs::path& stage = staging->Path();

  busy(true);
  // However it ends (an end asked for amid the staging leaves by an exception), the staging
  // goes first, then the windows come back.
  struct Unbusy {
    std::optional<StagingFolder>& staging;
    const std::function<void(bool)>& busy;
    ~Unbusy() {
      staging.reset();
      busy(false);
    }
  } const unbusy{staging, busy};
  // An end that never comes back here (the display's) ends the install builder and removes
  // the staging as the way out does; once the build is over it has nothing to undo.
  const UnfinishedWork unfinished(ctx.State.UndoUnfinishedWork, [&ctx, &staging] {
    ctx.Services.Processes->EndWaited();
    staging.reset();
  });
  std::string error;
  bool ran = false;
  // The folder itself may be a link; below it nothing leads out.
  const fs::FileHandle root(::open(ctx.Game().Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.IsOpen()) error = ctx.Game().Root().string() + "\r\n폴더를 열 수 없습니다. (" + std::strerror(errno) + ")";
  if (!root.IsOpen() || !StageGame(ctx, root.Fd(), stage, *runtime.Chosen, *name, sheets.Found, error)) {
    Warn(ctx, "게임 파일을 복사할 수 없습니다.\r\n\r\n" + error);
  } else {
    const std::string fields = *stage_form + "|" + *name + "|{ProgramFiles}\\" + *name + "|" + *dest_form + "\\" +
                               *name + ".exe|0";
    ran = ShellAndWait(ctx, packager, {fields}, packager_folder, error);
    if (!ran) Warn(ctx, "벨르나 게임디스크 제작기를 실행할 수 없습니다.\r\n\r\n" + packager.string() + "\r\n" + error);
  }
  return ran;
}

}  // namespace velna::editor
