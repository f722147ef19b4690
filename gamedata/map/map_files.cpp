/*
 * Finds map files by name and opens them, either into a view for use or only to test them. Both
 * ways read the layer part first and the object part second from one MapFileIn, because the object
 * part starts where the layer part ends.
 */
#include "gamedata/map/map_files.h"

#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"

namespace velna {

std::string MapDataName(std::string_view map_name) { return std::string(kMapsFolder) + "\\" + std::string(map_name); }

std::optional<fs::Path> MapFilePath(const fs::GameFolder& game, std::string_view map_name) {
  // An empty name would stand for the folder itself, not for a file in it.
  if (map_name.empty()) return std::nullopt;
  return game.Resolve(MapDataName(map_name));
}

std::string LoadMapFile(Host& host, clsLayer5& view, const fs::Path& path, MapObjectPart& objects) {
  MapFileIn file;
  std::string description = view.LoadMap(path, &file);
  if (!ReadMapObjectPart(file, objects)) EndOnBadMapFile(host, path);
  // Comes last, as it needs both the map in the view and the locations just read.
  TagLocations(view, objects.Locations, objects.LocationCount);
  return description;
}

std::optional<std::string> TestMapFile(const fs::Path& path) {
  MapFileIn file;
  file.Open(path);
  LayerPartHeader header;
  switch (ReadLayerPartHeader(file.Reader(), header)) {
    case LayerPartCheck::Ok: break;
    case LayerPartCheck::NotAMap: return "not a map file";
    case LayerPartCheck::BadSize:
      return "map size " + std::to_string(header.Width) + " x " + std::to_string(header.Height) +
             " out of range";
    case LayerPartCheck::Truncated: return "layer part cut short";
  }
  file.Seek(LayerPartBytes(header.Width, header.Height));
  // No view is loaded here, so the stream is given the map size from the header.
  file.MapWidth = header.Width;
  file.MapHeight = header.Height;
  MapObjectPart scratch;
  std::string error;
  if (!ReadMapObjectPart(file, scratch, &error)) return error;
  return std::nullopt;
}

}  // namespace velna
