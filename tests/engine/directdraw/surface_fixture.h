#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/color.h"
#include "platform/ui/message_box.h"
#include "tests/support/temp_dir.h"

namespace velna::testsupport {

class FixedWindows : public WindowRects {
 public:
  std::map<WindowHandle, gfx::Rect> rects;
  std::optional<gfx::Rect> GetWindowRect(WindowHandle hwnd) const override {
    auto it = rects.find(hwnd);
    if (it == rects.end()) return std::nullopt;
    return it->second;
  }
};

// A DirectDraw object with scripted boxes, windows and a temp folder for files.
class SurfaceTest : public ::testing::Test {
 protected:
  SurfaceTest() : dd(boxes, fonts) { dd.SetWindowRects(&windows); }

  // A blank surface of the display format, or of `bits` after switching the display.
  std::unique_ptr<clsDirectDraw> Blank(int32_t w, int32_t h, uint32_t key = 0) {
    auto s = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs a;
    a.Width = w;
    a.Height = h;
    a.TransparentColor = key;
    EXPECT_TRUE(s->InitializeSurface(&dd, a));
    return s;
  }

  // Surface pixel (x, y) := x + 256 * y, truncated to the pixel size.
  static void Number(clsDirectDraw& s) {
    for (int32_t y = 0; y < s.Surface()->Height(); ++y)
      for (int32_t x = 0; x < s.Surface()->Width(); ++x)
        s.Surface()->SetPixel(x, y, static_cast<uint32_t>(x + 256 * y) & (s.Surface()->Format() == gfx::PixelFormat::Indexed8 ? 0xFFu : 0xFFFFFFu));
  }

  ui::ScriptedMessageBoxes boxes;
  FixedWindows windows;
  gfx::FontSystem fonts;
  DirectDrawObject dd;
  TempDir dir;
};

}  // namespace velna::testsupport
