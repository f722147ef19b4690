#include "editor/distribution/make_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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
#include "gamedata/database/database_file_names.h"
#include "gamedata/delegate/delegate_file.h"
#include "gamedata/settings/game_picture_names.h"
#include "gamedata/settings/game_settings_file.h"
#include "install/common/install_limits.h"
#include "install/common/shipped_names.h"
#include "install/common/system_paths.h"
#include "platform/fs/files.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/game_folder.h"
#include "platform/fs/game_names.h"
#include "platform/fs/names_in_folder.h"
#include "platform/sys/process_start.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace sfs = std::filesystem;

namespace {

constexpr size_t kMaxNameBytes = 251;  // 255 less ".exe"

// Staged in this order: folders (their own files), files, the runtime as the game's name,
// the data files, then every "*.txt". Each spelled as the programs open it: of two spellings
// in the game folder, the one they open ships.
constexpr std::array<std::string_view, 7> kStagedFolders = {"chars",   "maps",   "saves", "skins",
                                                            "vscenes", "sounds", "pals"};
constexpr std::array<std::string_view, 13> kStagedPictures = {
    kFacesPicture,  kFaceSkinPicture,     kItemIconsPicture,    kItemImagesPicture, kMapChipsPicture,
    kSkillImagesPicture, kStatusPicture,  kInterfacePicture,    kMaskPicture,       kRadiusPicture,
    kCursorPicture, kPublicEventsFileName, kGameSettingsFileName};
constexpr std::array<std::string_view, 6> kStagedData = {"charimgs.dat", kPlayerClassesFileName, kItemsFileName,
                                                         kSkillsFileName, "syscapt.dat", kDelegateFileName};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsStagedText(std::string_view name) { return fs::HasGameExtension(name, ".txt"); }

bool IsStagedName(std::string_view name) {
  const auto same = [name](std::string_view n) { return fs::SameGameName(name, n); };
  return std::any_of(kStagedFolders.begin(), kStagedFolders.end(), same) ||
         std::any_of(kStagedPictures.begin(), kStagedPictures.end(), same) ||
         std::any_of(kStagedData.begin(), kStagedData.end(), same) || IsStagedText(name);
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

// The game folder's own entries, listed once for a build in the folder's own order, each with
// the entry it is.
struct GameFolderTop {
  struct Entry {
    std::string Name;
    std::optional<fs::EntryId> Id;
  };
  std::vector<Entry> Entries;

  bool List(int root, std::string& error) {
    const int listing = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
      if (listing >= 0) ::close(listing);
      error = "게임 폴더\r\n폴더를 읽을 수 없습니다. (" + std::string(std::strerror(errno)) + ")";
      return false;
    }
    ::rewinddir(dir);  // the offset is shared with the folder's descriptor
    int failed = 0;
    for (;;) {
      errno = 0;
      const dirent* e = ::readdir(dir);
      if (!e) {
        failed = errno;
        break;
      }
      const std::string name = e->d_name;
      if (name != "." && name != "..") Entries.push_back({name, fs::EntryAt(root, name)});
    }
    ::closedir(dir);
    if (failed == 0) return true;
    error = "게임 폴더\r\n폴더를 읽을 수 없습니다. (" + std::string(std::strerror(failed)) + ")";
    return false;
  }

  // The entry the programs open as `name`, as the game folder finds it: its very spelling
  // when it stands, else the first the folder lists that the game takes for it.
  const Entry* Find(std::string_view name) const {
    const auto it = fs::FindGameName(Entries.begin(), Entries.end(), name, [](const Entry& e) { return e.Name; });
    return it == Entries.end() ? nullptr : &*it;
  }
};

// What the setup's top holds so far: a file a name stands for is staged once, whatever
// spelling names it; two files the game takes for one stop the build, naming both.
struct StagedTop {
  fs::NamesInFolder names;
  std::string& error;

