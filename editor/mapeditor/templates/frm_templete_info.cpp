/*
 * Previews a change to the current template, a signed renumbering of its chips or a mirroring, and
 * takes it over on OK. mnuTempleteAttr_Click sizes the shared template view and then shows the
 * form; activation resets the controls and calls ApplyTempleteChange, as the controls' own events
 * do later. That method derives WorkingTemplete afresh from CurrentTemplete and copies it into the
 * view. The view must have its size before the form is shown, because the copy is skipped when the
 * sizes differ.
 */
#include "editor/mapeditor/templates/frm_templete_info.h"

#include <QGroupBox>
#include <QLabel>

#include "editor/database/dialog_parts.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

namespace {

// Template cells are wider than the view's 16-bit ones, so they are clamped instead of wrapping:
// 40000 becomes 32767 and -5 becomes 0.
int16_t Chip(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, 0, 32767)); }

// Writes a template's cells into the preview view without redrawing.
void ShowInView(clsLayer5& view, const TempleteRecord& t) {
  for (int32_t y = 0; y < t.Layer1.Height(); ++y)
    for (int32_t x = 0; x < t.Layer1.Width(); ++x) {
      view.SetLayer1(x, y, Chip(t.Layer1.Get(x, y)), true);
      view.SetLayer2(x, y, Chip(t.Layer2A.Get(x, y)), 0, true, true);
      view.SetLayer2(x, y, Chip(t.Layer2B.Get(x, y)), 1, true, true);
      view.SetLayer2(x, y, Chip(t.Layer2C.Get(x, y)), 2, true, true);
      view.SetLayer3(x, y, Chip(t.Layer3.Get(x, y)), true);
    }
  // Layer 5 is walked by its own size, since its grid is finer: MakeMapTemplete gives it twice the
  // width and height of the others.
  for (int32_t y = 0; y < t.Layer5.Height(); ++y)
    for (int32_t x = 0; x < t.Layer5.Width(); ++x) view.SetLayer5(x, y, t.Layer5.Get(x, y));
}

// Puts a bar at half its range, rounded down, so a maximum of 9 gives 4. With a maximum of 0 there
// is nothing to scroll: the bar is disabled and its value left alone.
void CentreBar(qt::QtScrollBar* bar) {
  if (!bar) return;
  const int32_t max = bar->Max();
  bar->setEnabled(max > 0);
  if (max > 0) bar->Value(max / 2);
}

}  // namespace

frmTempleteInfo::frmTempleteInfo(EditorContext& ctx)
    : Form(ctx.Kit, "frmTempleteInfo", Qt::Dialog), Values([&ctx] { ctx.Beep(); }), ctx_(ctx) {
  Caption("템플릿 등록 정보");
  resize(560, 460);
  FormKit& kit = ctx.Kit;
  optPattern.Caption("맵칩 패턴 변경(&S)");
  optHorizonSymet.Caption("수평 대칭 이동(&H)");
  optVerticalSymet.Caption("수직 대칭 이동(&V)");
  AddOptionButton(kit, this, optPattern, {120, 120, 2400, 300});
  cmbPlusMinus.AddItem("+");
  cmbPlusMinus.AddItem("-");
  AddComboBox(kit, this, cmbPlusMinus, {2640, 90, 700, 330});
  Values.Add(0, {0, 32767, 0, ValueRowKind::StoreOnAccept});
  AddValueRow(Values, 0, this, {3420, 90, 1200, 330}, {4640, 110, 500, 290}, &kit);
  QGroupBox* mirror = GroupFrame(this, "대칭 이동(&S)", {120, 540, 7900, 660});
  AddOptionButton(kit, mirror, optHorizonSymet, {120, 260, 2600, 300});
  AddOptionButton(kit, mirror, optVerticalSymet, {3000, 260, 2600, 300});
  // The mirror options sit in a frame of their own, so the group is spelled out to make all three
  // one choice.
  for (OptionButton* o : {&optPattern, &optHorizonSymet, &optVerticalSymet})
    o->Group = {&optPattern, &optHorizonSymet, &optVerticalSymet};
  QGroupBox* preview = GroupFrame(this, "미리 보기", {120, 1320, 7900, 4800});
  picTiles = AddPictureBox(kit, preview, "picTiles", {120, 240, 7380, 4200});
  vsTiles = AddScrollBar(kit, preview, "vsTiles", true, {7500, 240, 255, 4200});
  hsTiles = AddScrollBar(kit, preview, "hsTiles", false, {120, 4440, 7380, 255});
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdAccept, {5320, 6240, 1300, 420});
  AddButton(kit, this, cmdCancel, {6720, 6240, 1300, 420});

  for (OptionButton* o : {&optPattern, &optHorizonSymet, &optVerticalSymet})
    o->Click = [this] { ApplyTempleteChange(); };
  cmbPlusMinus.Click = [this] {
    // While the view has no width it has not been sized for a template, so a change of sign
    // rebuilds nothing.
    if (ctx_.State.TempleteLayer().WidthNumber() != 0) ApplyTempleteChange();
  };
  // A moved bar rewrites the box; the checked number applies.
  Values.Row(0).hsValue.Change = [this] { Values.hsValue_Change(0); };
  Values.Row(0).txtValue.Change = [this] {
    Values.txtValue_Change(0);
    ApplyTempleteChange();
  };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  if (picTiles) picTiles->Paint = [&ctx] { ctx.State.TempleteLayer().Refresh(); };
}

