/*
 * Edits one item record through a modal window whose controls hold the whole draft until OK.
 * Activate reads the Tag set by the caller, fills the controls from defaults or from the selected
 * record, and the fill then moves Tag on so that later activations keep what was typed. Picture,
 * sound and event choices live in the Tags of buttons, and signed numbers are split between a sign
 * box and a value row. cmdAccept_Click checks the texts and the name, gathers everything into
 * EditItems and updates the list row; closing any other way writes nothing.
 */
#include "editor/database/frm_modify_item.h"

#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <cstdlib>

#include "editor/database/dialog_parts.h"
#include "editor/database/frm_item.h"
#include "editor/database/list_row_keys.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/qt_binders.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/sheet_picks.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/multi_line_text_box.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

constexpr int32_t kImageSize = 64;

struct RowRange {
  int16_t index;
  int16_t max;
};
// Every bar starts at 0.
constexpr RowRange kRanges[] = {{0, 100},  {1, 100},   {2, 100},    {3, 100},   {4, 255},
                                {5, 9999}, {6, 999},   {7, 999},    {8, 999},   {9, 999},
                                {10, 1024}, {11, 9999}, {12, 80},   {13, 9999}, {14, 100}};
// The value rows hold magnitudes from 0 up, so these numbers get a sign box beside them. No box is
// made for other indexes, and SetSigned and Signed dereference theirs, so they may be called only
// with indexes from this list.
constexpr int16_t kSignedRows[] = {0, 1, 2, 3, 6, 7, 8, 9};

// The position in the list is the number stored in the record's Kind, so 갑옷 is 2. Reordering or
// inserting entries would give saved items another kind; new ones belong at the end.
constexpr const char* kKinds[] = {"포션", "무기", "갑옷", "반지", "목걸이", "부적", "유니크"};
constexpr const char* kWeapons[] = {"칼",          "창",          "활",          "도끼",        "스태프", "원드",
                                    "기타 무기 #1", "기타 무기 #2", "기타 무기 #3", "기타 무기 #4", "기타 무기 #5"};

// Button tags hold picture numbers as text. An empty or non-numeric tag gives 0, and the result is
// narrowed to 16 bits.
int16_t ItemTagNumber(const std::string& tag) { return static_cast<int16_t>(std::atoi(tag.c_str())); }

}  // namespace

frmModifyItem::frmModifyItem(EditorContext& ctx)
    : Form(ctx.Kit, "frmModifyItem", Qt::Dialog), Rows(nullptr), ctx_(ctx) {
  Caption("아이템 수정/등록");
  for (const RowRange& r : kRanges) Rows.Add(r.index, {0, r.max, 0, ValueRowKind::Plain});
  for (int16_t i : kSignedRows) {
    cmbPlusMinus[static_cast<size_t>(i)] = std::make_unique<ComboBox>("cmbPlusMinus(" + std::to_string(i) + ")");
    ComboBox& c = *cmbPlusMinus[static_cast<size_t>(i)];
    c.AddItem("+");
    // The sight box offers no minus.
    if (i != 0) c.AddItem("-");
    c.ListIndex(0);
  }
  for (const char* k : kKinds) cmbClass.AddItem(k);
  for (const char* w : kWeapons) cmbArmType.AddItem(w);
  cmbSkill.AddItem("(스킬 사용 안함)");
  TabStrip.AddTab("General", "일반(&G)");
  TabStrip.AddTab("Skill", "스킬(&I)");
  TabStrip.AddTab("Effect", "효과(&F)");
  // Has to follow the value rows and sign boxes made above, because it binds widgets to them and
  // dereferences the boxes.
  MakeWidgets();
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdItemImage.Click = [this] { cmdItemImage_Click(); };
  cmdIconImage.Click = [this] { cmdIconImage_Click(); };
  for (int16_t i = 0; i < 2; ++i) {
    // The index is captured by value, so each button keeps its own: 0 is the sound for too few
    // skill uses, 1 the item's own sound.
    cmdSelectFX[static_cast<size_t>(i)].Click = [this, i] { cmdSelectFX_Click(i); };
    cmdHearFX[static_cast<size_t>(i)].Click = [this, i] { cmdHearFX_Click(i); };
  }
  cmdLinkUse.Click = [this] { cmdLinkUse_Click(); };
  cmbSkill.Click = [this] { cmbSkill_Click(); };
  TabStrip.Click = [this] { TabStrip_Click(); };
  txtName.Change = [this] { txtName_Change(); };
  txtDescribe.Change = [this] { txtDescribe_Change(); };
  Label4.Click = [this] { Label4_Click(); };
}

