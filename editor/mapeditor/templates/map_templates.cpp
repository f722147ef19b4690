/*
 * Makes a template from a dragged map region, stamps the current template onto the map and builds
 * the texts of the template panel. MakeMapTemplete fills CurrentTemplete from the map layer's drag
 * box and cursor; DrawTemplete writes that record back at the cursor, between two RecordUndo
 * calls. Both treat layer 5 as a grid of twice the width and height, so its coordinates are cell
 * coordinates doubled.
 */
#include "editor/mapeditor/templates/map_templates.h"

#include <cstdio>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/templates/templete_record.h"
#include "platform/sys/local_time.h"

namespace velna::editor {

namespace {

std::string TwoDigits(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
  return buf;
}

}  // namespace

std::string TempleteDateText(const sys::LocalDateTime& t) {
  char year[16];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(t.Year));
  // Hours 0 and 12 both read as 12 and differ only in the half of the day: 0 gives "오전 12시", 12
  // gives "오후 12시" and 13 gives "오후 01시".
  const int32_t hour12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
  return std::string(year) + "년 " + TwoDigits(t.Month) + "월 " + TwoDigits(t.Day) + "일 " +
         (t.Hour < 12 ? "오전" : "오후") + " " + TwoDigits(hour12) + "시 " + TwoDigits(t.Minute) + "분 " +
         TwoDigits(t.Second) + "초";
}

std::string TempleteInfoText(const std::string& Author, const std::string& Name) {
  const std::string author = Author.empty() ? std::string("만든 사람 :  --") : "만든 사람 : " + Author;
  const std::string name = Name.empty()
                               ? std::string("벨르나 홈페이지 : http://velna.example.org 또는 http://www.example.org")
                               : "『" + Name + "』";
  return author + "    " + name;
}

void MakeMapTemplete(EditorContext& ctx) {
  EditorState& s = ctx.State;
  clsLayer5& map = s.MapLayer();
  TempleteRecord& t = s.CurrentTemplete;
  t.Kind = std::string(kMapTempleteKind);
  t.Description = "(!)타일에서드래깅한템플릿(!)";
  t.Author = "Velna";
  t.LastModified = TempleteDateText(ctx.Services.LocalTime->Now());
  // A negative drag size counts as 0. The result is a template without cells, which AddTemplete
  // and mnuTempleteAttr_Click refuse.
  const int32_t W = std::max<int32_t>(map.DragWidth(), 0), H = std::max<int32_t>(map.DragHeight(), 0);
  t.Width = W;
  t.Height = H;
  for (auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3}) g->Dim(W, H);
  t.Layer5.Dim(2 * W, 2 * H);
  // Goes back from the bottom-right cell to the top-left one: with the cursor on column 10 and a
  // width of 3, X0 is 8 and columns 8 to 10 are taken.
  const int32_t X0 = map.CursorOnX() - (W - 1), Y0 = map.CursorOnY() - (H - 1);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const int32_t mx = X0 + x, my = Y0 + y;
      // The block can reach past the map's edge, where X0 may be negative. Such cells are not read
      // from the map and keep what Dim left in them.
      if (mx < 0 || my < 0 || mx >= map.WidthNumber() || my >= map.HeightNumber()) continue;
      t.Layer1.Set(x, y, map.GetLayer1(mx, my));
      t.Layer2A.Set(x, y, map.GetLayer2A(mx, my));
      t.Layer2B.Set(x, y, map.GetLayer2B(mx, my));
      t.Layer2C.Set(x, y, map.GetLayer2C(mx, my));
      t.Layer3.Set(x, y, map.GetLayer3(mx, my));
    }
  for (int32_t y = 0; y < 2 * H; ++y)
    for (int32_t x = 0; x < 2 * W; ++x) {
      // Map column 8 covers layer 5 columns 16 and 17, hence the doubled origin.
      const int32_t hx = 2 * X0 + x, hy = 2 * Y0 + y;
      if (hx < 0 || hy < 0 || hx >= 2 * map.WidthNumber() || hy >= 2 * map.HeightNumber()) continue;
      t.Layer5.Set(x, y, map.GetLayer5(hx, hy));
    }
}

