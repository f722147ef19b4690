#pragma once
// A 20 x 15 map open in the editor (floor tile 1 everywhere) and the gestures of the map
// canvas: pointing at a tile or road/wall cell, dragging a rectangle, choosing a layer, a
// tool and a palette chip.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor::testing {

// The layer list's row of each edited-layer code 0 .. 6.
inline constexpr int32_t kLayerRow[] = {0, 2, 3, 4, 6, 8, 9};

struct CanvasFixture : ::testing::Test {
  CanvasFixture() {
    WriteMap(h.dir, "small.map", "작은 맵", 20, 15);
    h.Start();
    EXPECT_TRUE(OpenMapFile(*h.ctx, "small.map"));
  }
  EditorState& s() { return h.ctx->State; }
  clsLayer5& Map() { return s().MapLayer(); }
  clsLayer5& Chips() { return s().MapChipLayer(); }
  frmMain& Main() { return h.Main(); }
  std::string Notice() { return Main().lblNotice.Caption(); }

  void Layer(uint8_t code) { Main().cmbCurrentLayer.ListIndex(kLayerRow[code]); }
  void Tool(const char* key) { MapChipToolbar_ButtonClick(*h.ctx, *Main().MapChipToolbar.Button(key)); }
  // The palette's chip at column x, row y (8 chips a row: chip 8y + x + 1).
  void Chip(int16_t x, int16_t y) {
    Chips().DragWidth(1);
    Chips().DragHeight(1);
    Chips().SelectedX(x);
    Chips().SelectedY(y);
  }
  // The pointer over pixel (x, y) of the canvas (the view is scrolled to 0, 0).
  void Pixel(int32_t x, int32_t y, int16_t button = 0) {
    const auto tx = static_cast<float>(x * 15), ty = static_cast<float>(y * 15);
    Main().picTiles->RaiseMouseMove(button, 0, tx, ty);
    Map().bndMouseMove(button, 0, tx, ty);
  }
  void Tile(int32_t x, int32_t y) { Pixel(x * 32 + 5, y * 32 + 5); }
  void RoadCell(int32_t x, int32_t y) { Pixel(x * 16 + 4, y * 16 + 4); }
  // A left-button drag from one pixel to another.
  void DragPixels(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Pixel(x0, y0);
    Main().picTiles->RaiseMouseDown(1, 0, static_cast<float>(x0 * 15), static_cast<float>(y0 * 15));
    Pixel(x1, y1, 1);
    Main().picTiles->RaiseMouseUp(1, 0, static_cast<float>(x1 * 15), static_cast<float>(y1 * 15));
  }
  void DragTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    DragPixels(x0 * 32 + 5, y0 * 32 + 5, x1 * 32 + 5, y1 * 32 + 5);
  }
  void DragRoadCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    DragPixels(x0 * 16 + 4, y0 * 16 + 4, x1 * 16 + 4, y1 * 16 + 4);
  }
  // The five tile layers of a tile.
  std::array<int16_t, 5> Cell(int32_t x, int32_t y) {
    clsLayer5& m = Map();
    return {m.GetLayer1(x, y), m.GetLayer2A(x, y), m.GetLayer2B(x, y), m.GetLayer2C(x, y), m.GetLayer3(x, y)};
  }
  void SetCell(int32_t x, int32_t y, std::array<int16_t, 5> v) {
    clsLayer5& m = Map();
    m.SetLayer1(x, y, v[0]);
    for (uint8_t b = 0; b < 3; ++b) m.SetLayer2(x, y, v[1 + b], b);
    m.SetLayer3(x, y, v[4]);
  }

  EditorHarness h;
};

}  // namespace velna::editor::testing