void frmModifyItem::MakeWidgets() {
  FormKit& kit = ctx_.Kit;
  resize(540, 520);
  StaticText(this, "이름(&N):", {120, 150, 1000, 300});
  QLineEdit* name = AddTextBox(kit, this, txtName, {1150, 120, 3000, 330});
  KeepBoxText(*name);
  // Kept as a callback so that Activate and NameRefused can focus and select the name without
  // holding the Qt widget.
  FocusName = [name] {
    name->setFocus();
    name->selectAll();
  };
  StaticText(this, "가격(&P):", {120, 530, 1000, 300});
  AddValueRow(Rows, 5, this, {1150, 500, 900, 330}, {2100, 500, 2050, 330}, &kit);
  StaticText(this, "종류(&C):", {120, 910, 1000, 300});
  AddComboBox(kit, this, cmbClass, {1150, 880, 1400, 330});
  StaticText(this, "무기(&R):", {2650, 910, 800, 300});
  AddComboBox(kit, this, cmbArmType, {3450, 880, 1400, 330});
  StaticText(this, "설명(&D):", {120, 1290, 1000, 300});
  AddMultiLineTextBox(kit, this, txtDescribe, {1150, 1260, 3700, 660});
  picItemImage = AddPictureBox(kit, this, "picItemImage", {5100, 120, 960, 960});
  cmdItemImage.Caption("찾기(&F)...");
  AddButton(kit, this, cmdItemImage, {6200, 120, 1500, 380});
  picItemIcon = AddPictureBox(kit, this, "picItemIcon", {5100, 1260, 240, 240});
  cmdIconImage.Caption("찾기(&F)...");
  AddButton(kit, this, cmdIconImage, {6200, 1260, 1500, 380});

  AddTabStrip(kit, this, TabStrip, {120, 2040, 7800, 330});
  // All three pages take the same rectangle, so just one may be visible at a time; TabStrip_Click
  // sees to that.
  auto page = [this](ControlModel& model) {
    auto* w = new QWidget(this);
    Place(*w, {120, 2400, 7800, 4680});
    BindWidget(model, *w);
    return w;
  };
  QWidget* p1 = page(Picture1);
  QWidget* p2 = page(Picture2);
  QWidget* p3 = page(Picture3);
  const auto sign_row = [&](QWidget* parent, int16_t i, const char* caption, int32_t y) {
    StaticText(parent, caption, {120, y + 30, 1300, 300});
    AddComboBox(kit, parent, *cmbPlusMinus[static_cast<size_t>(i)], {1450, y, 600, 330});
    AddValueRow(Rows, i, parent, {2100, y, 700, 330}, {2850, y, 1000, 330}, &kit);
  };

  // General: level, abilities, resistances, the use event and the item's sound.
  StaticText(p1, "레벨 제한(&L):", {0, 60, 1300, 300});
  AddValueRow(Rows, 4, p1, {1350, 30, 700, 330}, {2100, 30, 1300, 330}, &kit);
  StaticText(p1, "이상일때 사용가능", {3500, 60, 1700, 300});
  Label4.Caption("참고");
  QPushButton* note = AddButton(kit, p1, Label4, {5300, 30, 700, 330});
  note->setFlat(true);
  note->setStyleSheet("color: red; font-weight: bold;");
  QWidget* abilities = GroupFrame(p1, "능력치 (&B)", {0, 480, 3950, 2050});
  sign_row(abilities, 6, "생명력(&V):", 300);
  sign_row(abilities, 7, "마나(&M):", 720);
  sign_row(abilities, 8, "공격력(&O):", 1140);
  sign_row(abilities, 9, "방어력(&D):", 1560);
  QWidget* resist = GroupFrame(p1, "마법 저항 (&R)", {0, 2600, 3950, 1650});
  sign_row(resist, 3, "불저항(&F):", 300);
  sign_row(resist, 2, "얼음저항(&I):", 720);
  sign_row(resist, 1, "전기저항(&L):", 1140);
  QWidget* link = GroupFrame(p1, "이벤트 연결(&E)", {4100, 480, 3600, 1500});
  StaticText(link, "사용시 이벤트 :", {120, 300, 1500, 300});
  AddLabel(link, lblUseID, {120, 620, 3360, 300});
  cmdLinkUse.Caption("사용 이벤트 (&U)");
  AddButton(kit, link, cmdLinkUse, {120, 1000, 2000, 380});
  StaticText(p1, "이 아이템 소리(&S):", {4100, 2150, 1800, 300});
  cmdSelectFX[1].Caption("...");
  AddButton(kit, p1, cmdSelectFX[1], {5950, 2120, 450, 330});
  cmdHearFX[1].Caption("▶");
  AddButton(kit, p1, cmdHearFX[1], {6450, 2120, 450, 330});

  // Skill: the skill cast and its numbers.
  StaticText(p2, "사용 스킬(&K):", {0, 60, 1500, 300});
  AddComboBox(kit, p2, cmbSkill, {1550, 30, 2400, 330});
  StaticText(p2, "캐스팅 속도(&A):", {0, 480, 1500, 300});
  AddValueRow(Rows, 0, p2, {1550, 450, 700, 330}, {2300, 450, 1650, 330}, &kit);
  QWidget* numbers = GroupFrame(p2, "스킬 수치 데이터 (&Y)", {0, 900, 3950, 1650});
  const struct {
    int16_t index;
    const char* caption;
  } number_rows[] = {{11, "데미지 보너스(&G):"}, {12, "사정거리(&R):"}, {13, "이동 간격(&P):"}};
  for (size_t i = 0; i < 3; ++i) {
    const int32_t y = 300 + static_cast<int32_t>(i) * 420;
    StaticText(numbers, number_rows[i].caption, {120, y + 30, 1700, 300});
    AddValueRow(Rows, number_rows[i].index, numbers, {1850, y, 700, 330}, {2600, y, 1200, 330}, &kit);
  }
  QWidget* uses = GroupFrame(p2, "스킬 최대 횟수(&M)", {4100, 900, 3600, 2400});
  StaticText(uses, "스킬 최대 횟수(&X):", {120, 330, 1700, 300});
  AddValueRow(Rows, 10, uses, {1850, 300, 700, 330}, {2600, 300, 850, 330}, &kit);
  StaticText(uses, "스킬 모자랄때 경고문(&N) :", {120, 750, 3300, 300});
  KeepBoxText(*AddTextBox(kit, uses, txtNotEnoghText, {120, 1050, 3330, 330}));
  StaticText(uses, "모자랄때 경고음(&S):", {120, 1560, 1700, 300});
  cmdSelectFX[0].Caption("...");
  AddButton(kit, uses, cmdSelectFX[0], {1850, 1530, 450, 330});
  cmdHearFX[0].Caption("▶");
  AddButton(kit, uses, cmdHearFX[0], {2350, 1530, 450, 330});

  // Effect: sight and the weapon refill.
  QWidget* effect = GroupFrame(p3, "효과(&E)", {0, 0, 4500, 1300});
  sign_row(effect, 0, "시야(&R):", 300);
  chkRecharge.Caption("장착 무기 다시 채움(&R)");
  AddCheckBox(kit, effect, chkRecharge, {120, 780, 3000, 330});

  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdAccept, {5100, 7200, 1300, 420});
  AddButton(kit, this, cmdCancel, {6500, 7200, 1300, 420});
  // Repainting copies the stored surface again, so the picture is not looked up anew each time the
  // box is uncovered.
  picItemImage->Paint = [this] { PaintPreview(picItemImage, ImageSurface, kImageSize); };
  picItemIcon->Paint = [this] { PaintPreview(picItemIcon, IconSurface, kListIconSize); };
  TabStrip_Click();
}

