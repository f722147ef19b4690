/*
 * Walks the regular files of the maps folder in sorted order, reads the sheet name out of each
 * one's object part and sorts the names into those the game folder has and those it lacks. A file
 * that cannot be read as a map adds to neither list. BuildGameDisk stops when Missing holds
 * anything and stages what Found holds.
 */
#include "editor/distribution/map_sheets.h"

#include <algorithm>
#include <optional>

#include "editor/shell/editor_context.h"
#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/settings/game_picture_names.h"
#include "platform/fs/game_folder.h"
#include "platform/fs/same_name.h"

namespace velna::editor {

namespace sfs = std::filesystem;

namespace {

// The sheet a map file names, as the runtime reads it; nullopt for a file that is no map.
std::optional<std::string> SheetOfMap(const sfs::path& path) {
  MapFileIn file;
  file.Open(path);
  LayerPartHeader header;
  if (ReadLayerPartHeader(file.Reader(), header) != LayerPartCheck::Ok) return std::nullopt;
  // The object part follows the layers, whose length depends on the map's size, so the header must
  // be read first.
  file.Seek(LayerPartBytes(header.Width, header.Height));
  file.MapWidth = header.Width;
  file.MapHeight = header.Height;
  MapObjectPart objects;
  if (!ReadMapObjectPart(file, objects)) return std::nullopt;
  return NormalizeMapChipFile(objects.MapChipFile);
}

}  // namespace

MapSheets FindMapSheets(EditorContext& ctx) {
  MapSheets sheets;
  const auto maps = ctx.Game().Find("maps");
  std::error_code ec;
  if (!maps || !sfs::is_directory(*maps, ec)) return sheets;
  std::vector<sfs::path> files;
  for (const auto& e : sfs::directory_iterator(*maps, ec))
    if (e.is_regular_file(ec) && e.path().filename().string().front() != '.') files.push_back(e.path());
  // Directory order is unspecified; sorting makes the order of both lists repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& map : files) {
    const auto sheet = SheetOfMap(map);
    if (!sheet || fs::SameGameName(*sheet, kMapChipsPicture)) continue;
    const auto parts = fs::SplitDataName(*sheet);
    if (!parts || parts->size() != 1) continue;  // the runtime draws such a map with the default
    const auto found = ctx.Game().Find(*sheet);
    if (!found || !sfs::is_regular_file(*found, ec)) {
      sheets.Missing.push_back(map.filename().string() + ": " + *sheet);
      continue;
    }
    // Compares the paths found, not the names typed, so maps sharing a sheet add it once.
    if (std::find(sheets.Found.begin(), sheets.Found.end(), *found) == sheets.Found.end())
      sheets.Found.push_back(*found);
  }
  return sheets;
}

}  // namespace velna::editor
