#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime::testing {

// RGB long (red in the low byte).
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// A runtime ready to draw frames: a display of `bits` (8 or 32), a 640 x 480 back buffer,
// the game window's font, the default screen components, the keyboard reader on the fake
// window's key table, and painted pictures of its own: a 30 x 20 map of two tiles drawn on
// the whole screen, a player character, the frame picture, the mask, the chat surface, the
// cursor sheet, the window skins, a night shade sheet and a rain picture in vscenes.
struct ScreenFixture {
  explicit ScreenFixture(int bits = 32);
  ~ScreenFixture();

  RuntimeContext& ctx() { return *h.ctx; }
  clsDirectDraw& Back() { return *h.ctx->Screen.BackBuffer; }
  // The back buffer's pixel value for an RGB long.
  uint32_t Raw(uint32_t rgb);
  // What the back buffer shows at (x, y), as an RGB long.
  uint32_t ShownAt(int32_t x, int32_t y);
  // The colour an RGB long shows as at this depth.
  uint32_t AsShown(uint32_t rgb);

  // A blank surface of the display's format whose pixels `paint` gives as RGB longs
  // (the colour key where it returns kKey), with the colour key as its transparent colour.
  static constexpr uint32_t kKey = 0x00FF00;
  std::unique_ptr<clsDirectDraw> Picture(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& paint);
  // One colour throughout.
  std::unique_ptr<clsDirectDraw> Solid(int32_t w, int32_t h, uint32_t rgb);

  // RenderFrame without presenting.
  void Draw();
  // FNV-1a over the back buffer's pixel values.
  uint64_t FrameHash();
  // Writes the back buffer as name.bmp into the folder VELNA_FRAME_DUMP names, when it
  // names one (for looking at frames; tests never need it).
  void Dump(const std::string& name);

  // The picture files the weather reads: vscenes\rain.bmp (one picture: streaks where
  // IsRain), snow00, snow01 and snow03 (a gap after 01).
  void WriteWeatherPictures();
  static bool IsRain(int32_t x, int32_t y) { return x % 16 == 0 && (y + x * 5) % 40 < 6; }
  static constexpr uint32_t kRain = Rgb(200, 220, 255);
  // The rain's colour as the 8-bit picture file holds it (and every depth shows it).
  static uint32_t RainColour();

  RuntimeHarness h{false};
  std::unique_ptr<clsDirectDraw> tile_sheet;
  std::unique_ptr<clsDirectDraw> char_sheet;
};

}  // namespace velna::runtime::testing
