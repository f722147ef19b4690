#pragma once
// What an editor benchmark needs around it: one offscreen application, pictures of a given
// size written where the editor looks for its sheets, and maps of empty tiles.
#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_object_part.h"
#include "platform/gfx/bmp.h"
#include "platform/ui/message_box.h"

namespace velna::bench {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// An 8-bit w x h picture with a pattern.
inline void WritePicture(const std::filesystem::path& file, int32_t w, int32_t h) {
  std::filesystem::create_directories(file.parent_path());
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(1 + i % 200);
  const auto bytes = gfx::WriteBmp8(w, h, px, gfx::DefaultPaletteEntries());
  FILE* f = fopen(file.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// The sheets the editor loads at its start (the map-chip sheet 256 x 256), and one
// character sheet, chars/hero.bmp.
inline void WriteEditorSheets(const std::filesystem::path& folder) {
  WritePicture(folder / "mapchips.bmp", 256, 256);
  for (const char* sheet : {"faces.bmp", "itemimgs.bmp", "skillimg.bmp", "intrface.bmp"})
    WritePicture(folder / sheet, 256, 128);
  WritePicture(folder / "itemicon.bmp", 64, 32);
  WritePicture(folder / "chars" / "hero.bmp", 1024, 128);
}

// maps/<name>, titled with its name: w x h tiles of floor 1 (painted further by `paint` when
// given), then `objects` on the map-chip sheet mapchips.bmp.
inline void WriteEditorMap(const std::filesystem::path& folder, const std::string& name, int16_t w, int16_t h,
                           MapObjectPart objects = {}, const std::function<void(clsLayer5&)>& paint = {}) {
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd(boxes, fonts);
  Host host;
  host.DirectDraw = &dd;
  clsLayer5 view(host);
  view.MakeEmptyTiles(w, h, 1);
  if (paint) paint(view);
  objects.MapChipFile = "mapchips.bmp";
  MapFileOut file;
  std::filesystem::create_directories(folder / "maps");
  view.SaveMap(folder / "maps" / name, name, &file);
  WriteMapObjectPart(file.Writer(), objects);
  file.Close();
}

}  // namespace velna::bench