// Makes the off-screen surfaces that DrawItemImage and DrawItemIcon copy into and PaintPreview
// shows. Both are square and share the argument block, whose size is changed in between.
void frmModifyItem::Form_Load() {
  InitializeSurfaceArgs a;
  a.Width = a.Height = kImageSize;
  ImageSurface.InitializeSurface(&ctx_.DirectDraw, a);
  a.Width = a.Height = kListIconSize;
  IconSurface.InitializeSurface(&ctx_.DirectDraw, a);
}

// The title bar's close box counts as a cancel and clears Tag as cmdCancel_Click does; other ways
// of unloading leave it.
void frmModifyItem::Form_QueryUnload(bool& /*Cancel*/, int16_t UnloadMode) {
  if (UnloadMode == vbFormControlMenu) Tag.clear();
}

// Reads the record number from the selected row's key, since sorting separates row order from
// record order. Gives -1 when nothing is selected, which FillExisting rejects.
int32_t frmModifyItem::EditedIndex() const {
  frmItem& list = ctx_.Forms.Get<frmItem>();
  const ListView::Item* row = list.lvItemsList.SelectedItem();
  return row ? RowKeyIndex(row->Key) : -1;
}

// Splits a stored number into sign and magnitude: -30 selects the minus entry and shows 30, while
// 0 counts as plus.
void frmModifyItem::SetSigned(int16_t index, int32_t value) {
  cmbPlusMinus[static_cast<size_t>(index)]->ListIndex(value < 0 ? 1 : 0);
  Rows.Row(index).txtValue.Text(std::to_string(std::abs(value)));
}

