/*
 * Applies the layer row chosen in cmbCurrentLayer: it sets s.CurrentLayer, shows or hides the
 * road/wall cells and resets which button drags in the map and the palette. The menu commands just
 * set the list's row, so cmbCurrentLayer_Click does the work for both. s.CurrentLayer is then what
 * the brush and the bucket act on.
 */
#include "editor/mapeditor/canvas/edited_layer.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

namespace {

constexpr std::string_view kSeparatorMark = "─";

// Choosing a row by its menu item is choosing it in the list, whose click applies it.
void ChooseRow(EditorContext& ctx, int32_t row) { ctx.Forms.Get<frmMain>().cmbCurrentLayer.ListIndex(row); }

}  // namespace

void cmbCurrentLayer_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  // Restoring the row below sets the list again, whose click re-enters here; the flag makes that
  // call do nothing.
  if (main.RestoringLayerRow) return;
  const int32_t row = main.cmbCurrentLayer.ListIndex();

  if (main.cmbCurrentLayer.Text().starts_with(kSeparatorMark)) {
    main.lblNotice.Caption("레이어가 아닙니다");
    ctx.Beep();
    // Back on the row of the layer in force, which stays applied as it is.
    main.RestoringLayerRow = true;
    SelectLayerInCombo(ctx, s.CurrentLayer, nullptr, false);
    main.RestoringLayerRow = false;
    return;
  }

  clsLayer5& map = s.MapLayer();
  clsLayer5& chips = s.MapChipLayer();
  // Settings for the chip layers; the road/wall rows override them in the switch.
  map.VisibleLayer5(false);
  map.DragWidth(1);
  map.DragHeight(1);
  chips.DragAllow(0);
  map.DragAllow(s.CurrentTool == 1 ? 0 : 1);

  switch (row) {
    case 0: case 2: case 3: case 4: case 6:
      main.tvTempletes.Enabled(true);
      // Row 0 is layer 0, rows 2 to 4 are layers 1 to 3, and row 6 is layer 4.
      s.CurrentLayer = row == 0 ? 0 : row == 6 ? 4 : static_cast<uint8_t>(row - 1);
      if (row >= 2 && row <= 4) s.LastObjectMode = static_cast<uint8_t>(row - 2);
      break;
    case 8: case 9:
      s.CurrentLayer = row == 8 ? 5 : 6;
      s.LastRoadWallMode = row == 8 ? 0 : 1;
      map.VisibleLayer5(true);
      chips.DragAllow(255);
      chips.DragWidth(1);
      chips.DragHeight(1);
      // The brush gets no drag on road/wall cells; the area tool keeps the left-button drag set
      // above.
      if (s.CurrentTool == 0) map.DragAllow(255);
      if (main.TabStrip.SelectedIndex() == 2) main.tvTempletes.Enabled(false);
      break;
    default:
      break;
  }

  if (s.MapOpenAtActivate && main.TabStrip.SelectedIndex() == 3) ctx.Calls.tvNPC_NodeClick(ctx);
  if (main.Visible()) {
    chips.Refresh(false);
    map.Refresh(false);
  }
  // Takes the keyboard focus off the list, so arrow keys no longer change its row.
  main.picMapChips->setFocus();
}

// The row numbers here must match the cases of cmbCurrentLayer_Click, which has none for rows 1, 5
// and 7.
void mnuLayer1_Click(EditorContext& ctx) { ChooseRow(ctx, 0); }
void mnuLayer2Flat_Click(EditorContext& ctx) { ChooseRow(ctx, 2); }
void mnuLayer2a_Click(EditorContext& ctx) { ChooseRow(ctx, 3); }
void mnuLayer2b_Click(EditorContext& ctx) { ChooseRow(ctx, 4); }
void mnuLayer3_Click(EditorContext& ctx) { ChooseRow(ctx, 6); }
void mnuLayer5_Click(EditorContext& ctx) { ChooseRow(ctx, 8); }
void mnuLayer5_2_Click(EditorContext& ctx) { ChooseRow(ctx, 9); }

}  // namespace velna::editor
