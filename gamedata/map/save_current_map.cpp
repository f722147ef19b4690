/*
 * Saves a map in a fixed order: find the target, check the texts, back up the old file, write both
 * parts through one MapFileOut, then close it. Each failing step returns with Error set and Saved
 * still false, except the backup, whose failure goes into its own fields while the save continues.
 */
#include "gamedata/map/save_current_map.h"

#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_files.h"
#include "gamedata/map/map_text_places.h"
#include "platform/fs/bounded_read.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/text/cp949.h"

namespace velna {

std::string MapBackupName(std::string_view map_name) {
  if (text::CharCount(map_name) < 3) return {};
  size_t end = map_name.size();
  for (int i = 0; i < 3; ++i) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so that whole characters are removed.
    // "abc.map" is cut at byte 4 and gives "abc.bak"; a name of three Korean letters goes from 9
    // to 6, 3 and 0 and gives "bak".
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(map_name[end]) & 0xC0) == 0x80);
  }
  return std::string(map_name.substr(0, end)) + "bak";
}

namespace {

// Copies the old map into _MAPBAK, replacing an older backup of the same name; why not.
std::string BackUpMap(const fs::GameFolder& game, const fs::Path& map_path, std::string_view map_name) {
  // An empty result means the copy was made; SaveCurrentMap derives BackupFailed from that.
  const std::string backup = MapBackupName(map_name);
  if (backup.empty()) return "the name is too short for a backup name";
  const fs::FileBytes old = fs::ReadFileAtMost(map_path, kMaxMapCopyBytes);
  if (!old.Ok()) return "the old file: " + fs::ReadFailureText(old);
  return fs::WriteGameFile(game, std::string(kMapBackupFolder) + "\\" + backup, std::span<const uint8_t>(old.Bytes)).Why;
}

}  // namespace

MapSaveResult SaveCurrentMap(const fs::GameFolder& game, std::string_view CurrentMapName,
                             const clsLayer5& MapLayer, std::string_view CurrentMapTitle,
                             const MapObjectPart& objects) {
  MapSaveResult result;
  // An empty name becomes a failed GameChange with its own reason, so the one test below handles
  // both refusals.
  const fs::GameChange target = CurrentMapName.empty() ? fs::GameChange{{}, "no map name"}
                                                      : fs::WhereToWrite(game, MapDataName(CurrentMapName));
  if (!target) {
    result.Error = target.Why;
    return result;
  }
  // A text the file cannot hold is named by its place before anything is written.
  if (const auto place = PlaceOfTextWithoutCp949(objects, CurrentMapTitle)) {
    result.Error = *place + "에 완성형으로 쓸 수 없는 글자가 있습니다.";
    return result;
  }
  std::error_code ec;
  // A map saved for the first time has no old file, so no backup is tried and BackupFailed stays
  // false.
  if (std::filesystem::is_regular_file(target.Where, ec)) {
    result.BackupError = BackUpMap(game, target.Where, CurrentMapName);
    result.BackupFailed = !result.BackupError.empty();
  }

  MapFileOut file;
  if (!MapLayer.SaveMap(target.Where, CurrentMapTitle, &file)) {
    // SaveMap gives only false, so the writer tells the causes apart: if it holds no fault, the
    // size was refused.
    result.Error = file.Writer().Ok() ? "map size out of range" : file.Writer().Error();
    return result;
  }
  if (!WriteMapObjectPart(file.Writer(), objects)) {
    result.Error = file.Writer().Ok() ? "a table count does not match its table" : file.Writer().Error();
    return result;
  }
  // Close can still fail, so Saved is set only after it.
  if (!file.Close()) {
    result.Error = file.Error();
    return result;
  }
  result.Saved = true;
  return result;
}

}  // namespace velna
