// Which of the game's files a joiner is sent, and which are left out and why.
#include "runtime/session/master_files.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "gamedata/settings/game_settings_file.h"
#include "platform/fs/checked_open.h"
#include "platform/fs/game_folder.h"
#include "platform/fs/game_names.h"
#include "platform/sys/kit_programs.h"
#include "platform/sys/local_time.h"
#include "platform/text/cp949.h"
#include "records/record_writer.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/current_users_file.h"
#include "runtime/session/download_names.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/file_stamp.h"

namespace velna::runtime {
namespace {

constexpr std::array<std::string_view, 2> kNeverSent = {"remotes", "saves"};

std::string NowStamp(RuntimeContext& ctx) {
  const sys::LocalDateTime t = ctx.LocalTime().Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
  return text;
}

// The stamp one second after `stamp` (a valid one).
std::string StampAfter(const std::string& stamp) {
  using namespace std::chrono;
  auto field = [&](size_t at, size_t n) { return std::stoi(stamp.substr(at, n)); };
  const local_seconds t = local_days{year{field(0, 4)} / field(4, 2) / field(6, 2)} + hours{field(8, 2)} +
                          minutes{field(10, 2)} + seconds{field(12, 2) + 1};
  const local_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss hms{t - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return text;
}

// The information file's stamp: the time now, and always later than the one this master sent
// before, so no joiner holds a copy it may skip.
std::string FreshInfoStamp(RuntimeContext& ctx) {
  std::string stamp = NowStamp(ctx);
  if (!ctx.Session.Link) return stamp;
  std::string& last = ctx.Session.Link->LastInfoStamp;
  if (!last.empty() && stamp <= last) stamp = StampAfter(last);
  last = stamp;
  return stamp;
}

// A name a header frame carries and the joiner takes: no ";" (it would end the command
// word), a code page 949 form, an element that stays where it is written.
bool CarriedName(const std::string& name) {
  return name.find(';') == std::string::npos && IsSafeComponent(name) && text::ToCp949(name).has_value();
}

// What an entry of the game folder is to the download. Hidden and the runtime's own files
// stay out quietly; names a frame cannot carry, files over the size cap and folders deeper
// than a download holds stay out and are named to both sides; a link, a FIFO or device, or
// an entry that cannot be looked at fails the join, since the game would lack it unsaid.
enum class Fit { Send, Folder, OwnFile, NoFrame, TooLarge, TooDeep, Link, NotAFile, Unlisted };

bool OwnName(const std::string& name) {
  if (name.empty() || name.front() == '.') return true;
  return fs::HasGameExtension(name, ".log") || fs::SameGameName(name, kCurrentUsersFile);
}

Fit FitOf(const std::filesystem::directory_entry& e) {
  std::error_code ec;
  const std::filesystem::file_status st = e.symlink_status(ec);
  if (ec) return Fit::Unlisted;
  const std::string name = e.path().filename().string();
  const bool folder = std::filesystem::is_directory(st);
  if (!folder && OwnName(name)) return Fit::OwnFile;
  if (std::filesystem::is_symlink(st)) return Fit::Link;
  if (folder) return Fit::Folder;
  if (!std::filesystem::is_regular_file(st)) return Fit::NotAFile;
  if (!CarriedName(name)) return Fit::NoFrame;
  const uint64_t size = e.file_size(ec);
  if (ec) return Fit::Unlisted;
  return size <= fs::kMaxGameFileBytes ? Fit::Send : Fit::TooLarge;
}

// The line that names a file or folder left out of the download.
std::string LeftOutLine(const std::string& path, Fit why) {
  const char* reason = why == Fit::TooLarge  ? " - 크기가 너무 큽니다"
                       : why == Fit::TooDeep ? " - 폴더가 너무 깊습니다"
                                             : " - 이름에 보낼 수 없는 글자가 있습니다";
  return "게임 전송에서 빠진 파일 : " + path + reason;
}

// The game's files as they are listed, and the first thing that keeps the game from being
// sent whole.
struct Listing {
  std::vector<OutgoingFile> files;
  std::vector<std::string>* left_out = nullptr;
  std::string problem;

  void Fail(const std::string& shown, Unsendable why) {
    if (problem.empty()) problem = UnsendableLine(shown, why);
  }
  // An entry that is not sent: named, quietly passed over, or failing the join.
  void NotSent(const std::string& shown, Fit why) {
    if (why == Fit::Link) return Fail(shown, Unsendable::Link);
    if (why == Fit::NotAFile) return Fail(shown, Unsendable::NotAFile);
    if (why == Fit::Unlisted) return Fail(shown, Unsendable::Unopenable);
    if (left_out && (why == Fit::NoFrame || why == Fit::TooLarge || why == Fit::TooDeep))
      left_out->push_back(LeftOutLine(shown, why));
  }
};

// The folder's entries in order; a folder that cannot be listed (for want of descriptors,
// say) fails the join rather than sending the game short.
std::vector<std::filesystem::directory_entry> SortedEntries(Listing& l, const fs::Path& dir, const std::string& shown) {
  std::vector<std::filesystem::directory_entry> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  if (ec) l.Fail(shown, Unsendable::Unlisted);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  return out;
}

// The file as it is now: when it is sent, only this same file is. It goes under its own name
// unless `sent` names it otherwise.
void AddFile(Listing& l, const std::string& prefix, const std::string& shown,
             const std::filesystem::directory_entry& e, std::string_view sent = {}) {
  const std::optional<fs::FileIdentity> listed = fs::RegularFileIdentity(e.path());
  if (!listed) return l.Fail(shown, Unsendable::Gone);
  const std::optional<std::string> stamp = FileStampText(e.path());
  if (!stamp) return l.Fail(shown, Unsendable::NoStamp);
  OutgoingFile f;
  f.Path = prefix + (sent.empty() ? e.path().filename().string() : std::string(sent));
  f.Stamp = *stamp;
  f.Source = e.path();
  f.Listed = *listed;
  f.Size = listed->Size;
  l.files.push_back(std::move(f));
}

// A data folder with its subfolders, parents first (shown as `shown` + name).
void AddFolder(Listing& l, const std::string& prefix, const std::string& shown, const fs::Path& dir, int depth) {
  std::vector<std::filesystem::directory_entry> folders;
  for (const auto& e : SortedEntries(l, dir, shown)) {
    const std::string name = e.path().filename().string();
    const Fit fit = FitOf(e);
    if (fit == Fit::Send) {
      AddFile(l, prefix, shown + name, e);
    } else if (fit != Fit::Folder) {
      l.NotSent(shown + name, fit);
    } else if (!CarriedName(name)) {
      l.NotSent(shown + name + "\\", Fit::NoFrame);
    } else if (depth >= kMaxSentFolderDepth) {
      l.NotSent(shown + name + "\\", Fit::TooDeep);
    } else {
      folders.push_back(e);
    }
  }
  for (const auto& f : folders) {
    const std::string name = f.path().filename().string();
    AddFolder(l, prefix + name + "\\", shown + name + "\\", f.path(), depth + 1);
  }
}

// The kit's own programs in the game folder are no game files, whichever way they sit there
// (links from the build, a plain file in an installed game) and whatever file now has their
// name (a rebuild or an update replaces the runtime under a running master): an entry of
// the editor's or the runtime's name, or of the name this runtime runs as, that is a
// program or a link to one. Anything else of those names is game data like the rest.
std::string RunningProgramName(RuntimeContext& ctx) {
  const fs::Path& file = ctx.Resources.ProgramFile;
  if (!file.empty()) return file.filename().string();
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
}

bool KitProgram(const std::string& running, const std::filesystem::directory_entry& e) {
  const std::string name = e.path().filename().string();
  return (sys::IsGameFolderProgramName(fs::KeptName(name)) || (!running.empty() && fs::SameGameName(name, running))) &&
         sys::IsWholeProgramAt(e.path());
}

// The entry of the listing that is the game folder's `name` as the game finds it: the exact
// spelling, else another (a link too, which the caller judges); null when none.
const std::filesystem::directory_entry* EntryTheGameFinds(const fs::Path& root,
                                                          const std::vector<std::filesystem::directory_entry>& entries,
                                                          std::string_view name) {
  const std::filesystem::directory_entry* same = nullptr;
  int spellings = 0;
  for (const auto& e : entries) {
    const std::string entry = e.path().filename().string();
    if (entry == name) return &e;
    if (fs::SameGameName(entry, name)) {
      if (!same) same = &e;
      ++spellings;
    }
  }
  if (spellings < 2) return same;
  // Several other spellings: the one the folder's own lookup meets first.
  if (const auto found = fs::FindEntryNoCase(root, name))
    for (const auto& e : entries)
      if (e.path().filename() == found->filename()) return &e;
  return same;
}

// game.inf as the joiner's game reads it: the file this game reads under that name, under
// the name the folder keeps ("game.inf." goes as "game.inf"); any other spelling stays here.
void AddGameSettings(Listing& l, const std::string& prefix, const fs::Path& root,
                     const std::vector<std::filesystem::directory_entry>& entries) {
  const std::filesystem::directory_entry* e = EntryTheGameFinds(root, entries, kGameSettingsFileName);
  if (!e) return;
  const std::string sent(fs::KeptName(e->path().filename().string()));
  const Fit fit = FitOf(*e);
  if (fit == Fit::Send || (fit == Fit::NoFrame && CarriedName(sent))) AddFile(l, prefix, sent, *e, sent);
}

std::string Prefix(RuntimeContext& ctx) { return "\\remotes\\" + RemoteTitleFolder(ctx.Game.GameInfo.Title) + "\\"; }

}  // namespace

std::vector<OutgoingFile> GameFilesToSend(RuntimeContext& ctx, std::vector<std::string>* LeftOut) {
  std::vector<OutgoingFile> files{GameInfoFileToSend(ctx)};
  for (OutgoingFile& f : GameDataFilesToSend(ctx, LeftOut)) files.push_back(std::move(f));
  return files;
}

OutgoingFile GameInfoFileToSend(RuntimeContext& ctx) {
  OutgoingFile info;
  records::RecordWriter w;
  ctx.Game.GameInfo.Write(w);
  info.Path = Prefix(ctx) + std::string(kGameInfoFile);
  info.Bytes = w.Bytes();
  info.Size = info.Bytes.size();
  info.Stamp = FreshInfoStamp(ctx);
  return info;
}

std::vector<OutgoingFile> GameDataFilesToSend(RuntimeContext& ctx, std::vector<std::string>* LeftOut) {
  const fs::Path root = ctx.Run.GamePath;
  const std::string prefix = Prefix(ctx);
  Listing l;
  l.left_out = LeftOut;
  const auto entries = SortedEntries(l, root, "게임 폴더");
  const std::string running = RunningProgramName(ctx);
  AddGameSettings(l, prefix, root, entries);
  for (const auto& e : entries) {
    const std::string name = e.path().filename().string();
    if (fs::SameGameName(name, kGameSettingsFileName) || fs::SameGameName(name, kGameInfoFile)) continue;
    if (KitProgram(running, e)) continue;
    const Fit fit = FitOf(e);
    std::error_code ec;
    if (fit == Fit::Send)
      AddFile(l, prefix, name, e);
    else if (fit == Fit::Folder || (fit == Fit::Link && std::filesystem::is_directory(e.path(), ec)))
      continue;  // folders beside the data folders are not the game's; a data folder is walked below
    else
      l.NotSent(name, fit);
  }
  for (std::string_view folder : kSentDataFolders) {
    if (std::find(kNeverSent.begin(), kNeverSent.end(), folder) != kNeverSent.end()) continue;
    // The folder the game reads under that name, whatever its spelling.
    const std::filesystem::directory_entry* dir = EntryTheGameFinds(root, entries, folder);
    if (!dir) continue;
    const Fit fit = FitOf(*dir);
    const std::string name = dir->path().filename().string();
    if (fit == Fit::Link || fit == Fit::Unlisted)
      l.NotSent(name + "\\", fit);
    else if (fit == Fit::Folder)
      AddFolder(l, prefix + std::string(folder) + "\\", name + "\\", dir->path(), 0);
  }
  if (l.problem.empty()) return std::move(l.files);
  // Nothing is sent of a game that cannot be sent whole: the join fails at its first file.
  OutgoingFile unsendable;
  unsendable.Path = prefix;
  unsendable.Problem = l.problem;
  return {std::move(unsendable)};
}

OutgoingFile CurrentUsersFileToSend(RuntimeContext& ctx, uint8_t Player) {
  CurrentUsers users;
  users.Players = ctx.Session.NetPlayers;
  users.MyPlayerSlot = Player;
  OutgoingFile list;
  list.Path = Prefix(ctx) + std::string(kCurrentUsersFile);
  list.Bytes = EncodeCurrentUsers(users);
  list.Size = list.Bytes.size();
  list.Stamp = NowStamp(ctx);
  return list;
}

}  // namespace velna::runtime