// Joins the two halves again: 30 with the minus entry gives -30. The cast is needed because
// negation widens the value to int.
int16_t frmModifyItem::Signed(int16_t index) const {
  const int16_t v = Rows.Value(index);
  return cmbPlusMinus[static_cast<size_t>(index)]->ListIndex() == 0 ? v : static_cast<int16_t>(-v);
}

// Entry i must stay skill i, because cmbSkill_Click uses the list position as an index into
// Skills. Both the count and the vector size bound the loop.
void frmModifyItem::FillSkillBox() {
  cmbSkill.Clear();
  const EditorState& s = ctx_.State;
  for (int32_t i = 0; i < s.SkillCount && static_cast<size_t>(i) < s.Skills.size(); ++i)
    cmbSkill.AddItem(s.Skills[static_cast<size_t>(i)].Name);
}

// Fills the controls for an item that does not exist yet; no record is added until
// cmdAccept_Click, so cancelling leaves no trace in EditItems.
void frmModifyItem::FillNew() {
  edited_index_ = -1;
  txtName.Text("새 아이템");
  txtDescribe.Text({});
  txtNotEnoghText.Text({});
  cmbClass.ListIndex(0);
  cmbArmType.ListIndex(0);
  Rows.Tag = "PUTTING";
  for (const RowRange& r : kRanges) Rows.Row(r.index).txtValue.Text(r.index == 4 ? "1" : "0");
  Rows.Tag.clear();
  for (int16_t i : kSignedRows) cmbPlusMinus[static_cast<size_t>(i)]->ListIndex(0);
  cmdLinkUse.Tag.clear();
  lblUseID.Caption("[ID]『』");
  for (auto& b : cmdHearFX) {
    b.Tag.clear();
    b.Enabled(false);
  }
  cmdItemImage.Tag = "0";
  cmdIconImage.Tag = "1";
  Tag = "3";
  FillSkillBox();
  // With the tag empty, a click event from the selection below gets through cmbSkill_Click and
  // brings in the first skill's numbers.
  cmbSkill.Tag.clear();
  if (cmbSkill.ListCount() > 0) cmbSkill.ListIndex(0);
  chkRecharge.Value(0);
}

