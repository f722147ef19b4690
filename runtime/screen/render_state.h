#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/palette.h"
#include "platform/gfx/see_through.h"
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
  // The count of surface changes when the window was last given the back buffer: the same
  // count now means the back buffer still holds the picture shown.
  bool ChangesShownKnown = false;
  uint64_t ChangesShown = 0;

  // A frame whose inputs are those of the frame composed last is not composed again: the
  // back buffer holds its picture already. Events and script commands are counted here.
  uint64_t EventsDelivered = 0;
  uint64_t CommandsRun = 0;
  bool ComposedKeyKnown = false;
  uint64_t ComposedKey = 0;
  int64_t FramesComposed = 0;  // frames RenderFrame composed; the rest it left as they were
  // Where the main skin drawn last lets the map show: a character wholly under it is out of
  // sight.
  gfx::SeeThrough SkinSeeThrough;
  // The count of picture changes after the message boxes of a modal wait were last drawn
  // over the frame.
  bool BoxesDrawnKnown = false;
  uint64_t BoxesDrawnAt = 0;
  // Tests: every frame is composed, and one whose inputs had not changed but whose picture
  // differs from the one composed before is counted in RestBroken.
  bool CheckRest = false;
  int64_t RestBroken = 0;
  std::vector<uint8_t> ComposedPixels;
};

}  // namespace velna::runtime
