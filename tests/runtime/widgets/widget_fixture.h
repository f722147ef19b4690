#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/layer5/cls_layer5.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime::testing {

// The screen fixture with what the in-game windows draw from: a nine-part selection skin of
// 90 x 90 (kFrameCorner corners, kFrameEdge edges, kFrameCentre centre), game-menu skins of six
// 40-pixel pictures (picture p of menua.bmp in MenuPicture(p, false), of menub.bmp in
// MenuPicture(p, true)), the refusal mask (rows 1 and 2 striped), a face sheet of 4 x 2
// tiles of 64 pixels (tile n filled with FaceColour(n)), the game's sounds ("type.wav",
// "menuhit.wav", "menusel.wav", "basic.wav") loaded, the game's font NanumGothic, and the
// player named "미라".
struct WidgetFixture : ScreenFixture {
  explicit WidgetFixture(int bits = 32);
  ~WidgetFixture();

  static constexpr uint32_t kFrameCorner = Rgb(250, 0, 0);
  static constexpr uint32_t kFrameEdge = Rgb(0, 250, 0);
  static constexpr uint32_t kFrameCentre = Rgb(0, 0, 250);
  static constexpr uint32_t kMaskStripe = Rgb(90, 90, 90);
  static constexpr int32_t kMenuTile = 40;
  static uint32_t MenuPicture(int32_t p, bool highlighted) {
    return highlighted ? Rgb(200, 40 * p, 0) : Rgb(0, 40 * p, 200);
  }
  static uint32_t FaceColour(int32_t n) { return Rgb(30 * n, 255 - 30 * n, 100); }

  // What a surface shows at (x, y), as an RGB long.
  uint32_t ColourAt(const clsDirectDraw& s, int32_t x, int32_t y);

  // The window's key events and the polled keys on the fake clock. A tap goes down at `at`
  // and up `held` ms later; Hold keeps a polled key down from `from` to `to`.
  void Tap(int64_t at, size_t binding, int64_t held = 20);
  void Hold(int64_t from, int64_t to, size_t binding);

  // The sound effects started so far, by file name, in order.
  std::vector<std::string> SoundsPlayed() const;
  int Plays(const std::string& file) const;

  std::unique_ptr<clsDirectDraw> face_sheet;
};

}  // namespace velna::runtime::testing
