#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "gamedata/map/map_object_part.h"
#include "platform/fs/game_folder.h"

namespace velna {

struct Host;
class clsLayer5;

// The game folder's folder of maps, and a map's name in the game folder: in that folder.
inline constexpr std::string_view kMapsFolder = "maps";
std::string MapDataName(std::string_view map_name);

// A map's file in the game folder's "maps" folder; nullopt for a name that would leave it.
std::optional<fs::Path> MapFilePath(const fs::GameFolder& game, std::string_view map_name);

// Opens a map the way every opener does: the layer part into the view, the object part
// into `objects`, the locations tagged on the view. Returns the map's description. A file
// that is not a loadable map (signature, sizes, a damaged object part) shows the engine's
// box and ends the program; a caller that must not end tests the file first.
std::string LoadMapFile(Host& host, clsLayer5& view, const fs::Path& path, MapObjectPart& objects);

// Whether a file is a whole loadable map, without a box and without touching any view:
// nullopt when it is, else what is wrong.
std::optional<std::string> TestMapFile(const fs::Path& path);

}  // namespace velna
