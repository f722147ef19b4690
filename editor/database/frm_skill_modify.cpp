/*
 * Builds the skill dialog and moves one skill between its record, an edit model and the controls.
 * ShowSkillModify sets the mode and calls Form_Activate, which has Fill load a model through Show;
 * accepting reads the controls back with Shown and stores them in EditSkills and the list row. The
 * form is only hidden between uses, so Tag tells a fresh opening ("1", "2") from a filled dialog
 * ("3", "4"). The float image's hit boxes live in the editor state's SkillDraggers layers, which
 * Show writes and Shown reads like controls. Picture, sound, icon and event choices are kept as
 * text in the Tag of their buttons.
 */
#include "editor/database/frm_skill_modify.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "editor/database/dialog_parts.h"
#include "editor/database/frm_skill.h"
#include "editor/database/list_row_keys.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/sheet_picks.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/form_parts.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

// Frames are square, so this one number serves as the width, the height and the step between lines
// of the sheet.
constexpr int32_t kSkillFrame = 64;     // one frame of the skill image sheet
// Pixels between the first frames of two directions on one sheet line: directions 0 to 3 start at
// x 0, 256, 512 and 768.
constexpr int32_t kDirectionStride = 256;

// A stored index outside the list becomes -1, no choice, instead of an invalid selection. With the
// four attributes, 3 selects the last one while 4 or -7 selects nothing.
void PickOrNone(ComboBox& c, int32_t index) { c.ListIndex(index >= 0 && index < c.ListCount() ? index : -1); }

int16_t Checked(bool b) { return b ? 1 : 0; }

}  // namespace

