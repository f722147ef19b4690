/*
 * Prepares and opens the attribute dialogue of the palette's selected chip, and switches the grids
 * of the palette and the map view. The dialogue's texts are built from the per-chip tables in the
 * editor state, which are indexed by chip number from 1. After the dialogue returns, the table is
 * read again and the edited layer follows the chip's primary layer.
 */
#include "editor/mapeditor/canvas/map_chip_commands.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

namespace {

// Trailing spaces and NULs are both stripped, in any mixture. A name made only of them becomes
// empty, which gives the dialogue its caption for an unnamed chip.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// A table entry of chip n, or the empty value for a chip the tables do not hold.
template <class T>
T Entry(const std::vector<T>& table, int32_t n, int32_t count) {
  // Both the count and the table's real size are checked, because a table may be shorter than the
  // count says. Index 0 is refused, as chips start at 1.
  if (n < 1 || n > count || static_cast<size_t>(n) >= table.size()) return T{};
  return table[static_cast<size_t>(n)];
}

void SwitchGrid(EditorContext& ctx, clsLayer5& view, const MenuItem& item) {
  ctx.Hourglass(true);
  // The item's mark is read but not changed here; mnuView_Click sets it from the view's grid when
  // the menu opens.
  view.VisibleGrid(!item.Checked());
  view.Refresh();
  ctx.Hourglass(false);
}

}  // namespace

int32_t ShownPartner(int32_t Stored, int32_t Chip, int32_t TilesNumber) {
  // Chips are numbered 1 .. TilesNumber, so the last chip is a partner too.
  if (Stored <= 0) return Chip;
  // With 100 tiles, a stored 130 shows as 100 and a stored 100 stays 100, while 0 for chip 7 shows
  // 7.
  return Stored > TilesNumber ? TilesNumber : Stored;
}

ChipAttributeForm PrepareChipAttributeForm(EditorContext& ctx) {
  EditorState& s = ctx.State;
  clsLayer5& palette = s.MapChipLayer();
  const int32_t n = palette.SelectedIndex(false, -1, -1);
  ChipAttributeForm f;
  f.Name = TrimRight(Entry(s.MapChipNames, n, s.MapChipCount));
  f.Caption = "맵 칩 속성 - [" + (f.Name.empty() ? std::string("미설정 맵칩") : f.Name) + "]";
  const int32_t tiles = palette.TilesNumber();
  f.EachX = std::to_string(ShownPartner(Entry(s.MapChipEachX, n, s.MapChipCount), n, tiles));
  f.EachY = std::to_string(ShownPartner(Entry(s.MapChipEachY, n, s.MapChipCount), n, tiles));
  const uint8_t primary = s.MapChipPrimaryLayer.empty() ? 255 : Entry(s.MapChipPrimaryLayer, n, s.MapChipCount);
  // Entry returns 0 for a chip outside the table, and 0 is a real layer, so such a chip is turned
  // into 255 before the row is looked up.
  f.PrimaryRow = LayerComboRow(n >= 1 && n <= s.MapChipCount ? primary : uint8_t{255}, true);
  f.Info = "인덱스 [" + std::to_string(n) + "] X : " + std::to_string(palette.SelectedX()) +
           " Y : " + std::to_string(palette.SelectedY());
  f.Tag = std::to_string(n);
  return f;
}

void mnuMapChipAttribute_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  ctx.Calls.ShowTileimageAttribute(ctx, PrepareChipAttributeForm(ctx));
  // Read after the dialogue closed: it may have changed the primary layer.
  const int32_t n = s.MapChipLayer().SelectedIndex(false, -1, -1);
  // The selection and the table are checked again, since the chip may lie outside the table even
  // though the dialogue could be shown for it.
  if (n < 1 || n > s.MapChipCount || static_cast<size_t>(n) >= s.MapChipPrimaryLayer.size()) return;
  const uint8_t primary = s.MapChipPrimaryLayer[static_cast<size_t>(n)];
  if (primary == 255) return;
  SelectLayerInCombo(ctx, primary, nullptr, false);
}

void mnuMapChipGrid_Click(EditorContext& ctx) {
  SwitchGrid(ctx, ctx.State.MapChipLayer(), *ctx.Forms.Get<frmMain>().mnuMapChipGrid);
}

void mnuMapEditGrid_Click(EditorContext& ctx) {
  SwitchGrid(ctx, ctx.State.MapLayer(), *ctx.Forms.Get<frmMain>().mnuMapEditGrid);
}

}  // namespace velna::editor
