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
  DirectDrawObject dd(boxes);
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

}  // namespace velna::bench
