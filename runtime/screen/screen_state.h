#pragma once
#include <memory>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/palette.h"

namespace velna::runtime {

inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;

// The screen: the primary surface, the 640 x 480 back buffer every frame is composed on,
// and the screen palette. The pictures of the game's windows join them when the game's
// resources are loaded.
struct ScreenState {
  std::unique_ptr<clsDirectDraw> PrimarySurface;
  std::unique_ptr<clsDirectDraw> BackBuffer;
  gfx::PaletteEntries Palette{};  // read from mapchips.bmp at start
  bool WindowCreated = false;     // the game window exists (it may not be shown yet)
};

}  // namespace velna::runtime