void DrawTemplete(EditorContext& ctx, int16_t Shift) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const TempleteRecord& t = s.CurrentTemplete;
  if (map.VisibleLayer5()) {
    m.lblNotice.Caption("길/벽 모드에서 사용 못합니다");
    ctx.Beep();
    return;
  }
  const int32_t X = map.CursorOnX(), Y = map.CursorOnY();
  // The template's own size decides what is written; the cursor block only follows it.
  const int32_t W = t.Layer1.Width(), H = t.Layer1.Height();
  // The five grids are read with the same x and y below, so they must agree in size before any
  // cell is written.
  const bool sized = W > 0 && H > 0 && t.Layer2A.Width() == W && t.Layer2A.Height() == H && t.Layer2B.Width() == W &&
                     t.Layer2B.Height() == H && t.Layer2C.Width() == W && t.Layer2C.Height() == H &&
                     t.Layer3.Width() == W && t.Layer3.Height() == H;
  // All or nothing: on a map 10 wide, a template 3 wide fits at column 7 (7 + 3 = 10) but is
  // refused at 8.
  if (!sized || X < 0 || Y < 0 || X + W > map.WidthNumber() || Y + H > map.HeightNumber()) {
    m.lblNotice.Caption("화면 밖으로 벗어납니다");
    ctx.Beep();
    return;
  }
  m.lblNotice.Caption("템플릿을 찍었습니다");
  // The undo records take the view's drag box: it is the template's.
  map.DragWidth(static_cast<int16_t>(W));
  map.DragHeight(static_cast<int16_t>(H));
  // Opens the undo step before the first write; the call with true after the last write closes it.
  // Cell writes belong between the two.
  RecordUndo(ctx, 4, X, Y, false);

  const bool shift = Shift == 1;
  // For kinds other than the two below, zero cells leave the map alone whatever Shift says, and
  // layer 5 is written. Map templates overwrite with zeros unless Shift is held; chip templates do
  // the reverse and leave layer 5 out.
  bool skip_empty = true;
  bool layer5 = true;
  if (t.Kind == kMapTempleteKind) {
    skip_empty = shift;
  } else if (t.Kind == kChipTempleteKind) {
    skip_empty = !shift;
    layer5 = false;
  }
  const auto value = [](int32_t v) { return static_cast<int16_t>(v); };
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const int32_t mx = X + x, my = Y + y;
      // Emptiness is judged layer by layer: with skip_empty set, a cell holding 0 in layer 1 and
      // 37 in layer 3 still writes the 37.
      if (!(skip_empty && t.Layer1.Get(x, y) == 0)) map.SetLayer1(mx, my, value(t.Layer1.Get(x, y)), true);
      const AreaGrid<int32_t>* twos[3] = {&t.Layer2A, &t.Layer2B, &t.Layer2C};
      for (uint8_t b = 0; b < 3; ++b)
        if (!(skip_empty && twos[b]->Get(x, y) == 0)) map.SetLayer2(mx, my, value(twos[b]->Get(x, y)), b, true, true);
      // Runs once for each cell after its three sub-layers, even when skip_empty held all three
      // writes back.
      ctx.Calls.OnLayerCellChanged(ctx, 2, static_cast<int16_t>(mx), static_cast<int16_t>(my), false, 0);
      if (!(skip_empty && t.Layer3.Get(x, y) == 0)) map.SetLayer3(mx, my, value(t.Layer3.Get(x, y)), true);
    }
  // A layer 5 of another size is left out without refusing the stamp, since the size check above
  // does not cover it.
  if (layer5 && t.Layer5.Width() == 2 * W && t.Layer5.Height() == 2 * H) {
    for (int32_t y = 0; y < 2 * H; ++y)
      for (int32_t x = 0; x < 2 * W; ++x) {
        const uint8_t v = t.Layer5.Get(x, y);
        if (skip_empty && v == 0) continue;
        map.SetLayer5(2 * X + x, 2 * Y + y, v);
      }
  }
  s.UndoToggled = false;
  RecordUndo(ctx, 4, X, Y, true);
  MarkChanged(ctx);
  ctx.Calls.RedrawNavigator(ctx);
  map.Refresh();
}

void ShowTempleteInfo(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  // The description is passed as the Name argument, so it is the text shown in 『』; the node's own
  // text goes to lblTempleteName.
  m.lblDesc.Caption(TempleteInfoText(s.CurrentTemplete.Author, s.CurrentTemplete.Description));
  m.FitTempleteLine();
  const int32_t node = m.tvTempletes.SelectedIndex();
  // Nodes count from 1, so index 0 (nothing selected) or one past the count clears the label.
  m.lblTempleteName.Caption(node > 0 && node <= m.tvTempletes.Count() ? m.tvTempletes.Nodes(node).Text : std::string());
}

}  // namespace velna::editor
