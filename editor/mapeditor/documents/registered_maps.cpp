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
#include "platform/fs/bounded_read.h"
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

bool IsMapName(const stdfs::path& p) {
  const std::string ext = p.extension().string();
  return ext.size() == 4 && fs::EqualsNoCase(ext, ".map");
}

// The folder `name` under the root whatever its case; `name` itself when there is none.
fs::Path Folder(const fs::GameFolder& game, std::string_view name) {
  if (auto found = game.Find(name)) return *found;
  return game.Root() / std::string(name);
}

// The copy of `from` as dir/prefix+name+"(DEL)", the folder made first; never over a file.
// The reason it fails names the files by their places in the game folder (a box shows it).
std::string CopyForBackup(const fs::GameFolder& game, const stdfs::path& from, const stdfs::path& dir,
                          const std::string& name) {
  const auto in_game = [&game](const stdfs::path& p) { return GameFileName(game.Root(), p); };
  std::error_code ec;
  if (!stdfs::is_directory(dir, ec)) {
    stdfs::create_directory(dir, ec);
    if (ec) return "cannot make " + in_game(dir) + ": " + ec.message();
  }
  const stdfs::path to = dir / (name + "(DEL)");
  if (stdfs::exists(stdfs::symlink_status(to, ec))) return in_game(to) + " exists already";
  stdfs::copy_file(from, to, stdfs::copy_options::none, ec);
  if (ec) return "cannot copy " + in_game(from) + " to " + in_game(to) + ": " + ec.message();
  return {};
}

}  // namespace

std::string DeletedBackupPrefix(const sys::LocalDateTime& Date, double SecondsSinceMidnight) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d_%02d_%02d_%ld_", Date.Year, Date.Month, Date.Day, std::lround(SecondsSinceMidnight));
  return buf;
}

fs::Path MapRegistry::MapsFolder() const { return Folder(game_, "maps"); }
fs::Path MapRegistry::MapBackupFolder() const { return Folder(game_, "_MAPBAK"); }

std::vector<RegisteredMap> MapRegistry::List() const {
  std::vector<RegisteredMap> maps;
  std::error_code ec;
  for (const auto& e : stdfs::directory_iterator(MapsFolder(), ec)) {
    if (!IsMapName(e.path()) || e.is_directory(ec)) continue;
    RegisteredMap m;
    m.FileName = e.path().filename().string();
    ReadHeader(e.path(), m);
    if (m.IsMap) m.Date = FileDate(e.path());
    maps.push_back(std::move(m));
  }
  std::sort(maps.begin(), maps.end(), [](const RegisteredMap& a, const RegisteredMap& b) { return a.FileName < b.FileName; });
  return maps;
}

std::string MapRegistry::Delete(const std::string& FileName, bool Backup, sys::LocalTimeSource& Clock) const {
  if (FileName.empty() || FileName.find_first_of("/\\") != std::string::npos || FileName == "." || FileName == "..")
    return "not a file name of the maps folder: " + FileName;
  const stdfs::path map = MapsFolder() / FileName;
  std::error_code ec;
  if (!stdfs::exists(stdfs::symlink_status(map, ec))) return "missing: " + GameFileName(game_.Root(), map);
  const std::string events_name = FileName.substr(0, FileName.size() - std::min<size_t>(3, FileName.size())) + "evt";
  std::optional<fs::Path> events = game_.Find("events\\" + events_name);
  if (events && !stdfs::is_regular_file(*events, ec)) events.reset();
  if (Backup) {
    // Every copy first: a deletion that could not be backed up deletes nothing.
    const auto prefix = [&Clock] { return DeletedBackupPrefix(Clock.Now(), Clock.SecondsSinceMidnight()); };
    std::string why = CopyForBackup(game_, map, MapBackupFolder(), prefix() + FileName);
    if (why.empty() && events) why = CopyForBackup(game_, *events, Folder(game_, "_EVTBAK"), prefix() + events_name);
    if (!why.empty()) return why;
    if (events && !stdfs::remove(*events, ec))
      return "cannot delete " + GameFileName(game_.Root(), *events) + ": " + ec.message();
  }
  if (!stdfs::remove(map, ec)) return "cannot delete " + GameFileName(game_.Root(), map) + ": " + ec.message();
  return {};
}

}  // namespace velna::editor
