// Which of the game's files a joiner is sent, and which are left out and why.
#include "runtime/session/master_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/fs/checked_open.h"
#include "platform/fs/game_folder.h"
#include "platform/sys/local_time.h"
#include "platform/text/cp949.h"
#include "records/record_writer.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/current_users_file.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/file_stamp.h"

namespace velna::runtime {
namespace {

constexpr std::array<std::string_view, 6> kDataFolders = {"maps", "chars", "sounds", "pals", "vscenes", "skins"};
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

// Files that are not sent: the first three kinds quietly (links, hidden and the runtime's
// own files), the others named to both sides.
enum class Fit { Send, NotAFile, OwnFile, NoFrame, TooLarge, TooDeep };

Fit FitOf(const std::filesystem::directory_entry& e) {
  std::error_code ec;
  if (!e.is_regular_file(ec) || e.is_symlink(ec)) return Fit::NotAFile;
  const std::string name = e.path().filename().string();
  if (name.empty() || name.front() == '.') return Fit::OwnFile;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.ends_with(".log") || name == kCurrentUsersFile) return Fit::OwnFile;
  if (!CarriedName(name)) return Fit::NoFrame;
  const uint64_t size = e.file_size(ec);
  if (ec) return Fit::NotAFile;
  return size <= fs::kMaxGameFileBytes ? Fit::Send : Fit::TooLarge;
}

bool Sendable(const std::filesystem::directory_entry& e) { return FitOf(e) == Fit::Send; }

// The line that names a file or folder left out of the download.
std::string LeftOutLine(const std::string& path, Fit why) {
  const char* reason = why == Fit::TooLarge  ? " - 크기가 너무 큽니다"
                       : why == Fit::TooDeep ? " - 폴더가 너무 깊습니다"
                                             : " - 이름에 보낼 수 없는 글자가 있습니다";
  return "게임 전송에서 빠진 파일 : " + path + reason;
}

void NoteLeftOut(std::vector<std::string>* left_out, const std::string& path, Fit why) {
  if (left_out && (why == Fit::NoFrame || why == Fit::TooLarge || why == Fit::TooDeep))
    left_out->push_back(LeftOutLine(path, why));
}

std::vector<std::filesystem::directory_entry> SortedEntries(const fs::Path& dir) {
  std::vector<std::filesystem::directory_entry> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  return out;
}

// The file as it is now: when it is sent, only this same file is.
void AddFile(std::vector<OutgoingFile>& files, const std::string& prefix, const std::filesystem::directory_entry& e) {
  const std::optional<fs::FileIdentity> listed = fs::RegularFileIdentity(e.path());
  const std::optional<std::string> stamp = FileStampText(e.path());
  if (!listed || !stamp) return;
  OutgoingFile f;
  f.Path = prefix + e.path().filename().string();
  f.Stamp = *stamp;
  f.Source = e.path();
  f.Listed = *listed;
  f.Size = listed->Size;
  files.push_back(std::move(f));
}

// A data folder with its subfolders, parents first; links are left out, and files and
// folders whose names cannot be sent, or that lie deeper than a download holds, are named in
// left_out (shown as `shown` + name).
void AddFolder(std::vector<OutgoingFile>& files, const std::string& prefix, const std::string& shown,
               const fs::Path& dir, int depth, std::vector<std::string>* left_out) {
  std::vector<std::filesystem::directory_entry> folders;
  for (const auto& e : SortedEntries(dir)) {
    std::error_code ec;
    const std::string name = e.path().filename().string();
    const Fit fit = FitOf(e);
    if (fit == Fit::Send) {
      AddFile(files, prefix, e);
    } else if (fit != Fit::NotAFile || e.is_symlink(ec) || !e.is_directory(ec)) {
      NoteLeftOut(left_out, shown + name, fit);
    } else if (!CarriedName(name)) {
      NoteLeftOut(left_out, shown + name + "\\", Fit::NoFrame);
    } else if (depth >= kMaxSentFolderDepth) {
      NoteLeftOut(left_out, shown + name + "\\", Fit::TooDeep);
    } else {
      folders.push_back(e);
    }
  }
  for (const auto& f : folders) {
    const std::string name = f.path().filename().string();
    AddFolder(files, prefix + name + "\\", shown + name + "\\", f.path(), depth + 1, left_out);
  }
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
  std::vector<OutgoingFile> files;
  const auto entries = SortedEntries(root);
  for (const auto& e : entries)
    if (Sendable(e) && fs::EqualsNoCase(e.path().filename().string(), "game.inf")) AddFile(files, prefix, e);
  for (const auto& e : entries) {
    const std::string name = e.path().filename().string();
    if (fs::EqualsNoCase(name, "game.inf") || fs::EqualsNoCase(name, kGameInfoFile)) continue;
    const Fit fit = FitOf(e);
    if (fit == Fit::Send)
      AddFile(files, prefix, e);
    else
      NoteLeftOut(LeftOut, name, fit);
  }
  for (std::string_view folder : kDataFolders) {
    const auto dir = fs::FindEntryNoCase(root, folder);
    std::error_code ec;
    if (!dir || std::filesystem::is_symlink(*dir, ec) || !std::filesystem::is_directory(*dir, ec)) continue;
    if (std::find(kNeverSent.begin(), kNeverSent.end(), folder) != kNeverSent.end()) continue;
    const std::string name = dir->filename().string();
    AddFolder(files, prefix + std::string(folder) + "\\", name + "\\", *dir, 0, LeftOut);
  }
  return files;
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
