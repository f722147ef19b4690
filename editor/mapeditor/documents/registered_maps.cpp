#include "editor/mapeditor/documents/registered_maps.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "editor/shell/editor_file_read.h"
#include "engine/layer5/map_file_format.h"
#include "gamedata/map/map_files.h"
#include "gamedata/map/save_current_map.h"
#include "platform/fs/bounded_read.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/fs/game_names.h"
#include "platform/sys/local_time.h"
#include "records/record_reader.h"

namespace velna::editor {

namespace {

namespace stdfs = std::filesystem;

std::string FileDate(const stdfs::path& p) {
  std::error_code ec;
  const auto when = stdfs::last_write_time(p, ec);
  if (ec) return {};
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

std::string TrimHeaderText(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\0'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

// Only the header is read: signature, description, a word, width and height.
void ReadHeader(const stdfs::path& p, RegisteredMap& m) {
  const fs::FileBytes read = fs::ReadFileHead(p, kLayerPartHeaderBytes);
  if (!read.Ok() || read.Bytes.size() < kLayerPartHeaderBytes) return;
  const std::vector<uint8_t>& head = read.Bytes;
  if (std::memcmp(head.data(), MapFileSignature.data(), MapFileSignature.size()) != 0) return;
  records::RecordReader r(head, MapFileSignature.size());
  m.Description = TrimHeaderText(r.Text(kMapDescriptionBytes));
  r.Int16();
  m.Width = r.Int16();
  m.Height = r.Int16();
  m.IsMap = m.Description != kNotAMap;
}

bool IsMapName(const stdfs::path& p) { return fs::HasGameExtension(p.filename().string(), ".map"); }

// The folder `name` under the root whatever its case; `name` itself when there is none.
fs::Path Folder(const fs::GameFolder& game, std::string_view name) {
  if (auto found = game.Find(name)) return *found;
  return game.Root() / std::string(name);
}

// The copy of the game's file `from` as folder\name, the folder made first; never over a
// file. Both go the game folder's road: a link leading out of it is refused. The reason it
// fails names the files by their places in the game folder (a box shows it).
std::string CopyForBackup(const fs::GameFolder& game, const fs::Path& from, std::string_view folder,
                          const std::string& name) {
  const auto in_game = [&game](const stdfs::path& p) { return GameFileName(game.Root(), p); };
  if (const fs::GameChange made = fs::MakeGameFolder(game, folder); !made) return "cannot make " + made.Why;
  const std::string to = std::string(folder) + "\\" + name;
  const fs::GameChange target = fs::GameEntry(game, to);
  if (!target) return target.Why;
  std::error_code ec;
  if (stdfs::exists(stdfs::symlink_status(target.Where, ec))) return in_game(target.Where) + " exists already";
  const fs::FileBytes read = fs::ReadFileAtMost(from, kMaxMapCopyBytes);
  if (!read.Ok()) return "cannot copy " + in_game(from) + ": " + fs::ReadFailureText(read);
  const fs::GameChange copied = fs::WriteGameFile(game, to, std::span<const uint8_t>(read.Bytes));
  if (!copied) return "cannot copy " + in_game(from) + ": " + copied.Why;
  return {};
}

}  // namespace

std::string DeletedBackupPrefix(const sys::LocalDateTime& Date, double SecondsSinceMidnight) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d_%02d_%02d_%ld_", Date.Year, Date.Month, Date.Day, std::lround(SecondsSinceMidnight));
  return buf;
}

fs::Path MapRegistry::MapsFolder() const { return Folder(game_, kMapsFolder); }
fs::Path MapRegistry::MapBackupFolder() const { return Folder(game_, kMapBackupFolder); }

std::vector<RegisteredMap> MapRegistry::List() const {
  std::vector<RegisteredMap> maps;
  // A maps folder that a link takes out of the game folder lists nothing.
  const auto folder = game_.Resolve(kMapsFolder);
  std::error_code ec;
  for (const auto& e : stdfs::directory_iterator(folder.value_or(fs::Path()), ec)) {
    if (!IsMapName(e.path()) || e.is_directory(ec)) continue;
    RegisteredMap m;
    m.FileName = e.path().filename().string();
    // A map that a link takes out of the folder is listed unread: not a map.
    if (game_.Resolve(MapDataName(m.FileName))) ReadHeader(e.path(), m);
    if (m.IsMap) m.Date = FileDate(e.path());
    maps.push_back(std::move(m));
  }
  std::sort(maps.begin(), maps.end(), [](const RegisteredMap& a, const RegisteredMap& b) { return a.FileName < b.FileName; });
  return maps;
}

std::string MapRegistry::Delete(const std::string& FileName, bool Backup, sys::LocalTimeSource& Clock) const {
  if (FileName.empty() || FileName.find_first_of("/\\") != std::string::npos || FileName == "." || FileName == "..")
    return "not a file name of the maps folder: " + FileName;
  const fs::GameChange map = fs::GameEntry(game_, MapDataName(FileName));
  if (!map) return "cannot delete " + map.Why;
  std::error_code ec;
  if (!stdfs::exists(stdfs::symlink_status(map.Where, ec))) return "missing: " + GameFileName(game_.Root(), map.Where);
  // The map's events file goes by the map's name as the folder keeps it: "x.map." is x.evt's.
  const std::string kept(fs::KeptName(FileName));
  const std::string events_name = kept.substr(0, kept.size() - std::min<size_t>(3, kept.size())) + "evt";
  std::optional<fs::Path> events = game_.Find("events\\" + events_name);
  if (events && !stdfs::is_regular_file(*events, ec)) events.reset();
  // A read-only file stays, as a write leaves it, and the deletion with it.
  for (const auto& file : {std::optional<fs::Path>(map.Where), Backup ? events : std::nullopt})
    if (file && stdfs::is_regular_file(stdfs::symlink_status(*file, ec)) && fs::ReadOnlyFile(*file))
      return "읽기 전용 파일입니다 : " + GameFileName(game_.Root(), *file);
  if (Backup) {
    // Every copy first: a deletion that could not be backed up deletes nothing.
    const auto prefix = [&Clock] { return DeletedBackupPrefix(Clock.Now(), Clock.SecondsSinceMidnight()); };
    std::string why = CopyForBackup(game_, map.Where, kMapBackupFolder, prefix() + FileName + "(DEL)");
    if (why.empty() && events) why = CopyForBackup(game_, *events, "_EVTBAK", prefix() + events_name + "(DEL)");
    if (!why.empty()) return why;
    if (events) {
      if (const fs::GameChange removed = fs::RemoveGameFile(game_, "events\\" + events_name); !removed)
        return "cannot delete " + removed.Why;
    }
  }
  if (const fs::GameChange removed = fs::RemoveGameFile(game_, MapDataName(FileName)); !removed)
    return "cannot delete " + removed.Why;
  return {};
}

}  // namespace velna::editor