void frmTempleteInfo::Form_Activate() {
  // Setting the controls below can raise their events, and each would rebuild the preview from
  // half-reset values. The flag holds them back until the single rebuild at the end.
  activating_ = true;
  optPattern.Value(true);
  cmbPlusMinus.ListIndex(0);
  Values.Row(0).txtValue.Text("0");
  activating_ = false;
  ApplyTempleteChange();
}

void frmTempleteInfo::Form_QueryUnload(bool& Cancel, int16_t UnloadMode) {
  if (UnloadMode != vbFormControlMenu) return;
  Cancel = true;
  cmdCancel_Click();
}

void frmTempleteInfo::ApplyTempleteChange() {
  if (activating_) return;
  EditorState& s = ctx_.State;
  // Pattern is the fallback when neither mirror option is set, so its own button is not asked.
  const TempleteChange how = optHorizonSymet.Value()    ? TempleteChange::MirrorLeftRight
                             : optVerticalSymet.Value() ? TempleteChange::MirrorTopBottom
                                                        : TempleteChange::Pattern;
  // The chips the sheet holds: the palette shows the sheet whether or not a map is open.
  const TempleteChipTables tables{s.MapChipEachX, s.MapChipEachY, s.MapChipCount, s.MapChipLayer().TilesNumber()};
  // Starts from CurrentTemplete, not from the last result, so changes do not add up: typing 12
  // passes 1 and then 12, and the outcome is a change by 12, not 13. List index 1 is the "-"
  // entry.
  WorkingTemplete = ChangedTemplete(s.CurrentTemplete, how, cmbPlusMinus.ListIndex() == 1, Values.Value(0), tables);
  clsLayer5& view = s.TempleteLayer();
  // Equal sizes keep the template's cell coordinates inside the view. The redraw below runs either
  // way.
  if (view.WidthNumber() == WorkingTemplete.Width && view.HeightNumber() == WorkingTemplete.Height)
    ShowInView(view, WorkingTemplete);
  view.Refresh();
}

void frmTempleteInfo::cmdAccept_Click() {
  // Takes the copy last built for the preview as it stands. Only CurrentTemplete changes here; no
  // file is written.
  ctx_.State.CurrentTemplete = WorkingTemplete;
  Hide();
}

void frmTempleteInfo::cmdCancel_Click() { Hide(); }

void mnuTempleteAttr_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmTempleteInfo& f = ctx.Forms.Get<frmTempleteInfo>();
  const TempleteRecord& t = s.CurrentTemplete;
  // Checked before the view is touched, so a refusal leaves the view as it was.
  if (t.Width < 1 || t.Height < 1) {
    ctx.Forms.Get<frmMain>().lblNotice.Caption("현재 템플릿이 없습니다");
    ctx.Beep();
    return;
  }
  clsLayer5& view = s.TempleteLayer();
  // Gives the view the template's size, which the size check in ApplyTempleteChange needs when
  // activation first calls it.
  view.MakeEmptyTiles(static_cast<int16_t>(t.Width), static_cast<int16_t>(t.Height), 0);
  view.VisibleOnCursor(false);
  CentreBar(f.hsTiles);
  CentreBar(f.vsTiles);
  view.VisibleGrid(true);
  view.VisibleLayer5(true);
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
}

}  // namespace velna::editor