void frmModifyItem::FillExisting() {
  EditorState& s = ctx_.State;
  const int32_t index = EditedIndex();
  if (index < 0 || index >= s.EditItemCount || static_cast<size_t>(index) >= s.EditItems.size()) {
    ctx_.Log("frmModifyItem: the item list has no selected item");
    Tag = "4";
    return;
  }
  edited_index_ = index;
  const ItemRecord& r = s.EditItems[static_cast<size_t>(index)];
  txtName.Text(r.Name);
  // Stored numbers outside a range show clamped (the row's own step) and are written so.
  Rows.Fill({{5, r.Price}, {0, r.CastSpeed}, {4, r.Level}, {10, std::abs(r.MaxSkillUses)}, {11, r.DamageBonus},
             {12, r.SkillRange}, {13, r.SkillMoveInterval}, {14, r.Sight}});
  // A kind or weapon type outside its list selects nothing and is kept on OK.
  cmbClass.ListIndex(r.Kind < cmbClass.ListCount() ? r.Kind : -1);
  cmbArmType.ListIndex(r.WeaponType < cmbArmType.ListCount() ? r.WeaponType : -1);
  txtDescribe.Text(r.Description);
  cmdItemImage.Tag = std::to_string(r.ImageIndex);
  cmdIconImage.Tag = std::to_string(r.IconIndex);
  txtNotEnoghText.Text(r.NotEnoughText);
  cmdLinkUse.Tag = r.UseEvent;
  lblUseID.Caption("[ID]『" + r.UseEvent + "』");
  cmdHearFX[1].Tag = r.ItemSound;
  cmdHearFX[0].Tag = r.NotEnoughSound;
  for (auto& b : cmdHearFX) b.Enabled(!b.Tag.empty());
  Rows.Tag = "PUTTING";
  SetSigned(6, r.Vital);
  SetSigned(7, r.Mana);
  SetSigned(8, r.Offense);
  SetSigned(9, r.Defense);
  SetSigned(3, r.ResistFire);
  SetSigned(2, r.ResistIce);
  SetSigned(1, r.ResistLightning);
  Rows.Tag.clear();
  FillSkillBox();
  // A filled tag makes cmbSkill_Click return at once. Otherwise a click event from selecting the
  // skill would replace the item's own speed, damage, range and interval with the skill's.
  cmbSkill.Tag = "NO";
  int32_t found = -1;
  for (int32_t i = 0; i < cmbSkill.ListCount(); ++i)
    if (cmbSkill.List(i) == r.SkillName) {
      found = i;
      break;
    }
  cmbSkill.ListIndex(found);
  cmbSkill.Tag.clear();
  // Just the raw value -1 ticks the box; any other stored value shows it unticked.
  chkRecharge.Value(r.Recharge.Raw() == -1 ? 1 : 0);
  cmbPlusMinus[0]->ListIndex(0);
  Tag = "4";
}

void frmModifyItem::Activate() {
  // Tag 1 asks for a new item and 2 for an existing one; the fill functions change it to 3 or 4.
  // The picker handlers call Activate again on return, and without this check a refill would
  // discard what the user had entered.
  if (Tag == "3" || Tag == "4") return;
  cmdAccept.Enabled(false);
  if (Tag == "1")
    FillNew();
  else
    FillExisting();
  TabStrip.SelectedIndex(1);
  TabStrip_Click();
  bool enabled = false;
  UpdateAcceptButton(enabled);
  DrawItemImage();
  DrawItemIcon();
  if (FocusName && isVisible()) FocusName();
}

void frmModifyItem::TabStrip_Click() {
  const int32_t tab = TabStrip.SelectedIndex();
  Picture1.Visible(tab == 1);
  Picture2.Visible(tab == 2);
  // Tabs count from 1. Any selection other than the first two, none included, shows the Effect
  // page, so exactly one page is visible.
  Picture3.Visible(tab != 1 && tab != 2);
}

