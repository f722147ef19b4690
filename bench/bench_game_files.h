#pragma once
// Files a benchmark writes into a scratch game folder: one-colour pictures and maps of
// empty tiles on a blank sheet with their object parts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_object_part.h"
#include "platform/fs/files.h"
#include "platform/gfx/bmp.h"
#include "platform/ui/message_box.h"

namespace velna::bench {

// A w x h 8-bit picture in one colour.
inline void WriteSolidPicture(const std::filesystem::path& file, int32_t w, int32_t h) {
  std::filesystem::create_directories(file.parent_path());
  gfx::PaletteEntries pal{};
  pal[1] = {0, 255, 0, 0};
  fs::WriteFileAtomic(file, gfx::WriteBmp8(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 2), pal));
}

// maps/<name>: tiles x tiles empty tiles (painted further by `paint` when given), then the
// object part.
inline void WriteTileMap(const std::filesystem::path& folder, const std::string& name, const std::string& title,
                         int16_t tiles, const MapObjectPart& objects,
                         const std::function<void(clsLayer5&)>& paint = {}) {
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  Host host;
  host.DirectDraw = &dd;
  host.MessageBoxes = &boxes;
  clsDirectDraw sheet;
  InitializeSurfaceArgs blank;
  blank.Width = 256;
  blank.Height = 128;
  sheet.InitializeSurface(&dd, blank);
  clsLayer5 view(host);
  view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "타일", &sheet);
  view.MakeEmptyTiles(tiles, tiles, 1);
  if (paint) paint(view);
  std::filesystem::create_directories(folder / "maps");
  MapFileOut file;
  view.SaveMap(folder / "maps" / name, title, &file);
  WriteMapObjectPart(file.Writer(), objects);
  file.Close();
}

// `count` villagers (4 x 2 fine cells) and as many door locations spread over a map of
// `side` x `side` tiles, the mix the map benches load and save.
inline void PlaceVillagers(MapObjectPart& objects, int count, int side) {
  objects.NPCCount = count;
  objects.NPCs.assign(static_cast<size_t>(count), NPCRecord{});
  objects.LocationCount = count;
  objects.Locations.assign(static_cast<size_t>(count), LocationRecord{});
  for (int i = 0; i < count; ++i) {
    NPCRecord& n = objects.NPCs[static_cast<size_t>(i)];
    n.Name = "주민 " + std::to_string(i);
    n.ImageFile = "villager.bmp";
    n.WidthArea = 4;
    n.HeightArea = 2;
    n.X = (i * 37) % (4 * side - 4);
    n.Y = (i * 53) % (4 * side - 2);
    objects.Locations[static_cast<size_t>(i)] = {(i * 11) % (2 * side), (i * 13) % (2 * side), "SN", "문", ""};
  }
}

}  // namespace velna::bench
