/*
 * Draws the editing aids over the tiles already on the visible surface: grid lines, the cursor or
 * drag rectangle, layer marks, and the selection with a preview of the copied block. Positions are
 * held in map cells, so each is reduced by the first drawn tile and scaled to pixels. A tile has 4
 * cells a side in the character layer, 2 in layer 5 and 1 otherwise, and the character layer wins
 * when both are visible.
 */
#include <cmath>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/geometry.h"

namespace velna {
void clsLayer5::DrawOverlays() {
  clsDirectDraw& surface = GetVisibleSurface();
  const int32_t tw = TileWidth_;

  if (VisibleGrid_) {
    surface.SettingDrawWidth(1);
    surface.SettingForeColor(static_cast<uint32_t>(GridColor_));
    const int32_t w = surface.Width(), h = surface.Height();
    // A tile width of 0 would otherwise keep the two loops below from ever advancing.
    const int32_t step = std::max(tw, 1);
    for (int32_t y = 0; y <= h; y += step) surface.DrawLine(0, y, w, y);
    for (int32_t x = 0; x <= w; x += step) surface.DrawLine(x, 0, x, h);
  }

  // Shared by the parts below: the layer marks hang from the position the cursor branch leaves
  // here, and the selection then overwrites it.
  int32_t x = 0, y = 0;
  if (VisibleOnCursor_) {
    surface.SettingForeColor(static_cast<uint32_t>(CursorColor_));
    if (!Dragging_) {
      int32_t u;
      if (VisibleCharLayer_) {
        surface.SettingDrawWidth(1);
        // Replaces the cursor colour set above; the second colour shows that CharCursorChar_ holds
        // something other than -1.
        surface.SettingForeColor(static_cast<uint32_t>(CharCursorChar_ == -1 ? CharCursorColor_ : CharCursorAlreadyColor_));
        u = gfx::RoundToPixel(tw / 4.0);
        // With 32 pixel tiles u is 8, so cell 10 in a view starting at tile 2 lies at (10 - 8) * 8
        // = 16 pixels.
        x = (CharCursorX_ - DrawX_ * 4) * u;
        y = (CharCursorY_ - DrawY_ * 4) * u;
      } else if (VisibleLayer5_) {
        surface.SettingDrawWidth(1);
        u = gfx::RoundToPixel(tw / 2.0);
        x = (L5CursorOnX_ - DrawX_ * 2) * u;
        y = (L5CursorOnY_ - DrawY_ * 2) * u;
      } else {
        surface.SettingDrawWidth(NormalCursorWidth_);
        u = tw;
        x = (CursorOnX_ - DrawX_) * u;
        y = (CursorOnY_ - DrawY_) * u;
      }
      const int32_t w = DragWidth_ * u, h = DragHeight_ * u;
      // The character cursor runs along the cell edges, while the others are drawn one pixel
      // inside them.
      if (VisibleCharLayer_)
        surface.DrawBox(x, y, x + w, y + h);
      else
        surface.DrawBox(x + 1, y + 1, x + w - 1, y + h - 1);
    } else {
      // The drag rectangle's units are fixed: 8, 16 and 32 pixels.
      int32_t u;
      if (VisibleCharLayer_) {
        u = 8;
        if (DragWidth_ < 2) {
          // The box then ends at -999 + 8 = -991 horizontally at most, left of the surface.
          x = y = -999;  // a one-cell drag shows no rectangle
        } else {
          surface.SettingDrawWidth(1);
          x = (DraggingStartX_ - DrawX_ * 4) * 8;
          y = (DraggingStartY_ - DrawY_ * 4) * 8;
        }
      } else if (VisibleLayer5_) {
        u = 16;
        surface.SettingDrawWidth(1);
        x = (DraggingStartX_ - DrawX_ * 2) * 16;
        y = (DraggingStartY_ - DrawY_ * 2) * 16;
      } else {
        u = 32;
        surface.SettingDrawWidth(NormalCursorWidth_);
        x = (DraggingStartX_ - DrawX_) * 32;
        y = (DraggingStartY_ - DrawY_) * 32;
      }
      surface.DrawBox(x, y, x + u * DragWidth_, y + u * DragHeight_);
    }

    // Which layers the tile under the cursor holds, as marks stacked downwards.
    const clsLayer5* map_layer = host_.MapLayer;
    // The drag size is taken from the host's map layer, while the cursor cell is this view's own.
    // The range tests keep Tile from being asked for a cell off the grid.
    if (map_layer && map_layer->DragWidth() == 1 && map_layer->DragHeight() == 1 && VisibleLayerMark_ &&
        !VisibleLayer5_ && !VisibleCharLayer_ && InterfaceSheet_ && CursorOnX_ >= 0 && CursorOnY_ >= 0 &&
        CursorOnX_ < GridWidth_ && CursorOnY_ < GridHeight_) {
      const TileRecord& t = Tile(CursorOnX_, CursorOnY_);
      // The order has to match the marks in the interface sheet, which sit 8 pixels apart from x =
      // 32: Layer1 at 32, Layer3 at 64.
      const int16_t layers[5] = {t.Layer1, t.Layer2A, t.Layer2B, t.Layer2C, t.Layer3};
      int32_t my = y;
      for (int i = 0; i < 5; ++i) {
        if (layers[i] == 0) continue;
        surface.BLTFast(*InterfaceSheet_, x + 1, my + 2, 8, 8, 32 + 8 * i, 0, true, true, true);
        // Moves down just for layers that are present, so marks leave no gaps: a tile with Layer1
        // and Layer3 shows them at y + 2 and y + 11.
        my += 9;
      }
    }
  }

  if (VisibleSelCursor_ && !VisibleCharLayer_) {
    surface.SettingForeColor(static_cast<uint32_t>(SelectColor_));
    int32_t w = tw * DragWidth_, h = tw * DragHeight_;
    int32_t u;
    if (VisibleLayer5_) {
      surface.SettingDrawWidth(1);
      u = gfx::RoundToPixel(tw / 2.0);
      x = (L5SelectedX_ - DrawX_ * 2) * u;
      y = (L5SelectedY_ - DrawY_ * 2) * u;
      // The size was computed in whole tiles, but here the drag counts half tiles: 3 cells of a 32
      // pixel tile give 96, halved to 48.
      w = gfx::RoundToPixel(w / 2.0);
      h = gfx::RoundToPixel(h / 2.0);
    } else {
      surface.SettingDrawWidth(NormalCursorWidth_);
      u = tw;
      x = (SelectedX_ - DrawX_) * u;
      y = (SelectedY_ - DrawY_) * u;
    }
    // Drawn before the box so that the outline stays visible on top of the preview.
    if (VisibleCursorBlock_ && !CursorBlock_.Empty()) DrawCopiedBlock(x, y);
    // While DragApply_ is set, the outline covers a single cell, whatever the drag size.
    if (DragApply_ != 0)
      surface.DrawBox(x + 1, y + 1, x + u, y + u);
    else
      surface.DrawBox(x, y, x + w, y + h);
  }
}

// x and y are the pixel position of the block's upper left corner on the visible surface.
void clsLayer5::DrawCopiedBlock(int32_t x, int32_t y) {
  clsDirectDraw& surface = GetVisibleSurface();
  const clsDirectDraw& sheet = GetTileImageSurface();
  const int32_t t = TileWidth_;
  const CursorBlock& b = CursorBlock_;
  // The drag size decides the cells drawn; cells the copied arrays do not hold are left
  // out instead of read past their ends.
  for (int32_t r = 0; r < DragHeight_; ++r) {
    for (int32_t c = 0; c < DragWidth_; ++c) {
      const int32_t cx = x + c * t, cy = y + r * t;
      if (b.Layer1.Contains(c, r)) {
        // Tile 0 in Layer1 blanks the cell, so the map beneath does not show through; in the
        // layers above, 0 leaves the cell as it is.
        const int16_t tile = b.Layer1(c, r);
        if (tile == 0)
          surface.BltColorFill(cx, cy, t, t, 0);
        else
          surface.BLTFast(sheet, cx, cy, t, t, GetTileImageX(tile), GetTileImageY(tile), false, true, true);
      }
      // The order is the stacking order: a later layer covers an earlier one.
      for (const TileBlockLayer* layer : {&b.Layer2A, &b.Layer2B, &b.Layer2C, &b.Layer3}) {
        if (!layer->Contains(c, r)) continue;
        const int16_t tile = (*layer)(c, r);
        if (tile != 0)
          surface.BLTFast(sheet, cx, cy, t, t, GetTileImageX(tile), GetTileImageY(tile), true, true, true);
      }
    }
  }
  // A first index of -1 means the block carries no characters.
  if (b.CharImageIndex.empty() || b.CharImageIndex.front() == -1) return;
  // Entry i of both arrays describes one character, so the shorter array sets the limit.
  const size_t n = std::min(b.CharImageIndex.size(), b.CharPos.size());
  for (size_t i = 0; i < n; ++i) {
    const int16_t sheet_index = b.CharImageIndex[i];
    if (sheet_index < 0 || static_cast<size_t>(sheet_index) >= host_.CharImageSurfaces.size()) continue;
    const clsDirectDraw* chars = host_.CharImageSurfaces[static_cast<size_t>(sheet_index)].get();
    if (!chars) continue;
    const CharPosRecord& p = b.CharPos[i];
    // Offsets are in pixels from the block's corner, not in cells, and coming last puts the
    // characters over the block's tiles.
    surface.BLTFast(*chars, x + p.OffsetX, y + p.OffsetY, 64, 64, p.SrcX, p.SrcY, true, true, true);
  }
}

}  // namespace velna