  // True when `e` is to be copied now; false when it is there already or, with `error` set,
  // cannot be.
  bool Take(const GameFolderTop::Entry& e, bool& refused) {
    error = UnshippableName(e.Name, e.Name);
    if (!error.empty()) {
      refused = true;
      return false;
    }
    std::string other;
    switch (names.Put(e.Name, e.Id, &other)) {
      case fs::NamesInFolder::Outcome::New: return true;
      case fs::NamesInFolder::Outcome::SameEntry: return false;
      case fs::NamesInFolder::Outcome::OtherFile: break;
    }
    error = SameFileRefusal(other, e.Name);
    refused = true;
    return false;
  }
};

// Stages the game from below the game folder opened once: a link is followed only while it
// stays inside it (the runtime plays such a game), and anything the game holds that cannot
// be staged (a link out, a FIFO, a link to nothing) stops the build, naming it: a setup that
// lacks part of the game is no finished one. What the game does not hold is not staged.
bool StageGame(int root, const sfs::path& stage, const StagedSource& runtime, const std::string& name,
               const std::vector<sfs::path>& sheets, std::string& error) {
  GameFolderTop top;
  if (!top.List(root, error)) return false;
  StagedTop staged{{}, error};
  bool refused = false;
  std::error_code ec;
  // Each file and folder ships under the name it has in the game folder: a setup that
  // upgrades a game the other route installed then replaces it, never puts a second beside it.
  for (std::string_view folder : kStagedFolders) {
    const GameFolderTop::Entry* source = top.Find(folder);
    const sfs::path staged_name = source ? sfs::path(source->Name) : sfs::path(folder);
    staged.names.Put(staged_name.string(), source ? source->Id : std::nullopt);
    const sfs::path to = stage / staged_name;
    sfs::create_directory(to, ec);
    if (ec) {
      error = to.string() + "\r\n" + ec.message();
      return false;
    }
    if (source && !CopyFolderFiles(root, source->Name, Shown(source->Name), to, error)) return false;
  }
  const auto copy = [&](const GameFolderTop::Entry& e, FolderFound folder) {
    return staged.Take(e, refused) ? CopyInside(root, e.Name, Shown(e.Name), stage / e.Name, error, folder) : !refused;
  };
  const auto copy_file = [&](std::string_view file) {
    const GameFolderTop::Entry* source = top.Find(file);
    return !source || copy(*source, FolderFound::Fails);
  };
  for (std::string_view file : kStagedPictures)
    if (!copy_file(file)) return false;
  // The tile sheets the maps name, under their own spelling: the runtime finds them so. One
  // that is a file staged already (another spelling of the very entry) is not staged twice.
  for (const auto& sheet : sheets) {
    const sfs::path n = sheet.filename();
    const GameFolderTop::Entry* source = top.Find(n.string());
    if (source ? !copy(*source, FolderFound::Fails) : !CopyInside(root, n, Shown(n), stage / n, error)) return false;
  }
  // The player gets the runtime without its debug information, under a name of its own: over
  // a file staged, it would take that file's place.
  std::string other;
  if (staged.names.Put(name, std::nullopt, &other) != fs::NamesInFolder::Outcome::New) {
    error = name + "\r\n게임 이름이 게임 파일 '" + other + "'의 이름과 같습니다. 다른 게임 이름을 쓰세요.";
    return false;
  }
  if (!CopyShippedRuntime(runtime, stage / name, error)) return false;
  for (std::string_view file : kStagedData)
    if (!copy_file(file)) return false;
  // Every text the game reads as one ("notes.txt." is notes.txt), by name; of two the game
  // takes for one file neither ships, and a folder named like one is no text of the game's.
  std::vector<const GameFolderTop::Entry*> texts;
  for (const auto& e : top.Entries)
    if (e.Name.front() != '.' && IsStagedText(e.Name)) texts.push_back(&e);
  std::sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) { return a->Name < b->Name; });
  for (const GameFolderTop::Entry* t : texts)
    if (!copy(*t, FolderFound::PassOver)) return false;
  return true;
}

}  // namespace

std::optional<std::string> CheckedGameName(std::string_view typed) {
  const std::string_view name = Trimmed(typed);
  // The game's name names a shipped file: the setup's one check of names holds for it.
  if (install::GameNameFault(name) != install::NameFault::None) return std::nullopt;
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
  if (!root.IsOpen() || !StageGame(root.Fd(), stage, *runtime.Chosen, *name, sheets.Found, error)) {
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
