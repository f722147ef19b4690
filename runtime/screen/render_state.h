#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace velna::runtime {

// What the frame renderer keeps between frames besides the frame counter.
struct RenderState {
  // The screenshot key: one shot a press, whichever loop draws the frames.
  bool ShotKeyDown = false;
  std::string LastShotStamp;  // "yyMMddHHmmss" of the last shot
  int32_t ShotsInStamp = 0;   // shots taken under that stamp
  // The window caption last set with the frame rate, so it is only set when it changes.
  std::string ShownCaption;
  // The frame the window shows: a present of the same picture is left out.
  bool FrameShown = false;
  gfx::PixelFormat ShownFormat = gfx::PixelFormat::Rgb32;
  int32_t ShownWidth = 0;
  int32_t ShownHeight = 0;
  std::vector<uint8_t> ShownPixels;
  gfx::PaletteEntries ShownPalette{};  // read for 8-bit frames only
};

}  // namespace velna::runtime
