/*
 * Handles the chip palette: a dragged block becomes the current template, a single chip selects
 * its layer, and the View menu's marks follow the state. The release handler decides between chip
 * and block, and leaves its result in CurrentTemplete.Kind and in the map view's drag size. The
 * click handler reads Kind and does nothing while a template is current. Both find a chip's layer
 * through ChipPrimaryLayer, which also covers chips outside the table.
 */
#include "editor/mapeditor/canvas/map_palette.h"

#include <memory>

#include "editor/mapeditor/templates/map_templates.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/sys/local_time.h"

namespace velna::editor {

namespace {


void MakePaletteTemplete(EditorContext& ctx, int32_t W, int32_t H) {
  EditorState& s = ctx.State;
  clsLayer5& palette = s.MapChipLayer();
  TempleteRecord& t = s.CurrentTemplete;
  t.Kind = std::string(kChipTempleteKind);
  t.Description = "(!)맵칩에서드래깅한템플릿(!)";
  t.Author = "Velna";
  t.LastModified = TempleteDateText(ctx.Services.LocalTime->Now());
  t.Width = W;
  t.Height = H;
  // The grids must be sized before Set is called on them. Layer5 gets two cells per chip in each
  // direction, and no chip is written to it here.
  for (AreaGrid<int32_t>* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3}) g->Dim(W, H);
  t.Layer5.Dim(2 * W, 2 * H);
  AreaGrid<int32_t>* layers[] = {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3};
  for (int32_t j = 0; j < H; ++j) {
    for (int32_t i = 0; i < W; ++i) {
      // Chips are numbered row by row from 1. In a palette 8 chips wide with the selection at
      // column 2, row 1, the cell i = 1, j = 0 is 8 * 1 + 3 + 1 = 12.
      const int32_t chip = palette.WidthNumber() * (palette.SelectedY() + j) + (palette.SelectedX() + i) + 1;
      // A chip without a registered layer (none, or beyond the tables) goes to the edited one.
      uint8_t layer = ChipPrimaryLayer(s, chip);
      if (layer == kNoChipLayer) layer = s.CurrentLayer;
      // Only layers 0 to 4 have a grid in the array. A chip that resolves to a higher layer is
      // left out of the template, and the check also keeps the index in bounds.
      if (layer <= 4) layers[layer]->Set(i, j, chip);
    }
  }
}

}  // namespace

// The count and the table's size are both tested, so an empty table gives kNoChipLayer for every
// chip.
uint8_t ChipPrimaryLayer(const EditorState& s, int32_t chip) {
  if (chip < 1 || chip > s.MapChipCount || static_cast<size_t>(chip) >= s.MapChipPrimaryLayer.size()) return kNoChipLayer;
  return s.MapChipPrimaryLayer[static_cast<size_t>(chip)];
}

void picMapChips_MouseUp(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& palette = s.MapChipLayer();
  clsLayer5& map = s.MapLayer();
  const int32_t W = palette.DragWidth(), H = palette.DragHeight();
  if (W <= 1 && H <= 1) {
    // The empty Kind is also what lets picMapChips_Click switch the layer for this chip.
    s.CurrentTemplete.Kind.clear();
    map.DragWidth(1);
    map.DragHeight(1);
    map.Refresh();
    EnableTempleteCommands(m, false);
    return;
  }
  const ToolbarButton* brush = m.MapChipToolbar.Button("tbrBrush");
  // Without the brush pressed, a block still enables the template commands, but neither the
  // current template nor the map's drag size changes.
  if (brush && brush->Value() == 1) {
    MakePaletteTemplete(ctx, W, H);
    map.DragWidth(static_cast<int16_t>(W));
    map.DragHeight(static_cast<int16_t>(H));
    map.Refresh();
  }
  EnableTempleteCommands(m, true);
}

void picMapChips_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  const int32_t chip = s.MapChipLayer().SelectedIndex(false, -1, -1);
  // The upper bound is checked here; a number below 1 is caught by ChipPrimaryLayer, which then
  // leaves the edited layer alone.
  if (!s.CurrentTemplete.Kind.empty() || chip > s.MapChipCount) return;
  // The layer 5 view is switched off even for a chip without a layer of its own, because picking a
  // chip means drawing tiles again.
  s.MapLayer().VisibleLayer5(false);
  const uint8_t layer = ChipPrimaryLayer(s, chip);
  if (layer != kNoChipLayer) SelectLayerInCombo(ctx, layer, &ctx.Forms.Get<frmMain>().cmbCurrentLayer, false);
}

void picMapChips_Paint(EditorContext& ctx) {
  EditorState& s = ctx.State;
  clsDirectDraw& primary = s.PrimarySurface();
  if (primary.IsLost()) {
    primary.Restore();
    for (clsLayer5* view : {&s.MapChipLayer(), &s.MapLayer()}) view->GetTileImageSurface().Restore();
    // Nothing is drawn in the paint that restores the surfaces.
    return;
  }
  if (s.HasView(&s.MapChipLayer())) s.MapChipLayer().Refresh();
}

void mnuView_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  m.mnuMapChipGrid->Checked(s.MapChipLayer().VisibleGrid());
  m.mnuMapEditGrid->Checked(s.MapLayer().VisibleGrid());
  MenuItem* tabs[] = {m.mnuMapDesign, m.mnuTemplete, m.mnuNPCArrange};
  const int32_t tab = m.TabStrip.SelectedIndex();
  // Tabs count from 1 and the array from 0, so entry 0 is marked for tab 1.
  for (int32_t i = 0; i < 3; ++i) tabs[i]->Checked(tab == i + 1);
  MenuItem* layers[] = {m.mnuLayer1, m.mnuLayer2Flat, m.mnuLayer2a, m.mnuLayer2b,
                        m.mnuLayer3, m.mnuLayer5,     m.mnuLayer5_2};
  // The array must stay in the order of the CurrentLayer values 0 to 6, because its index is
  // compared with them directly.
  for (uint8_t i = 0; i < 7; ++i) layers[i]->Checked(s.CurrentLayer == i);
}

namespace {

// The palette box's release, heard after the palette view's own handling.
class PaletteSink final : public ui::PictureBoxEvents {
 public:
  explicit PaletteSink(EditorContext& ctx) : ctx_(ctx) {}
  void MouseUp(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/) override { picMapChips_MouseUp(ctx_); }

 private:
  EditorContext& ctx_;
};

}  // namespace

void BindMapPalette(EditorContext& ctx, frmMain& main) {
  qt::QtPictureBox* box = main.picMapChips;
  // The box receives only the raw pointer, so the window's shared pointer is what keeps the sink
  // alive while the box can call it.
  main.PaletteSink = std::make_shared<PaletteSink>(ctx);
  box->AddSink(main.PaletteSink.get());
  box->Click = [&ctx] { picMapChips_Click(ctx); };
  box->Paint = [&ctx] { picMapChips_Paint(ctx); };
}

}  // namespace velna::editor