frmSkillModify::frmSkillModify(EditorContext& ctx)
    : Form(ctx.Kit, "frmSkillModify", Qt::Dialog), Values([&ctx] { ctx.Beep(); }), ctx_(ctx) {
  Caption("스킬 수정/등록");
  KeyPreview = true;
  for (int16_t i = 0; i < kSkillRowCount; ++i) {
    // Each row takes its limits from the shared table and starts at its minimum until Fill puts a
    // skill's values in.
    const SkillRowRange r = kSkillRows[static_cast<size_t>(i)];
    Values.Add(i, {r.Min, r.Max, r.Min, ValueRowKind::StoreOnAccept});
  }
  TabStrip.AddTab("General", "일반(&G)");
  TabStrip.AddTab("Animation", "애니매이션(&I)");
  TabStrip.AddTab("Preview", "미리보기(&V)");
  // The position in each of these three lists is the value put into the model, so reordering or
  // inserting entries would change the meaning of stored skills. New entries belong at the end.
  for (const char* a : {"없음", "불", "물", "전기"}) cmbAttribute.AddItem(a);
  cmbTarget.AddItem("적");
  // Entry 0, the user himself, is special: RefreshControlStates hides the "plus existing damage"
  // note for it.
  for (const char* w : {"(사용자 자신)", "칼", "창", "활", "도끼", "스태프", "원드", "기타 무기 #1", "기타 무기 #2",
                        "기타 무기 #3", "기타 무기 #4", "기타 무기 #5"})
    cmbArmType.AddItem(w);
  // The order matches the picture boxes and the direction columns of the skill image sheet.
  for (const char* d : {"남쪽", "북쪽", "서쪽", "동쪽"}) cmbDirection.AddItem(d);
  for (const char* d : {"완전 근접", "약간만 근접", "근접", "약간 떨어짐", "떨어짐", "최대한 떨어짐"})
    cmbDistance.AddItem(d);
  MakeWidgets();

  txtName.Change = [this] { txtName_Change(); };
  // The handlers hold back while Show is filling, since a refresh then would judge a half-loaded
  // dialog. Fill runs one refresh when all is in place.
  for (CheckBox* c : {&chkFloatImage, &chkHitImage})
    c->Click = [this] {
      if (!filling_) RefreshControlStates();
    };
  for (ComboBox* c : {&cmbArmType, &cmbTarget})
    c->Click = [this] {
      if (!filling_) RefreshControlStates();
    };
  // An accepted line of row 7 shows its frames in the hit-box views.
  HScrollBar& line_bar = Values.Row(7).hsValue;
  // The handler already on the bar is captured by value and called first, so the row's own
  // behaviour is kept and the frames are redrawn after it. Code that later assigns Change outright
  // would drop both.
  line_bar.Change = [this, shown = line_bar.Change] {
    if (shown) shown();
    DrawFloatPreviews();
  };
  TabStrip.Click = [this] { TabStrip_Click(); };
  cmdIconImage.Click = [this] { cmdIconImage_Click(); };
  // The index is captured by value because the loop variable is gone by the time a click arrives.
  for (int16_t i = 0; i < 4; ++i) cmdHitImage[static_cast<size_t>(i)].Click = [this, i] { cmdHitImage_Click(i); };
  for (int16_t i = 0; i < 2; ++i) {
    cmdSelectFX[static_cast<size_t>(i)].Click = [this, i] { cmdSelectFX_Click(i); };
    cmdHearFX[static_cast<size_t>(i)].Click = [this, i] { cmdHearFX_Click(i); };
  }
  cmdLinkEvent.Click = [this] { cmdLinkEvent_Click(); };
  cmbDirection.Click = [this] { cmbDirection_Click(); };
  cmbDistance.Click = [this] { PlaceTargets(); };
  cmdStart.Click = [this] { cmdStart_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

frmSkillModify::~frmSkillModify() = default;

// Positions and sizes are given in units of 15 to the pixel, while resize takes pixels: 8400 / 15
// gives a width of 560 and 7400 / 15 a height of 493, the remainder being dropped. The row numbers
// passed here are the model's row indexes, so moving a row on the page is free but renumbering it
// is not.
void frmSkillModify::MakeWidgets() {
  FormKit& kit = ctx_.Kit;
  resize(8400 / 15, 7400 / 15);
  AddTabStrip(kit, this, TabStrip, {120, 120, 8100, 360});
  static constexpr const char* kPageNames[] = {"picGeneral", "picAnimation", "picPreview"};
  MakeTabPages(this, pages_, kPageNames, {120, 480, 8100, 6200});
  // Puts value row i on a page or frame; rows that sit beside a trailing text pass a narrower
  // width.
  const auto row = [&](QWidget* parent, int16_t i, int32_t left, int32_t top, int32_t width = 800) {
    AddShortValueRow(Values, i, parent, left, top, width, &kit);
  };

  // General page.
  QWidget* g = pages_[0];
  StaticText(g, "이름(&N):", {120, 150, 1100, 300});
  name_box_ = AddTextBox(kit, g, txtName, {1260, 120, 2700, 330});
  KeepBoxText(*name_box_);
  StaticText(g, "설명(&D):", {120, 570, 1100, 300});
  KeepBoxText(*AddTextBox(kit, g, txtDesc, {1260, 540, 6600, 330}));
  StaticText(g, "속성(&A):", {120, 990, 1100, 300});
  AddComboBox(kit, g, cmbAttribute, {1260, 960, 1500, 330});
  StaticText(g, "목표(&T):", {2900, 990, 900, 300});
  AddComboBox(kit, g, cmbTarget, {3800, 960, 1500, 330});
  StaticText(g, "마나(&M):", {120, 1410, 1100, 300});
  row(g, 1, 1260, 1380);
  StaticText(g, "아이콘(&I):", {4200, 150, 1100, 300});
  cmdIconImage.Caption("...");
  AddButton(kit, g, cmdIconImage, {5300, 120, 450, 330});
  // Written as pixels times 15: an 18 pixel box, in which the icon is painted one pixel in from
  // the left and top.
  picItemIcon = AddPictureBox(kit, g, "picItemIcon", {5850, 90, 18 * 15, 18 * 15});
  chkAllWays.Caption("언제나 사용(&W)");
  AddCheckBox(kit, g, chkAllWays, {4200, 1410, 2400, 300});

  QGroupBox* damage = GroupFrame(g, "스킬 기본 데미지(&M)", {120, 1860, 3900, 1800});
  StaticText(damage, "스킬 사용구(&R) :", {120, 330, 1500, 300});
  AddComboBox(kit, damage, cmbArmType, {1650, 300, 2100, 330});
  StaticText(damage, "데미지(&D):", {120, 780, 1500, 300});
  row(damage, 9, 1650, 750, 400);
  lblPlusDamage.Caption("(+ 기존 데미지)");
  AddLabel(damage, lblPlusDamage, {2600, 780, 1280, 300});
  StaticText(damage, "레벨당 데미지(&L)", {120, 1230, 1500, 300});
  row(damage, 2, 1650, 1200);
  StaticText(damage, "% 증가", {2990, 1230, 800, 300});

  QGroupBox* effects = GroupFrame(g, "스킬 효과들(&E)", {4140, 1860, 3840, 2640});
  chkKnockBack.Caption("뒤로 침(&B)");
  chkPiercing.Caption("꿰뚫음(&P)");
  chkRediate.Caption("빛 내는 스킬(&R)");
  AddCheckBox(kit, effects, chkKnockBack, {120, 300, 1700, 300});
  AddCheckBox(kit, effects, chkPiercing, {1900, 300, 1800, 300});
  AddCheckBox(kit, effects, chkRediate, {120, 660, 3000, 300});
  QGroupBox* splash = GroupFrame(effects, "공격 범위(&U)", {120, 1020, 3600, 1500});
  chkHitSameTime.Caption("발사와 동시에 폭발(&E)");
  AddCheckBox(kit, splash, chkHitSameTime, {120, 270, 3300, 300});
  StaticText(splash, "스플래쉬 데미지 범위(&S):", {120, 660, 2040, 300});
  row(splash, 10, 2200, 630, 700);
  StaticText(splash, "레벨당 범위(&V)", {120, 1080, 1300, 300});
  row(splash, 12, 1400, 1050, 700);
  StaticText(splash, "% 증가", {2650, 1080, 800, 300});

  QGroupBox* link = GroupFrame(g, "이벤트 연결(&V)", {120, 4620, 7860, 1080});
  cmdLinkEvent.Caption("스킬 이벤트(&M)");
  AddButton(kit, link, cmdLinkEvent, {120, 330, 1800, 390});
  StaticText(link, "스킬 사용시 이벤트:", {2040, 390, 1700, 300});
  AddLabel(link, lblLinkEvent, {3750, 390, 3900, 300});

  // Animation page.
  QWidget* a = pages_[1];
  QGroupBox* motion = GroupFrame(a, "캐릭터 모션 이미지(&M)", {0, 0, 3900, 2220});
  StaticText(motion, "캐릭터 이미지", {120, 300, 1450, 300});
  row(motion, 3, 1600, 270, 650);
  StaticText(motion, "번째 줄", {2810, 300, 900, 300});
  StaticText(motion, "사정거리(&G):", {120, 690, 1450, 300});
  row(motion, 0, 1600, 660, 650);
  StaticText(motion, "캐스트 시간(&S):", {120, 1080, 1450, 300});
  row(motion, 4, 1600, 1050, 650);
  StaticText(motion, "레벨당 시간(&E)", {120, 1470, 1450, 300});
  row(motion, 5, 1600, 1440, 650);
  StaticText(motion, "% 감소", {2810, 1470, 800, 300});
  chkCharMotionRepeat.Caption("거꾸로 한번 더 반복(&R)");
  AddCheckBox(kit, motion, chkCharMotionRepeat, {120, 1830, 2600, 300});
  cmdHearFX[0].Caption("▶");
  cmdSelectFX[0].Caption("...");
  AddButton(kit, motion, cmdHearFX[0], {2800, 1800, 450, 330});
  AddButton(kit, motion, cmdSelectFX[0], {3300, 1800, 450, 330});

  chkFloatImage.Caption("부유 이미지(&F)");
  QCheckBox* float_caption = AddCheckBox(kit, a, chkFloatImage, {4050, 0, 2400, 300});
  QGroupBox* flying = GroupFrame(a, "", {4020, 240, 4080, 3240});
  // The check boxes are their frames' captions: over the frames' rules, where clicks reach them.
  float_caption->raise();
  lblFloatRows[1].Caption("번째 줄 (스킬 이미지의)");
  AddLabel(flying, lblFloatRows[1], {1460, 210, 2500, 300});
  row(flying, 7, 120, 180, 700);
  lblFloatRows[0].Caption("이동 간격(&K)");
  AddLabel(flying, lblFloatRows[0], {120, 600, 1300, 300});
  row(flying, 6, 1460, 570, 700);
  lblFloatRows[2].Caption("레벨당 간격(&P)");
  AddLabel(flying, lblFloatRows[2], {120, 990, 1300, 300});
  row(flying, 8, 1460, 960, 700);
  // This label has no member, so RefreshControlStates finds it by this object name to switch it
  // with the float image. Both spellings must agree.
  StaticText(flying, "% 증가", {2750, 990, 800, 300})->setObjectName("lblFloatPercent");
  chkTransparentWall.Caption("벽 통과(&Y)");
  AddCheckBox(kit, flying, chkTransparentWall, {120, 1380, 2000, 300});
  static constexpr const char* kFacings[4] = {"남쪽", "북쪽", "서쪽", "동쪽"};
  for (int i = 0; i < 4; ++i) {
    const int32_t left = 120 + i * 990;
    StaticText(flying, kFacings[i], {left, 1740, 960, 270});
    const std::string name = "picFloatImage" + std::to_string(i);
    picFloatImage[i] = AddPictureBox(kit, flying, name.c_str(), {left, 2040, kSkillFrame * 15, kSkillFrame * 15});
  }

  chkHitImage.Caption("명중 이미지(&H)");
  QCheckBox* hit_caption = AddCheckBox(kit, a, chkHitImage, {30, 3540, 2400, 300});
  QGroupBox* hit = GroupFrame(a, "", {0, 3780, 8100, 2400});
  hit_caption->raise();
  for (size_t i = 0; i < 4; ++i) {
    const int32_t left = 120 + static_cast<int32_t>(i) * 1350;
    cmdHitImage[i].Caption("그림(&I)...");
    AddButton(kit, hit, cmdHitImage[i], {left, 240, 1000, 330});
    const std::string name = "picHitImage(" + std::to_string(i) + ")";
    // The box is two pixels wider and one taller than a frame, 66 by 65, because PaintHitImage
    // draws the frame at x 1, y 0.
    picHitImage[i] = AddPictureBox(kit, hit, name.c_str(), {left, 630, (kSkillFrame + 2) * 15, (kSkillFrame + 1) * 15});
    // Four pictures have three gaps, so the last one gets no arrow.
    if (i < 3) {
      lblArrow[i].Caption("▶");
      AddLabel(hit, lblArrow[i], {left + 1080, 1050, 240, 300});
    }
  }
  chkHitRepeat.Caption("거꾸로 한번 더 반복(&V)");
  chkNoHItGo.Caption("빗맞췄을때도 돌림(&O)");
  AddCheckBox(kit, hit, chkHitRepeat, {120, 1740, 2600, 300});
  AddCheckBox(kit, hit, chkNoHItGo, {120, 2040, 2600, 300});
  cmdHearFX[1].Caption("▶");
  cmdSelectFX[1].Caption("...");
  StaticText(hit, "명중 소리:", {5500, 1770, 1000, 300});
  AddButton(kit, hit, cmdHearFX[1], {6550, 1740, 450, 330});
  AddButton(kit, hit, cmdSelectFX[1], {7050, 1740, 450, 330});

  // Preview page.
  QWidget* p = pages_[2];
  StaticText(p, "방향(&D):", {120, 150, 900, 300});
  AddComboBox(kit, p, cmbDirection, {1050, 120, 1400, 330});
  StaticText(p, "테스터와의 거리(&S):", {2600, 150, 1800, 300});
  AddComboBox(kit, p, cmbDistance, {4400, 120, 1800, 330});
  picTest = AddPictureBox(kit, p, "picTest", {120, 600, 7860, 4800});
  cmdStart.Caption("시작 ▷");
  AddButton(kit, p, cmdStart, {6600, 5550, 1380, 420});
  StaticText(p, "레벨(&L):", {120, 5610, 900, 300});
  // The test level is a value row like the others, but it belongs to the preview, and Fill sets it
  // to 1 on each successful fill.
  row(p, kTestLevelRow, 1050, 5580, 700);

  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdAccept, {5500, 6840, 1300, 420});
  AddButton(kit, this, cmdCancel, {6880, 6840, 1300, 420});

  // The primary surface is shared by the painters, so each one must first aim it at its own window
  // with ClippingHwnd; without that the copy would go to the window used last.
  picItemIcon->Paint = [this] {
    clsDirectDraw& screen = ctx_.State.PrimarySurface();
    screen.ClippingHwnd(picItemIcon->hWnd());
    screen.BLT(IconPreviewSurface, 1, 1, kListIconSize, kListIconSize, 0, 0, false);
  };
  for (int16_t i = 0; i < 4; ++i) {
    picHitImage[i]->Paint = [this, i] { PaintHitImage(i); };
    // A dragger is asked to redraw only while the state has a view for it, as paint requests can
    // also come when there is none.
    picFloatImage[i]->Paint = [this, i] {
      if (ctx_.State.HasView(&ctx_.State.SkillDraggers(static_cast<size_t>(i))))
        ctx_.State.SkillDraggers(static_cast<size_t>(i)).Refresh(false);
    };
  }
  picTest->Paint = [this] { RefreshTestView(); };
  TabStrip.SelectedIndex(1);
}

// Creates the small surface that RefreshIconPreview copies into and the icon box paints from, so
// it has to run before the first Fill.
void frmSkillModify::Form_Load() {
  InitializeSurfaceArgs a;
  a.What = "the skill icon preview";
  a.Width = a.Height = kListIconSize;
  IconPreviewSurface.InitializeSurface(&ctx_.DirectDraw, a);
}

// Fill moves Tag on to "3" or "4", so a later activation, such as on returning from a picker,
// stops here and keeps what the user has typed.
void frmSkillModify::Form_Activate() {
  if (Tag != "1" && Tag != "2") return;
  Fill();
}

// Only the close box is turned into a cancel; other reasons for unloading pass through untouched.
void frmSkillModify::Form_QueryUnload(bool& Cancel, int16_t UnloadMode) {
  if (UnloadMode != vbFormControlMenu) return;
  // The close box answers as Cancel does; the dialog stays loaded.
  Cancel = true;
  cmdCancel_Click();
}

// Goes by the number in the row's key, not by its place, because the list can be sorted: a row
// keyed "S12" means record 12 wherever it stands. The result is checked against both the count and
// the vector's size, so any answer other than -1 can be used to index EditSkills.
int32_t frmSkillModify::EditedIndex() const {
  frmSkill& list = ctx_.Forms.Get<frmSkill>();
  const ListView::Item* row = list.lvSkillsList.SelectedItem();
  const int32_t index = row ? RowKeyIndex(row->Key) : -1;
  const EditorState& s = ctx_.State;
  return index >= 0 && index < s.EditSkillCount && static_cast<size_t>(index) < s.EditSkills.size() ? index : -1;
}

void frmSkillModify::Fill() {
  EditorState& s = ctx_.State;
  if (Tag == "1") {
    // The buttons still hold the hit picture tags of the previous use. They are copied before Show
    // overwrites them and handed to the new skill's model.
    std::array<std::string, 4> kept;
    for (size_t i = 0; i < 4; ++i) kept[i] = cmdHitImage[i].Tag;
    Show(NewSkillModel(kept));
    lblLinkEvent.Caption("[이름]");
    Tag = "3";
  } else {
    // Without a usable row the function leaves before changing Tag or the controls, so the mode
    // stays "2" and the next activation tries again.
    const int32_t index = EditedIndex();
    if (index < 0) {
      ctx_.Log("frmSkillModify: the skill list has no selected skill to change");
      return;
    }
    Show(ModelFromRecord(s.EditSkills[static_cast<size_t>(index)]));
    lblLinkEvent.Caption("[이름] " + cmdLinkEvent.Tag);
    Tag = "4";
  }
  // Direction is no part of a skill, so the choice from the last use is kept and only a box with
  // no choice gets the first entry.
  if (cmbDirection.ListIndex() < 0) cmbDirection.ListIndex(0);
  // Tabs count from 1, so this is the general page. The order of steps matters below: the control
  // states and the icon are derived from the tags and values Show has just set.
  TabStrip.SelectedIndex(1);
  ShowTabPage(pages_, 1);
  Values.SetValue(kTestLevelRow, 1);
  PrepareTestView();
  RefreshControlStates();
  RefreshIconPreview();
}

// Puts a model into the controls and the dragger layers. It leaves enabled states and the icon
// picture alone, so the caller must follow it with RefreshControlStates and RefreshIconPreview, as
// Fill does.
void frmSkillModify::Show(const SkillEditModel& m) {
  // Silences the refreshes in the name, check box and combo handlers that setting the controls may
  // set off.
  filling_ = true;
  txtName.Text(m.Name);
  txtDesc.Text(m.Description);
  PickOrNone(cmbAttribute, m.Attribute);
  PickOrNone(cmbTarget, m.Target);
  PickOrNone(cmbArmType, m.WeaponType);
  for (int16_t i = 0; i < kSkillRowCount; ++i) Values.SetValue(i, m.Rows[static_cast<size_t>(i)]);
  const std::pair<CheckBox*, bool> boxes[] = {
      {&chkAllWays, m.AllWays},       {&chkKnockBack, m.KnockBack},     {&chkPiercing, m.Piercing},
      {&chkRediate, m.Radiate},       {&chkHitSameTime, m.HitSameTime}, {&chkCharMotionRepeat, m.MotionRepeat},
      {&chkFloatImage, m.FloatImage}, {&chkTransparentWall, m.TransparentWall}, {&chkHitImage, m.HitImage},
      {&chkHitRepeat, m.HitRepeat},   {&chkNoHItGo, m.NoHitGo}};
  for (const auto& [box, on] : boxes) box->Value(Checked(on));
  cmdIconImage.Tag = m.IconTag;
  for (size_t i = 0; i < 4; ++i) cmdHitImage[i].Tag = m.HitTags[i];
  for (size_t i = 0; i < 2; ++i) cmdHearFX[i].Tag = m.SoundTags[i];
  cmdLinkEvent.Tag = m.EventTag;
  EditorState& s = ctx_.State;
  // The hit boxes go straight into the shared layers, one per direction; they have no copy in the
  // dialog.
  for (size_t d = 0; d < kSkillDraggerCount; ++d) {
    clsLayer5& v = s.SkillDraggers(d);
    v.SelectedX(m.Boxes[d].X);
    v.SelectedY(m.Boxes[d].Y);
    v.DragWidth(m.Boxes[d].Width);
    v.DragHeight(m.Boxes[d].Height);
  }
  filling_ = false;
  // The pictures are drawn from the button tags, so this has to come after the tags are set.
  for (int16_t i = 0; i < 4; ++i) PaintHitImage(i);
}

// The reverse of Show: a field added to the model needs a line in both, or it is lost when a skill
// is opened and accepted. A combo with no choice yields -1. The preview's direction and distance
// are not read, as they are not part of the skill.
SkillEditModel frmSkillModify::Shown() const {
  SkillEditModel m;
  m.Name = txtName.Text();
  m.Description = txtDesc.Text();
  m.Attribute = cmbAttribute.ListIndex();
  m.Target = cmbTarget.ListIndex();
  m.WeaponType = cmbArmType.ListIndex();
  for (int16_t i = 0; i < kSkillRowCount; ++i) m.Rows[static_cast<size_t>(i)] = Values.Value(i);
  m.AllWays = chkAllWays.Value() == 1;
  m.KnockBack = chkKnockBack.Value() == 1;
  m.Piercing = chkPiercing.Value() == 1;
  m.Radiate = chkRediate.Value() == 1;
  m.HitSameTime = chkHitSameTime.Value() == 1;
  m.MotionRepeat = chkCharMotionRepeat.Value() == 1;
  m.FloatImage = chkFloatImage.Value() == 1;
  m.TransparentWall = chkTransparentWall.Value() == 1;
  m.HitImage = chkHitImage.Value() == 1;
  m.HitRepeat = chkHitRepeat.Value() == 1;
  m.NoHitGo = chkNoHItGo.Value() == 1;
  m.IconTag = cmdIconImage.Tag;
  for (size_t i = 0; i < 4; ++i) m.HitTags[i] = cmdHitImage[i].Tag;
  for (size_t i = 0; i < 2; ++i) m.SoundTags[i] = cmdHearFX[i].Tag;
  m.EventTag = cmdLinkEvent.Tag;
  EditorState& s = ctx_.State;
  for (size_t d = 0; d < kSkillDraggerCount; ++d) {
    clsLayer5& v = s.SkillDraggers(d);
    m.Boxes[d] = {v.SelectedX(), v.SelectedY(), v.DragWidth(), v.DragHeight()};
  }
  return m;
}

// Derives what is enabled or visible from the current choices and changes no values. Settings
// under an unticked box therefore stay in their controls, Shown still reads them, and ticking the
// box again brings them back.
void frmSkillModify::RefreshControlStates() {
  EditorState& s = ctx_.State;
  const bool flying = chkFloatImage.Value() == 1;
  for (int16_t i : {6, 7, 8}) Values.Enabled(i, flying);
  for (Label& l : lblFloatRows) l.Enabled(flying);
  if (auto* percent = findChild<QLabel*>("lblFloatPercent")) percent->setEnabled(flying);
  chkTransparentWall.Enabled(flying);
  for (size_t d = 0; d < kSkillDraggerCount; ++d) {
    clsLayer5& v = s.SkillDraggers(d);
    v.VisibleGrid(flying);
    v.VisibleSelCursor(flying);
    if (picFloatImage[d]) picFloatImage[d]->setEnabled(flying);
  }
  const bool hits = chkHitImage.Value() == 1;
  for (CommandButton& b : cmdHitImage) b.Enabled(hits);
  for (Label& l : lblArrow) l.Enabled(hits);
  chkHitRepeat.Enabled(hits);
  chkNoHItGo.Enabled(hits);
  // Hidden only for entry 0; with no choice the index is -1 and the note shows.
  lblPlusDamage.Visible(cmbArmType.ListIndex() != 0);
  // A sound can be played only once one is chosen, which is why picking a sound ends in a refresh.
  for (CommandButton& b : cmdHearFX) b.Enabled(!b.Tag.empty());
  cmdAccept.Enabled(!txtName.Text().empty());
  // The grid and cursor switches above show up only after a redraw.
  for (size_t d = 0; d < kSkillDraggerCount; ++d)
    if (s.HasView(&s.SkillDraggers(d))) s.SkillDraggers(d).Refresh(false);
}

// Copies the first frame of each direction from the chosen sheet line into the hit-box views.
// Lines count from 1: value 3 gives y = (3 - 1) * 64 = 128, and direction 2 gives x = 2 * 256 =
// 512, so its frame is the 64 by 64 square at (512, 128).
void frmSkillModify::DrawFloatPreviews() {
  EditorState& s = ctx_.State;
  clsDirectDraw& sheet = s.SkillImageLayer().GetTileImageSurface();
  // 32 bits: lines past 512 stay inside the number, and past the sheet the view stays black.
  const int32_t y = (static_cast<int32_t>(Values.Value(7)) - 1) * kSkillFrame;
  for (size_t d = 0; d < kSkillDraggerCount; ++d) {
    clsDirectDraw& view_sheet = s.SkillDraggerSurface(d);
    // Blackened first, so a line outside the sheet does not leave the previous frame standing.
    view_sheet.BltColorFill(0, 0, kSkillFrame, kSkillFrame, 0);
    const int32_t x = static_cast<int32_t>(d) * kDirectionStride;
    if (y >= 0 && y + kSkillFrame <= sheet.Height() && x + kSkillFrame <= sheet.Width())
      view_sheet.BLTFast(sheet, 0, 0, kSkillFrame, kSkillFrame, x, y, true);
    if (s.HasView(&s.SkillDraggers(d))) s.SkillDraggers(d).Refresh(false);
  }
}

// Serves both as the box's paint handler and as a direct call after a tag changes, so it reads the
// current tag each time and keeps nothing. The tag holds a tile number in the skill image layer,
// and an empty tag means no frame.
void frmSkillModify::PaintHitImage(int16_t Index) {
  qt::QtPictureBox* box = picHitImage[Index];
  if (!box) return;
  EditorState& s = ctx_.State;
  clsDirectDraw& screen = s.PrimarySurface();
  screen.ClippingHwnd(box->hWnd());
  const std::string& tag = cmdHitImage[static_cast<size_t>(Index)].Tag;
  if (tag.empty()) {
    screen.BltColorFill(0, 0, kSkillFrame, kSkillFrame, 0);
    return;
  }
  clsLayer5& sheet = s.SkillImageLayer();
  const int16_t tile = TagNumber(tag);
  screen.BLT(sheet.GetTileImageSurface(), 1, 0, kSkillFrame, kSkillFrame, sheet.GetTileImageX(tile), sheet.GetTileImageY(tile),
             false);
}

// Copies the icon into the preview surface and then calls the box's paint handler itself, so the
// new icon appears without waiting for the window to be repainted.
void frmSkillModify::RefreshIconPreview() {
  clsLayer5& icons = ctx_.State.ItemIconLayer();
  const int16_t index = TagNumber(cmdIconImage.Tag);
  // Negative coordinates are raised to 0, so the copy never starts left of or above the icon
  // sheet.
  const int32_t x = std::max(0, icons.GetTileImageX(index));
  const int32_t y = std::max(0, icons.GetTileImageY(index));
  IconPreviewSurface.BLTFast(icons.GetTileImageSurface(), 0, 0, kListIconSize, kListIconSize, x, y);
  if (picItemIcon && picItemIcon->Paint) picItemIcon->Paint();
}

// The title follows the name as it is typed; the refresh switches the accept button off while the
// name is empty.
void frmSkillModify::txtName_Change() {
  Caption("스킬 편집 -『" + txtName.Text() + "』");
  if (!filling_) RefreshControlStates();
}

void frmSkillModify::TabStrip_Click() {
  const int32_t tab = TabStrip.SelectedIndex();
  ShowTabPage(pages_, tab);
  // Tab 3 is the preview. On the first visit no distance is chosen, and choosing the default one
  // leaves the placing to the box's Click handler, which is PlaceTargets; later visits call it
  // directly and keep the user's distance.
  if (tab == 3) {
    if (cmbDistance.ListIndex() < 0)
      cmbDistance.ListIndex(2);
    else
      PlaceTargets();
  }
  // Reached on any tab change, so a test shot does not run on behind another page.
  TestRunner.Stop();
}

void frmSkillModify::cmdIconImage_Click() {
  const int32_t picked = PickItemIcon(ctx_, "아이템 아이콘");
  // A cancelled pick keeps the current icon, unlike the hit pictures and sounds, where it clears
  // the choice.
  if (picked != -1) {
    cmdIconImage.Tag = std::to_string(picked);
    RefreshIconPreview();
  }
}

void frmSkillModify::cmdHitImage_Click(int16_t Index) {
  const int32_t tiles = ctx_.State.SkillImageLayer().TilesNumber();
  const int32_t picked =
      PickSkillImage(ctx_, "등록된 스킬 이미지들 : 총 " + std::to_string(tiles) + "개의 스킬이미지가 등록되었습니다");
  // A cancel removes the frame.
  cmdHitImage[static_cast<size_t>(Index)].Tag = picked == -1 ? std::string() : std::to_string(picked);
  PaintHitImage(Index);
}

void frmSkillModify::cmdSelectFX_Click(int16_t Index) {
  const std::string picked = OpenSoundList(ctx_, "WAVW", "웨이브 파일을 선택해 주십시오", this);
  // The list answers with the text "-1" when nothing is picked; that is turned into an empty tag,
  // which removes the sound and disables its play button.
  cmdHearFX[static_cast<size_t>(Index)].Tag = picked == "-1" ? std::string() : picked;
  RefreshControlStates();
}

void frmSkillModify::cmdHearFX_Click(int16_t Index) {
  HearSoundFile(ctx_, *this, cmdHearFX[static_cast<size_t>(Index)].Tag);
}

void frmSkillModify::cmdLinkEvent_Click() {
  // The choice comes back in the button's Tag, so the label can be written only after this call.
  LinkEventToButton(ctx_, "1번 키 이벤트를 선택하십시오", cmdLinkEvent, false);
  lblLinkEvent.Caption("[이름]『" + cmdLinkEvent.Tag + "』");
}

void frmSkillModify::FocusName() {
  if (name_box_) name_box_->setFocus();
}

// Checks the texts, the name's form and its uniqueness before anything is written, so a refusal
// leaves EditSkills and the list unchanged. Only the working copy is updated here; writing the
// skills file is left to the list window.
void frmSkillModify::cmdAccept_Click() {
  // Folds the filled modes back into the opening ones, so that the rest has to tell apart only new
  // and change.
  if (Tag == "3") Tag = "1";
  if (Tag == "4") Tag = "2";
  const bool is_new = Tag == "1";
  if (!BoxTextsFit(ctx_, *this, {{txtName, "스킬 이름"}, {txtDesc, "스킬 설명"}})) return;
  const std::string name = txtName.Text();
  // A name that reads as a plain integer is refused, and the focus returns to the name box.
  if (!IsNotIntegerText(name)) {
    ctx_.Boxes().Show("스킬 이름은 숫자로만 될 수 없습니다", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    FocusName();
    return;
  }
  frmSkill& list = ctx_.Forms.Get<frmSkill>();
  ListView& rows = list.lvSkillsList;
  int32_t found = 0;
  if (FindListItem(name, rows, found)) {
    const ListView::Item* selected = rows.SelectedItem();
    // When changing a skill, finding its own unchanged name is no clash. Saving the selected row
    // "A" as "A" passes, while renaming it to "B" when a row "B" exists is refused, as is any
    // match for a new skill.
    if (is_new || !selected || selected->Text != name) {
      ctx_.Boxes().Show("이미 존재하는 스킬 이름입니다 :『" + ui::QuotedText(name) + "』\r\n다른 이름으로 설정해 주십시오",
                        ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
      FocusName();
      return;
    }
  }
  EditorState& s = ctx_.State;
  int32_t index = -1;
  if (is_new) {
    // The new record goes right after the counted ones: with a count of 5 it gets index 5, the
    // vector is sized to 6 and the count becomes 6.
    index = s.EditSkillCount;
    s.EditSkills.resize(static_cast<size_t>(index) + 1);
    s.EditSkillCount = index + 1;
    // If the vector was already longer than the count, resize keeps what is in this slot, so it is
    // reset by hand.
    s.EditSkills[static_cast<size_t>(index)] = SkillRecord{};
  } else {
    index = EditedIndex();
    if (index < 0) {
      ctx_.Log("frmSkillModify: the skill list has no selected skill to change");
      Hide();
      return;
    }
  }
  // Taken only after the resize, which may move the records and would leave an earlier reference
  // dangling.
  SkillRecord& r = s.EditSkills[static_cast<size_t>(index)];
  StoreModel(Shown(), r);

  const std::string key = "S" + std::to_string(index);
  if (is_new) {
    // In the list's marking mode "2" a new skill starts unticked; in its other modes it gets the
    // ticked picture.
    rows.Add(key, r.Name, list.Tag == "2" ? frmSkill::kUnchosenMark : frmSkill::kChosenMark);
    // A sorted list may put the new row anywhere, so it is looked up by its key. List rows count
    // from 1, records from 0.
    for (int32_t i = 1; i <= rows.Count(); ++i)
      if (rows.ListItems(i).Key == key) {
        SetSkillListRow(ctx_, i, index);
        break;
      }
  } else if (ListView::Item* row = rows.SelectedItem()) {
    row->Text = r.Name;
    // The row's own record: the list may be sorted, so its place is no index.
    SetSkillListRow(ctx_, rows.SelectedIndex(), index);
  }
  rows.Refresh();
  TestRunner.Stop();
  Hide();
}

// There is nothing to undo: the record and the list row are written only on accept, and the next
// successful Fill overwrites the controls and the hit boxes.
void frmSkillModify::cmdCancel_Click() {
  TestRunner.Stop();
  Hide();
}

void ShowSkillModify(EditorContext& ctx, const std::string& Mode) {
  frmSkillModify& f = ctx.Forms.Get<frmSkillModify>();
  // An already open dialog is left as it is, since a second call would reset its mode and reload
  // over the user's edits.
  if (f.Visible()) return;
  f.Tag = Mode;
  // Fills the dialog before it is shown. The activation that comes with showing it then finds "3"
  // or "4" in Tag and does not fill again.
  f.Form_Activate();
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmSkill>());
}

}  // namespace velna::editor
