/*
 * Applies the palette's chip to the map under the cursor and picks a chip back from the map into
 * the palette. StampMapChip hands the press to Brush or Bucket by s.CurrentTool; both bracket
 * their change with RecordUndo calls, false before it and true after it. PickMapChip goes the
 * other way, moving the palette's selection and, through SelectLayerInCombo, the edited layer.
 * s.PickCycle outlives a press, so repeated picks walk through the layers of a tile.
 */
#include "editor/mapeditor/canvas/brush_tools.h"

#include <cstdlib>

#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {


// Layers 5 and 6 use the road/wall cursor, the others the tile cursor. Shift picks the undo kind:
// 1 to stamp, 2 for Ctrl, 3 to clear the tile. For Ctrl value stays 0, which is what erases a tile
// layer in the switch below.
void Brush(EditorContext& ctx, int16_t Shift) {
  EditorState& s = ctx.State;
  clsLayer5& map = s.MapLayer();
  const uint8_t layer = s.CurrentLayer;
  const bool road = layer == 5 || layer == 6;
  const int32_t cx = road ? map.L5CursorOnX() : map.CursorOnX();
  const int32_t cy = road ? map.L5CursorOnY() : map.CursorOnY();
  const int32_t tx = map.CursorOnX(), ty = map.CursorOnY();
  uint8_t kind = 1;
  int32_t rx = cx, ry = cy;
  int16_t value = 0;
  switch (Shift) {
    case ui::kCtrlKey: kind = 2; break;
    // Alt clears a tile even on a road/wall layer, so the record takes tile coordinates too.
    case ui::kAltKey:
      kind = 3;
      rx = tx;
      ry = ty;
      break;
    case 0: value = static_cast<int16_t>(s.MapChipLayer().SelectedIndex(false, -1, -1)); break;
    default:
      // Any other mask keeps the map as it is.
      RecordUndo(ctx, 1, cx, cy, false);
      ctx.Forms.Get<frmMain>().lblNotice.Caption("찍기...");
      return;
  }
  RecordUndo(ctx, kind, rx, ry, false);
  if (Shift == ui::kAltKey) {
    // The whole tile; its road/wall cells and location tags stay.
    map.SetLayer1(tx, ty, 0);
    for (uint8_t b = 0; b < 3; ++b) map.SetLayer2(tx, ty, 0, b);
    map.SetLayer3(tx, ty, 0);
  } else {
    // Layers 1, 2 and 3 are sub-layers 0, 1 and 2 of layer 2; layers 5 and 6 write 1 and 2 to the
    // road/wall cell.
    switch (layer) {
      case 0: map.SetLayer1(tx, ty, value); break;
      case 1: case 2: case 3: map.SetLayer2(tx, ty, value, static_cast<uint8_t>(layer - 1)); break;
      case 4: map.SetLayer3(tx, ty, value); break;
      // Ctrl does not erase road/wall cells: the canvas's right button does.
      case 5: case 6: map.SetLayer5(cx, cy, static_cast<uint8_t>(std::abs(4 - layer))); break;
      default: break;
    }
  }
  s.UndoToggled = false;
  RecordUndo(ctx, kind, rx, ry, true);
  MarkChanged(ctx);
  ctx.Forms.Get<frmMain>().lblNotice.Caption("찍기...");
}

