#include "gamedata/map/save_current_map.h"

#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_files.h"
#include "gamedata/map/map_text_places.h"
#include "platform/fs/bounded_read.h"
#include "platform/text/cp949.h"

namespace velna {

std::string MapBackupName(std::string_view map_name) {
  if (text::CharCount(map_name) < 3) return {};
  size_t end = map_name.size();
  for (int i = 0; i < 3; ++i) {
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(map_name[end]) & 0xC0) == 0x80);
  }
  return std::string(map_name.substr(0, end)) + "bak";
}

namespace {

// The largest layer part and room for the objects of any map the editor makes: a file past
// that is no map of ours and is not copied.
constexpr uint64_t kMaxMapBackupBytes = LayerPartBytes(kMaxMapSide, kMaxMapSide) + (uint64_t{256} << 20);

// Copies the old map into _MAPBAK, replacing an older backup of the same name.
bool BackUpMap(const fs::GameFolder& game, const fs::Path& map_path, std::string_view map_name) {
  const std::string backup = MapBackupName(map_name);
  if (backup.empty()) return false;
  auto target = game.Resolve("_MAPBAK\\" + backup);
  if (!target) return false;
  const fs::FileBytes old = fs::ReadFileAtMost(map_path, kMaxMapBackupBytes);
  if (!old.Ok()) return false;
  return fs::WriteFileAtomic(*target, std::span<const uint8_t>(old.Bytes));
}

}  // namespace

MapSaveResult SaveCurrentMap(const fs::GameFolder& game, std::string_view CurrentMapName,
                             const clsLayer5& MapLayer, std::string_view CurrentMapTitle,
                             const MapObjectPart& objects) {
  MapSaveResult result;
  auto path = MapFilePath(game, CurrentMapName);
  if (!path) {
    result.Error = "map name refused: " + std::string(CurrentMapName);
    return result;
  }
  // A text the file cannot hold is named by its place before anything is written.
  if (const auto place = PlaceOfTextWithoutCp949(objects, CurrentMapTitle)) {
    result.Error = *place + "에 완성형으로 쓸 수 없는 글자가 있습니다.";
    return result;
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(*path, ec)) result.BackupFailed = !BackUpMap(game, *path, CurrentMapName);

  MapFileOut file;
  if (!MapLayer.SaveMap(*path, CurrentMapTitle, &file)) {
    result.Error = file.Writer().Ok() ? "map size out of range" : file.Writer().Error();
    return result;
  }
  if (!WriteMapObjectPart(file.Writer(), objects)) {
    result.Error = file.Writer().Ok() ? "a table count does not match its table" : file.Writer().Error();
    return result;
  }
  if (!file.Close()) {
    result.Error = file.Error();
    return result;
  }
  result.Saved = true;
  return result;
}

}  // namespace velna
