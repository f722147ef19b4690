#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/layer5/map_file_format.h"
#include "gamedata/map/map_object_part.h"
#include "platform/fs/game_folder.h"

namespace velna {

class clsLayer5;

// The largest layer part and room for the objects of any map the editor makes: a file past
// that is no map of ours and is not copied.
inline constexpr uint64_t kMaxMapCopyBytes = LayerPartBytes(kMaxMapSide, kMaxMapSide) + (uint64_t{256} << 20);

// Where copies of maps go before they are written over or deleted.
inline constexpr std::string_view kMapBackupFolder = "_MAPBAK";

struct MapSaveResult {
  bool Saved = false;         // the new file is in place
  bool BackupFailed = false;  // an old file existed but could not be copied to _MAPBAK
  std::string BackupError;    // why not, when BackupFailed
  std::string Error;          // why the save failed; empty when Saved

  explicit operator bool() const { return Saved; }
};

// Saves the open map as the game folder's "maps\" + CurrentMapName: first a copy of the
// old file into "_MAPBAK" (abc.map as abc.bak), then the layer part and the object part
// written to a temporary file that replaces the old one only when it is complete. Both go
// the game folder's road for writes (fs::WhereToWrite): a link leading out is refused. A failed
// save leaves the old file as it was; a failed backup is reported but does not stop the save.
// A text with no code-page-949 form is refused before anything is written, its place named.
MapSaveResult SaveCurrentMap(const fs::GameFolder& game, std::string_view CurrentMapName,
                             const clsLayer5& MapLayer, std::string_view CurrentMapTitle,
                             const MapObjectPart& objects);

// The backup name of a map: its name less its last three characters, then "bak"; empty
// when the name is shorter than three characters.
std::string MapBackupName(std::string_view map_name);

}  // namespace velna