void Bucket(EditorContext& ctx, int16_t Shift) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  if (map.VisibleLayer5()) {
    main.lblNotice.Caption("길/벽 모드에서는 안됩니다");
    ctx.Beep();
    return;
  }
  const int32_t value = Shift == ui::kCtrlKey ? 0 : s.MapChipLayer().SelectedIndex(false, -1, -1);
  const int32_t x = map.CursorOnX(), y = map.CursorOnY();
  bool refused = false;
  bool filled = false;
  auto refuse = [&](const char* why) {
    main.lblNotice.Caption(why);
    ctx.Beep();
    refused = true;
  };
  switch (s.CurrentLayer) {
    case 1: case 2: case 3:
      refuse("개체 레이어는 못합니다");
      break;
    case 0: case 4: {
      const bool ceiling = s.CurrentLayer == 4;
      const int32_t old = ceiling ? map.GetLayer3(x, y) : map.GetLayer1(x, y);
      if (value == old) {
        refuse("대상과 원본이 같습니다");
        break;
      }
      ctx.Hourglass(true);
      RecordUndo(ctx, 5, 0, 0, false);
      // The engine also refuses a chip that it would store as the old value (past the sheet).
      if (!map.FloodBucket(ceiling ? 4 : 0, x, y, value, old, false)) {
        refuse("대상과 원본이 같습니다");
        break;
      }
      filled = true;
      RedrawNavigator(ctx);
      break;
    }
    default:
      break;
  }
  // A refusal takes no after-record: right after an undo it would replace the pending redo.
  if (!refused) RecordUndo(ctx, 5, 0, 0, true);
  // Also reached when FloodBucket refuses, which leaves the hourglass on.
  ctx.Hourglass(false);
  if (!refused) main.lblNotice.Caption("홍수 양동이를 사용했습니다");
  // filled is set after the engine has changed cells, so a refused fill does not mark the map as
  // changed.
  if (filled) MarkChanged(ctx);
  // Goes back to the brush after one use, refused or not; the road/wall refusal above returns
  // earlier and keeps the bucket.
  if (ToolbarButton* b = main.MapChipToolbar.Button("tbrBrush")) MapChipToolbar_ButtonClick(ctx, *b);
}

int16_t ChipOfCycle(const clsLayer5& map, int32_t cycle, int32_t x, int32_t y) {
  switch (cycle) {
    case 1: return map.GetLayer1(x, y);
    // Layer 2 values can carry a sign that is not part of the chip number: -12 reads as chip 12.
    case 2: return static_cast<int16_t>(std::abs(map.GetLayer2A(x, y)));
    case 3: return static_cast<int16_t>(std::abs(map.GetLayer2B(x, y)));
    case 4: return static_cast<int16_t>(std::abs(map.GetLayer2C(x, y)));
    default: return map.GetLayer3(x, y);
  }
}

}  // namespace

void StampMapChip(EditorContext& ctx, int16_t Shift) {
  switch (ctx.State.CurrentTool) {
    case 0: Brush(ctx, Shift); break;
    case 2: Bucket(ctx, Shift); break;
    default: break;  // the area fill works on the release
  }
}

void PickMapChip(EditorContext& ctx, int16_t Shift) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const int32_t x = map.CursorOnX(), y = map.CursorOnY();
  if (x < 0 || y < 0 || x >= map.WidthNumber() || y >= map.HeightNumber()) return;
  // A tile with nothing on it must leave here, or the loop below would find no chip and not end.
  if (map.GetLayer1(x, y) == 0 && map.GetLayer2A(x, y) == 0 && map.GetLayer2B(x, y) == 0 &&
      map.GetLayer2C(x, y) == 0 && map.GetLayer3(x, y) == 0)
    return;
  if (map.VisibleLayer5() || main.mnuLocationMode->Checked()) return;
  // The next non-empty layer in the order floor, 2A, 2B, 2C, ceiling, floor, ...
  int16_t chip = 0;
  // PickCycle 5 steps to 6 and wraps to 1. On a tile with floor 12 and ceiling 40, a pick at cycle
  // 1 passes three empty layers and takes 40; the next wraps and takes 12.
  while (chip == 0) {
    if (++s.PickCycle >= 6) s.PickCycle = 1;
    chip = ChipOfCycle(map, s.PickCycle, x, y);
  }
  clsLayer5& chips = s.MapChipLayer();
  const int32_t w = std::max<int32_t>(chips.WidthNumber(), 1);
  // Chips count from 1: in a palette 8 wide, chip 10 is column 9 % 8 = 1, row 9 / 8 = 1. Keeping w
  // at 1 or more prevents a division by zero.
  const int32_t column = (chip - 1) % w, row = (chip - 1) / w;
  chips.DragWidth(1);
  chips.DragHeight(1);
  chips.SelectedX(static_cast<int16_t>(column));
  chips.SelectedY(static_cast<int16_t>(row));
  chips.SetCenterTo(column * 32, row * 32, 32, 32);
  if (main.vsMapChips) main.vsMapChips->Value(chips.GetPrintY());
  if (s.MapChipCount >= chips.SelectedIndex(false, -1, -1) && Shift != 1 &&
      static_cast<size_t>(chip) < s.MapChipPrimaryLayer.size())
    SelectLayerInCombo(ctx, s.MapChipPrimaryLayer[static_cast<size_t>(chip)], nullptr, false);
  chips.Refresh(false);
}

}  // namespace velna::editor
