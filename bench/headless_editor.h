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

}  // namespace velna::bench
