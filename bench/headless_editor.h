#pragma once
// What an editor benchmark needs around it: one offscreen application, and pictures of a
// given size written where the editor looks for its sheets.
#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gfx/bmp.h"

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

}  // namespace velna::bench