// Requires text in the name, the price (row 5) and the description. A price of 0 counts as filled,
// since the text is tested and not the value.
void frmModifyItem::UpdateAcceptButton(bool& Enabled) {
  Enabled = !txtName.Text().empty() && !Rows.Row(5).txtValue.Text().empty() && !txtDescribe.Text().empty();
  cmdAccept.Enabled(Enabled);
}

void frmModifyItem::txtName_Change() {
  bool enabled = false;
  UpdateAcceptButton(enabled);
  Caption("아이템 등록 - " + txtName.Text());
}

void frmModifyItem::txtDescribe_Change() {
  bool enabled = false;
  UpdateAcceptButton(enabled);
}

// Copies the chosen skill's numbers into the rows as a starting point, replacing whatever stood
// there; the user may then change them for this item. Does nothing while the tag is filled, as
// during FillExisting.
void frmModifyItem::cmbSkill_Click() {
  if (!cmbSkill.Tag.empty()) return;
  const int32_t i = cmbSkill.ListIndex();
  const EditorState& s = ctx_.State;
  if (i < 0 || i >= s.SkillCount || static_cast<size_t>(i) >= s.Skills.size()) return;
  const SkillRecord& skill = s.Skills[static_cast<size_t>(i)];
  Rows.SetValue(0, skill.CastTime);
  Rows.SetValue(11, skill.Damage);
  Rows.SetValue(12, skill.Range);
  Rows.SetValue(13, skill.MoveInterval);
}

void frmModifyItem::cmdItemImage_Click() {
  const int32_t picked = PickItemImage(ctx_, "아이템 이미지를 선택하십시오");
  if (picked != -1) {
    cmdItemImage.Tag = std::to_string(picked);
    DrawItemImage();
  }
  Activate();
}

void frmModifyItem::cmdIconImage_Click() {
  const int32_t picked = PickItemIcon(ctx_, "아이템 아이콘");
  if (picked != -1) {
    cmdIconImage.Tag = std::to_string(picked);
    DrawItemIcon();
  }
  Activate();
}

// Looks up the picture by the number in the button's tag and copies it to the surface, then shows
// it at once rather than waiting for a repaint. PaintPreview reads only that surface, so each
// change of the tag needs this call.
void frmModifyItem::DrawItemImage() {
  clsLayer5& view = ctx_.State.ItemImageLayer();
  const int16_t index = ItemTagNumber(cmdItemImage.Tag);
  // A negative position is raised to 0, so -1 copies from the left edge instead of outside the
  // source.
  const int32_t x = std::max(0, view.GetTileImageX(index));
  const int32_t y = std::max(0, view.GetTileImageY(index));
  ImageSurface.BLTFast(view.GetTileImageSurface(), 0, 0, kImageSize, kImageSize, x, y);
  PaintPreview(picItemImage, ImageSurface, kImageSize);
}

void frmModifyItem::DrawItemIcon() {
  clsLayer5& view = ctx_.State.ItemIconLayer();
  const int16_t index = ItemTagNumber(cmdIconImage.Tag);
  const int32_t x = std::max(0, view.GetTileImageX(index));
  const int32_t y = std::max(0, view.GetTileImageY(index));
  IconSurface.BLTFast(view.GetTileImageSurface(), 0, 0, kListIconSize, kListIconSize, x, y);
  PaintPreview(picItemIcon, IconSurface, kListIconSize);
}

void frmModifyItem::PaintPreview(qt::QtPictureBox* box, clsDirectDraw& surface, int32_t size) {
  if (!box) return;
  clsDirectDraw& screen = ctx_.State.PrimarySurface();
  // The primary surface is shared by both boxes, so it is clipped to the right window before each
  // copy.
  screen.ClippingHwnd(box->hWnd());
  screen.BLT(surface, 0, 0, size, size, 0, 0, false);
}

