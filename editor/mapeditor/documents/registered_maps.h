#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna::sys {
class LocalTimeSource;
struct LocalDateTime;
}  // namespace velna::sys

namespace velna::editor {

// One "*.map" file of the maps folder as the registered-maps list shows it.
struct RegisteredMap {
  std::string FileName;
  bool IsMap = false;  // the header reads as a map's (signature, description, size)
  std::string Description;  // trimmed
  int16_t Width = 0;
  int16_t Height = 0;
  std::string Date;  // "yyyy-MM-dd HH:mm:ss", the file's last change
};

// The text of a file that is not a map.
inline constexpr std::string_view kNotAMap = "(맵 파일이 아닙니다)";

// The maps of a game folder: its maps folder, the files of it whose names end in ".map" as
// the folder keeps them (in any letter case, "x.map." too), sorted by name. A file that
// cannot be read or is too short for the header is listed as not a map.
class MapRegistry {
 public:
  explicit MapRegistry(const fs::GameFolder& game) : game_(game) {}
  std::vector<RegisteredMap> List() const;
  // The maps folder (found whatever its letter case, else "maps" under the root).
  fs::Path MapsFolder() const;
  // Where copies of deleted maps go: the existing "_MAPBAK" in any letter case, else the
  // name that would be made.
  fs::Path MapBackupFolder() const;

  // Deletes maps\FileName; with Backup, its events file events\<name>.evt as well (kept
  // otherwise), both first copied into _MAPBAK and _EVTBAK (made when missing) as
  // "yyyy_mm_dd_<seconds since midnight, rounded>_<name>(DEL)", never over a file; any copy
  // that fails stops the whole deletion before a file is removed. A link is removed itself,
  // never its target; a read-only file (fs::ReadOnlyFile) stops it first, named. Empty on
  // success, else why (the files as they were when nothing was deleted).
  std::string Delete(const std::string& FileName, bool Backup, sys::LocalTimeSource& Clock) const;

 private:
  const fs::GameFolder& game_;
};

// "2001_07_15_45296_" for 15 July 2001 at 12:34:56: the date, then the seconds since
// midnight rounded to a whole number (12:34:56.5 gives 45297).
std::string DeletedBackupPrefix(const sys::LocalDateTime& Date, double SecondsSinceMidnight);

}  // namespace velna::editor
