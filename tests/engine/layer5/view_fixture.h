#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/grid_occupant.h"
#include "platform/ui/message_box.h"

namespace velna::testsupport {

// A host with software surfaces and scripted boxes, and one map view ("타일" unless said)
// whose tile sheet is a blank sheet_w x sheet_h surface with 32-pixel tiles.
struct ViewFixture {
  explicit ViewFixture(int32_t sheet_w = 256, int32_t sheet_h = 128, std::string id = "타일") {
    host.DirectDraw = &dd;
    host.MessageBoxes = &boxes;
    InitializeSurfaceArgs blank;
    blank.Width = sheet_w;
    blank.Height = sheet_h;
    sheet.InitializeSurface(&dd, blank);
    view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, std::move(id), &sheet);
    view.ClipWidth(640);
    view.ClipHeight(480);
  }

  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  Host host;
  clsDirectDraw sheet;
  clsLayer5 view{host};
};

// A character as the grid sees it.
struct StandIn : GridOccupant {
  StandIn(int32_t x, int32_t y, uint8_t w, uint8_t h, bool visible = true)
      : x_(x), y_(y), w_(w), h_(h), visible_(visible) {}
  int32_t X() const override { return x_; }
  int32_t Y() const override { return y_; }
  uint8_t WidthArea() const override { return w_; }
  uint8_t HeightArea() const override { return h_; }
  bool Visible() const override { return visible_; }
  int32_t x_, y_;
  uint8_t w_, h_;
  bool visible_;
};

}  // namespace velna::testsupport