// The chosen sound is kept in the play button's tag, where cmdHearFX_Click plays it from and
// cmdAccept_Click saves it. The same tag decides whether the button is enabled.
void frmModifyItem::cmdSelectFX_Click(int16_t Index) {
  CommandButton& play = cmdHearFX[static_cast<size_t>(Index)];
  const std::string picked = OpenSoundList(ctx_, "WAVW", "웨이브 파일을 선택해 주십시오", this);
  // A cancelled picker removes the sound.
  play.Tag = picked == "-1" ? std::string() : picked;
  play.Enabled(!play.Tag.empty());
  Activate();
}

void frmModifyItem::cmdHearFX_Click(int16_t Index) {
  HearSoundFile(ctx_, *this, cmdHearFX[static_cast<size_t>(Index)].Tag);
}

void frmModifyItem::cmdLinkUse_Click() {
  // Asks again until a public event is chosen or the choice is given up; any other event brings
  // the message box and another round.
  while (true) {
    bool cancelled = false;
    bool is_public = false;
    const int32_t index = SelectEvent(ctx_, "이 아이템을 사용할때 호출될 이벤트를 선택하십시오", true, cancelled,
                                      is_public, cmdLinkUse.Tag);
    const EditorState& s = ctx_.State;
    if (cancelled || index < 0) {
      // A cancel removes the link; a refusal (the event window is open) keeps it.
      if (!EventWindowOpen(ctx_)) {
        cmdLinkUse.Tag.clear();
        lblUseID.Caption("[이름]『』");
      }
      break;
    }
    if (is_public && static_cast<size_t>(index) < s.PublicEvents.size()) {
      cmdLinkUse.Tag = s.PublicEvents[static_cast<size_t>(index)].Name;
      lblUseID.Caption("[이름]『" + cmdLinkUse.Tag + "』");
      break;
    }
    ctx_.Boxes().Show("전역 이벤트만 선택 가능합니다", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
  }
  Activate();
}

void frmModifyItem::Label4_Click() {
  ctx_.Boxes().Show(
      "[참고]\r\n\r\n여기서 지정된 레벨에 따라서 플레이어가 NPC를 죽일때 랜덤하게 아이템을 얻을 수 있습니다.\r\n\r\n만약 "
      "레벨을 0 으로 지정할 경우 레벨 제한 없이 언제든지 이 아이템을 얻을 수 있게 됩니다.",
      ui::MsgIcon::Information, ui::MsgButtons::Ok, kEditorTitle);
}

// True means refused, after a message and with the focus back on the name. The checks run in
// order: a clash with another record, a semicolon, then a name that is just a number, such as 123.
bool frmModifyItem::NameRefused() {
  const EditorState& s = ctx_.State;
  const std::string name = txtName.Text();
  const bool existing = Tag == "4";
  auto refuse = [this](const std::string& text, ui::MsgIcon icon) {
    ctx_.Boxes().Show(text, icon, ui::MsgButtons::Ok, kEditorTitle);
    if (FocusName) FocusName();
    return true;
  };
  for (int32_t i = 0; i < s.EditItemCount && static_cast<size_t>(i) < s.EditItems.size(); ++i) {
    // An item keeps its own name; a clash is with any other record, duplicates included.
    if (existing && i == edited_index_) continue;
    if (s.EditItems[static_cast<size_t>(i)].Name == name)
      return refuse("이미 존재하는 아이템 이름입니다 :『" + name + "』\r\n다른 이름으로 설정해 주십시오",
                    ui::MsgIcon::Critical);
  }
  if (name.find(';') != std::string::npos) return refuse("아이템 이름이 세미 콜론(;)", ui::MsgIcon::Critical);
  if (!IsNotIntegerText(name)) return refuse("아이템 이름은 숫자로만 될 수 없습니다", ui::MsgIcon::Exclamation);
  return false;
}

void frmModifyItem::cmdAccept_Click() {
  EditorState& s = ctx_.State;
  const bool is_new = Tag == "3";
  if (!is_new && Tag != "4") return;
  // All checks come before the first change, so a refused OK leaves the list and the records
  // alone.
  if (!BoxTextsFit(ctx_, *this,
                   {{txtName, "아이템 이름"},
                    {txtDescribe, "아이템 설명", BoxLines::Several},
                    {txtNotEnoghText, "스킬 모자랄때 경고문"}}))
    return;
  if (NameRefused()) return;
  frmItem& list = ctx_.Forms.Get<frmItem>();
  int32_t index = edited_index_;
  if (is_new) {
    // A new item takes the slot right after the counted records: with 12 items it gets index 12
    // and the count becomes 13. The resize also cuts off any leftovers past that slot.
    index = s.EditItemCount;
    s.EditItems.resize(static_cast<size_t>(index) + 1);
    s.EditItemCount = index + 1;
  } else if (index < 0 || index >= s.EditItemCount || static_cast<size_t>(index) >= s.EditItems.size()) {
    return;
  }
  // Taken after the resize, which may move the records and would leave an earlier reference
  // dangling.
  ItemRecord& r = s.EditItems[static_cast<size_t>(index)];
  // The slot may hold an old record when the vector was longer than the count, so it is blanked
  // first.
  if (is_new) r = ItemRecord{};
  r.Name = txtName.Text();
  r.Price = Rows.Value(5);
  r.Level = static_cast<uint8_t>(Rows.Value(4));
  r.CastSpeed = static_cast<uint8_t>(Rows.Value(0));
  r.Vital = Signed(6);
  r.Mana = Signed(7);
  r.Offense = Signed(8);
  r.Defense = Signed(9);
  r.ResistFire = Signed(3);
  r.ResistIce = Signed(2);
  r.ResistLightning = Signed(1);
  if (cmbClass.ListIndex() >= 0) r.Kind = static_cast<uint8_t>(cmbClass.ListIndex());
  if (cmbArmType.ListIndex() >= 0) r.WeaponType = static_cast<uint8_t>(cmbArmType.ListIndex());
  r.ImageIndex = ItemTagNumber(cmdItemImage.Tag);
  r.IconIndex = ItemTagNumber(cmdIconImage.Tag);
  r.UseEvent = cmdLinkUse.Tag;
  r.Description = txtDescribe.Text();
  r.ItemSound = cmdHearFX[1].Tag;
  r.NotEnoughSound = cmdHearFX[0].Tag;
  r.NotEnoughText = txtNotEnoghText.Text();
  r.SkillName = cmbSkill.Text();
  r.MaxSkillUses = Rows.Value(10);
  r.DamageBonus = Rows.Value(11);
  r.SkillRange = Rows.Value(12);
  r.SkillMoveInterval = Rows.Value(13);
  r.Sight = Rows.Value(14);
  r.SightNegative = cmbPlusMinus[0]->ListIndex() != 0;
  r.Recharge = chkRecharge.Value() == 1;

  ListView& rows = list.lvItemsList;
  if (is_new) {
    // The key carries the record index, as EditedIndex and the list's delete command expect.
    rows.Add("I" + std::to_string(index), r.Name, 1);
    // The list may be sorted: the new row goes to its place and is found by its key.
    rows.Sort();
    const std::string key = "I" + std::to_string(index);
    for (int32_t i = 1; i <= rows.Count(); ++i)
      if (rows.ListItems(i).Key == key) {
        SetItemListRow(ctx_, i, index);
        rows.SelectedIndex(i);
        break;
      }
  } else if (ListView::Item* row = rows.SelectedItem()) {
    row->Text = r.Name;
    SetItemListRow(ctx_, rows.SelectedIndex(), index);
  }
  rows.Refresh();
  // Moving Tag off 3 and 4 lets the next Activate fill the window afresh.
  Tag = is_new ? "1" : "2";
  Hide();
}

// The edits exist only in the controls, so clearing the tag and hiding is enough to drop them.
void frmModifyItem::cmdCancel_Click() {
  Tag.clear();
  Hide();
}

}  // namespace velna::editor
