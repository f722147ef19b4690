/*
 * Writes chips, zeros or road/wall values into the rectangle just dragged, depending on the
 * modifier key, the view and the palette selection. Refusals come first, so that a fill which
 * would write nothing leaves no undo step. The writing itself runs between two RecordUndo calls on
 * the same rectangle, one before and one after. On the road/wall view, coordinates and limits
 * count half-tile cells, elsewhere tiles.
 */
#include "editor/mapeditor/areas/area_fill.h"

#include <algorithm>
#include <cstdlib>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/ui/picture_box.h"
#include "editor/mapeditor/canvas/map_palette.h"

namespace velna::editor {

namespace {

// A chip into a layer code 0 .. 4 (anything else writes nothing), without a navigator update.
void WriteChip(clsLayer5& map, uint8_t code, int32_t x, int32_t y, int16_t chip) {
  // Codes 1 to 3 are the three parts of layer 2, numbered 0 to 2 there, hence the code - 1.
  switch (code) {
    case 0: map.SetLayer1(x, y, chip, true); break;
    case 1: case 2: case 3: map.SetLayer2(x, y, chip, static_cast<uint8_t>(code - 1), true, false); break;
    case 4: map.SetLayer3(x, y, chip, true); break;
    default: break;
  }
}

}  // namespace

void FillArea(EditorContext& ctx, int16_t Shift) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  clsLayer5& chips = s.MapChipLayer();
  const bool road = map.VisibleLayer5();
  const uint8_t layer = s.CurrentLayer;
  // Alt clears whole tiles, which the road/wall view does not edit.
  if (road && Shift == ui::kAltKey) {
    main.lblNotice.Caption("길/벽 모드에서는 안됩니다");
    ctx.Beep();
    return;
  }
  const int32_t sx = map.OriginalDraggingStartX(), sy = map.OriginalDraggingStartY();
  const int32_t w = map.DragWidth(), h = map.DragHeight();
  // On the road/wall view the corner is worked back from the cell under the cursor, which is taken
  // as the rectangle's last: cursor at 9 and width 4 give 6 to 9.
  const int32_t left = road ? map.L5CursorOnX() - w + 1 : sx;
  const int32_t top = road ? map.L5CursorOnY() - h + 1 : sy;
  const int32_t grid_w = map.WidthNumber() * (road ? 2 : 1);
  const int32_t grid_h = map.HeightNumber() * (road ? 2 : 1);
  // At least 1, because block_chip divides by these sizes.
  const int32_t pw = std::max(chips.DragWidth(), int16_t{1}), ph = std::max(chips.DragHeight(), int16_t{1});
  const bool block = pw >= 2 || ph >= 2;
  // Repeats the palette block over the rectangle: with a block 3 wide, column 4 takes the block's
  // column 1.
  const auto block_chip = [&](int32_t i, int32_t j) {
    return static_cast<int16_t>(chips.SelectedIndex(false, chips.SelectedX() + i % pw, chips.SelectedY() + j % ph));
  };

  if (Shift != ui::kCtrlKey && Shift != ui::kAltKey && !road && block) {
    // A block whose chips have no layer (no mapchips.inf) writes nothing: that is no fill.
    bool writes = false;
    // Stops at the first cell that is on the map and whose chip has a layer from 0 to 4, the codes
    // WriteChip accepts. One such cell is enough to go on.
    for (int32_t j = 0; j < h && !writes; ++j)
      for (int32_t i = 0; i < w && !writes; ++i)
        writes = left + i >= 0 && top + j >= 0 && left + i < grid_w && top + j < grid_h &&
                 ChipPrimaryLayer(s, block_chip(i, j)) <= 4;
    if (!writes) {
      main.lblNotice.Caption("맵칩에 기본 레이어가 없습니다");
      ctx.Beep();
      map.NextStopDragging(true);
      return;
    }
  }
  // Must come before the first write, as it records the rectangle's state ahead of the fill; the
  // call with true after the loop closes the pair.
  RecordUndo(ctx, 4, sx, sy, false);
  const int16_t single = static_cast<int16_t>(chips.SelectedIndex(false, -1, -1));
  // Used on the road/wall view: layer 5 gives 1 and layer 6 gives 2.
  const auto road_value = static_cast<uint8_t>(std::abs(4 - layer));
  const char* notice = Shift == ui::kCtrlKey  ? "영역을 지웠습니다"
                       : Shift == ui::kAltKey ? "영역 안을 전부 지웠습니다"
                                       : "영역을 채웠습니다";

  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      const int32_t x = left + i, y = top + j;
      // The rectangle is the view's; only its cells on the map are written.
      if (x < 0 || y < 0 || x >= grid_w || y >= grid_h) continue;
      if (Shift == ui::kCtrlKey) {
        if (layer == 5 || layer == 6)
          map.SetLayer5(x, y, 0);
        else
          WriteChip(map, layer, x, y, 0);
      } else if (Shift == ui::kAltKey) {
        // Empties all five tile layers whatever the current layer is; road/wall cells are left
        // alone.
        map.SetLayer1(x, y, 0, true);
        for (uint8_t b = 0; b < 3; ++b) map.SetLayer2(x, y, 0, b, true, false);
        map.SetLayer3(x, y, 0, true);
      } else if (road) {
        // The border is that of the dragged rectangle, not of its part on the map, so a side lying
        // off the map is simply not drawn. A 5 × 4 rectangle gets 14 cells and keeps its inner 6;
        // one only two cells wide is all border.
        const bool border = i == 0 || i == w - 1 || j == 0 || j == h - 1;
        if (Shift == ui::kShiftKey || border) map.SetLayer5(x, y, road_value);
      } else if (!block) {
        // A single chip goes to the current layer, unlike a block, whose chips choose their own.
        WriteChip(map, layer, x, y, single);
      } else {
        // The block tiled from the corner, each chip into its own primary layer.
        const int16_t chip = block_chip(i, j);
        WriteChip(map, ChipPrimaryLayer(s, chip), x, y, chip);
      }
    }
  }
  main.lblNotice.Caption(notice);
  // The chip writes skip the navigator, so it is redrawn once here for the whole fill.
  RedrawNavigator(ctx);
  map.NextStopDragging(true);
  RecordUndo(ctx, 4, sx, sy, true);
  MarkChanged(ctx);
}

}  // namespace velna::editor
