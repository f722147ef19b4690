/*
 * Edits the player classes in a working copy, EditPlayerClasses, which replaces the live table
 * only after accept has saved the file. Opening reads the file into the live table, copies that
 * into the working one and calls Activate to fill the controls. ShowClass carries the selected
 * tab's record into the controls; Store and the click handlers carry changes back through
 * Current(), so a tab can be left without a separate save. The level-up table and bonus belong to
 * the first class whichever tab is open. Filling a control can itself trigger a store, so the tab
 * must be selected before its record is shown.
 */
#include "editor/database/frm_player_class.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

#include "editor/database/dialog_parts.h"
#include "editor/database/exp_table_input.h"
#include "editor/database/exp_table_model.h"
#include "editor/database/file_boxes.h"
#include "editor/database/list_label_edit.h"
#include "editor/database/unread_files.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/dialog_keys.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/sheet_picks.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/default_exp_table.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// Side of the face and image previews in pixels. The layout calls count 15 units to the pixel, so
// a box is placed as 64 * 15 = 960 units wide.
constexpr int32_t kClassFrame = 64;
constexpr int32_t kClassCell = 8;
constexpr int16_t kMasteryRow = 8;
constexpr int16_t kBonusRow = 12;
// The one title these boxes of the window carry as the kit always spelled it.
constexpr const char* kOddTitle = "Kestrovane Games Vlena";

// Limits of one value row. The index ties together this table, the AddValueRow calls in
// MakeWidgets and the cases of Store, so a new row needs all three.
struct ClassRowDesign {
  int16_t index;
  int16_t min;
  int16_t max;
};
// Row 8 holds only the size of a mastery, 0 to 999; the sign comes from cmbPlusMinus, which gives
// -999 to 999 in the record. Row 9 stops at 255 because the sight is stored in one byte.
constexpr ClassRowDesign kClassRows[] = {{0, 1, 2048}, {1, 0, 2048}, {2, 0, 2048}, {3, 0, 2048}, {4, 1, 2048},  {5, 0, 2048},
                               {6, 0, 2048}, {7, 0, 2048}, {8, 0, 999},  {9, 0, 255},  {12, 0, kMaxBonusPerLevel}};

// Row r of the list shows WeaponMastery[r - 1], so the order here is the record's order and that
// array needs an entry for each name.
constexpr const char* kWeaponRows[] = {"칼", "창", "활", "도끼", "스태프", "원드", "기타#1", "기타#2", "기타#3", "기타#4",
                                       "기타#5"};

// Writes a sign in every case, 0 as "+0" and -30 as "-30": lvArmMastery_ItemClick reads the first
// character as the sign and the rest as the number.
std::string SignedText(int32_t v) { return v >= 0 ? "+" + std::to_string(v) : std::to_string(v); }

}  // namespace

// The value rows get their limits and their Store callback, and the dragger is created, before
// MakeWidgets builds the controls. The click handlers are connected afterwards.
frmPlayerCharacter::frmPlayerCharacter(EditorContext& ctx)
    : Form(ctx.Kit, "frmPlayerCharacter", Qt::Dialog), Rows([&ctx] { ctx.Beep(); }), ctx_(ctx) {
  Caption("플레이어 캐릭터 초기설정");
  for (const ClassRowDesign& r : kClassRows) Rows.Add(r.index, {r.min, r.max, 1, ValueRowKind::Plain});
  Rows.Store = [this](int16_t index) { Store(index); };
  // Placeholder captions until Activate puts in the class names. The ampersand makes the digit the
  // tab's access key, and TabCaption keeps it there.
  for (int32_t i = 1; i <= 8; ++i) TabStrip.AddTab("C" + std::to_string(i), "&" + std::to_string(i));
  cmbPlusMinus.AddItem("+");
  cmbPlusMinus.AddItem("-");
  lvArmMastery.ColumnHeaders = {"종류", "숙달도"};
  lvExpTable.ColumnHeaders = {"목표 레벨", "레벨업 요구 경험치"};
  lvExpTable.MultiSelect = true;
  dragger_ = std::make_unique<clsLayer5>(ctx.State.Engine, ctx.EditorFolder());
  MakeWidgets();
  TabStrip.Click = [this] { TabStrip_Click(); };
  txtName.Change = [this] { txtName_Change(); };
  lvArmMastery.ItemClick = [this] { lvArmMastery_ItemClick(); };
  cmbPlusMinus.Click = [this] { cmbPlusMinus_Click(); };
  cmdCharFace.Click = [this] { cmdCharFace_Click(); };
  cmdCharImage.Click = [this] { cmdCharImage_Click(); };
  // The index is captured by value because the handlers run long after the loop has ended; 0 is
  // the hit sound and 1 the death sound.
  for (int16_t i = 0; i < 2; ++i) {
    cmdSelectFX[static_cast<size_t>(i)].Click = [this, i] { cmdSelectFX_Click(i); };
    cmdHearFX[static_cast<size_t>(i)].Click = [this, i] { cmdHearFX_Click(i); };
  }
  cmdSkills.Click = [this] { cmdSkills_Click(); };
  cmdExpModfy.Click = [this] { cmdExpModfy_Click(); };
  cmdExpDefault.Click = [this] { cmdExpDefault_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  // 확인 and 취소 are the default and cancel buttons: the window hears Enter and Esc itself.
  KeyPreview = true;
}

void frmPlayerCharacter::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  DialogKeys(*this, KeyCode, Shift, &cmdAccept, &cmdCancel);
}

// The picture box holds this form as a sink, so the form withdraws before its own part is
// destroyed. The pointer is null if no box was ever bound.
frmPlayerCharacter::~frmPlayerCharacter() {
  if (dragger_box_) dragger_box_->RemoveSink(this);
}

void frmPlayerCharacter::MakeWidgets() {
  FormKit& kit = ctx_.Kit;
  resize(660, 640);
  AddTabStrip(kit, this, TabStrip, {120, 120, 9600, 330});
  StaticText(this, "클래스 이름 (&N):", {120, 570, 1600, 300});
  QLineEdit* name = AddTextBox(kit, this, txtName, {1750, 540, 2600, 330});
  KeepBoxText(*name);
  // Keeps the line edit within reach of cmdAccept_Click, which puts the cursor in the name box
  // when a class has no name.
  FocusName = [name] {
    name->setFocus();
    name->selectAll();
  };
  picCharFace = AddPictureBox(kit, this, "picCharFace", {120, 1000, kClassFrame * 15, kClassFrame * 15});
  cmdCharFace.Caption("선택(&F)...");
  AddButton(kit, this, cmdCharFace, {120, 2020, 960, 360});
  picCharImage = AddPictureBox(kit, this, "picCharImage", {1300, 1000, kClassFrame * 15, kClassFrame * 15});
  cmdCharImage.Caption("선택(&C)...");
  AddButton(kit, this, cmdCharImage, {1300, 2020, 960, 360});

  QWidget* stats = GroupFrame(this, "속성 (&A)", {2450, 900, 4300, 2150});
  StaticText(stats, "시작시기본값", {1750, 230, 1200, 300});
  StaticText(stats, "레벨업보너스", {3000, 230, 1200, 300});
  const char* stat_rows[] = {"생명력 (Vital) ", "마법력 (Mana)", "공력력 (Offense)", "방어력 (Defense)"};
  // Each line pairs a starting value with its bonus per level: r = 2 places row 4 (offense) and
  // row 5 (its bonus) at y = 560 + 2 * 380 = 1320.
  for (int16_t r = 0; r < 4; ++r) {
    const int32_t y = 560 + r * 380;
    StaticText(stats, stat_rows[r], {120, y + 30, 1600, 300});
    AddValueRow(Rows, static_cast<int16_t>(2 * r), stats, {1750, y, 650, 330}, {2420, y, 500, 330}, &kit);
    AddValueRow(Rows, static_cast<int16_t>(2 * r + 1), stats, {3000, y, 650, 330}, {3670, y, 500, 330}, &kit);
  }
  StaticText(this, "시야(&R) :", {120, 2600, 900, 300});
  AddValueRow(Rows, 9, this, {1050, 2570, 600, 330}, {1700, 2570, 600, 330}, &kit);

  StaticText(this, "무기별 숙달도(&T):", {6900, 570, 2000, 300});
  QTreeWidget* mastery = AddListView(kit, this, lvArmMastery, {6900, 900, 2820, 2350});
  mastery->setColumnWidth(0, 90);
  FollowCurrentRow(lvArmMastery, *mastery, &kit);
  AddComboBox(kit, this, cmbPlusMinus, {6900, 3330, 600, 330});
  AddValueRow(Rows, kMasteryRow, this, {7550, 3330, 700, 330}, {8300, 3330, 1420, 330}, &kit);

  StaticText(this, "얻어 맞을 때(&H) :", {120, 3120, 1600, 300});
  StaticText(this, "사망할 떄(&D) :", {120, 3540, 1600, 300});
  for (size_t i = 0; i < 2; ++i) {
    const int32_t y = 3090 + static_cast<int32_t>(i) * 420;
    cmdSelectFX[i].Caption("...");
    AddButton(kit, this, cmdSelectFX[i], {1750, y, 450, 330});
    cmdHearFX[i].Caption("▶");
    AddButton(kit, this, cmdHearFX[i], {2250, y, 450, 330});
  }
  cmdSkills.Caption("초기 스킬(&S)...");
  AddButton(kit, this, cmdSkills, {4800, 3090, 1900, 400});

  QWidget* shared = GroupFrame(this, "레벨업 (모든 클래스 공통)", {120, 4150, 9600, 4500});
  QTreeWidget* exp = AddListView(kit, shared, lvExpTable, {120, 300, 5200, 4050});
  exp->setColumnWidth(0, 110);
  cmdExpModfy.Caption("수정(&M)");
  cmdExpDefault.Caption("기본값(&D)");
  AddButton(kit, shared, cmdExpModfy, {5500, 300, 1500, 400});
  AddButton(kit, shared, cmdExpDefault, {5500, 780, 1500, 400});
  StaticText(shared, "레벨업할 때 능력치 보너스(&B) :", {5500, 1400, 3900, 300});
  AddValueRow(Rows, kBonusRow, shared, {5500, 1750, 700, 330}, {6250, 1750, 1500, 330}, &kit);

  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdAccept, {6980, 8820, 1300, 420});
  AddButton(kit, this, cmdCancel, {8420, 8820, 1300, 420});
  // The face is blitted straight onto the box's window and not kept in a surface of its own, so it
  // has to be drawn again at each repaint.
  picCharFace->Paint = [this] { DrawFace(); };
}

// The preview surface is set up before BindDragger, which hands its address to the dragger. The
// weapon rows start without a number; ShowClass fills in the second column.
void frmPlayerCharacter::Form_Load() {
  FillExpRows(lvExpTable);
  InitializeSurfaceArgs a;
  a.What = "the player class preview";
  a.Width = a.Height = kClassFrame;
  a.TransparentColor = ctx_.State.Engine.ColorKey;
  PreviewSurface.InitializeSurface(&ctx_.DirectDraw, a);
  BindDragger(*picCharImage);
  for (const char* w : kWeaponRows) lvArmMastery.Add({}, w);
  lvArmMastery.Refresh();
}

// Can be called again with another box: the form first leaves the old one, so a release of the
// mouse there no longer writes into the record. The 1 by 1 selection set here lasts until
// ShowClass loads the class's own.
void frmPlayerCharacter::BindDragger(ui::PictureBox& box) {
  if (dragger_box_) dragger_box_->RemoveSink(this);
  clsLayer5& d = *dragger_;
  d.Initialize("", &box, nullptr, nullptr, nullptr, kClassCell, "PC 드래거", &PreviewSurface);
  d.MakeMapchip();
  d.VisibleSelCursor(true);
  d.NormalCursorWidth(1);
  d.GridColor(0x808080);
  d.VisibleGrid(true);
  d.DragAllow(0);
  d.DragWidth(1);
  d.DragHeight(1);
  d.SelectColor(0xFF00);
  // Heard after the view: the selection is the view's by then.
  box.AddSink(this);
  dragger_box_ = &box;
}

// The button and the position are ignored, as the finished selection is read from the dragger.
void frmPlayerCharacter::MouseUp(int16_t, int16_t, float, float) { ctx_.Kit.Run([this] { picCharImage_MouseUp(); }); }

// Stores the box in the dragger's own units, the same four values ShowClass hands back, so
// returning to a tab restores the box. Each is narrowed to one byte.
void frmPlayerCharacter::picCharImage_MouseUp() {
  PlayerRecord& c = Current();
  const clsLayer5& d = *dragger_;
  c.CrashX = static_cast<uint8_t>(d.SelectedX());
  c.CrashY = static_cast<uint8_t>(d.SelectedY());
  c.WidthArea = static_cast<uint8_t>(d.DragWidth());
  c.HeightArea = static_cast<uint8_t>(d.DragHeight());
}

// With no tab selected CurrentClass() is -1, which the clamp turns into class 0, so the reference
// is to a real record. It points into the working copy: writing through it is the edit.
PlayerRecord& frmPlayerCharacter::Current() {
  const int32_t c = std::clamp(CurrentClass(), 0, static_cast<int32_t>(kPlayerClassCount) - 1);
  return ctx_.State.EditPlayerClasses[static_cast<size_t>(c)];
}

// The tab counts from 1 and is not clamped as in Current(), so the caller has to pass an existing
// tab.
void frmPlayerCharacter::TabCaption(int32_t tab) {
  // The tab's own caption is the model's; it is rebuilt from the number and the name.
  const std::string& name = ctx_.State.EditPlayerClasses[static_cast<size_t>(tab - 1)].Name;
  TabStrip.SetCaption(tab, "&" + std::to_string(tab) + " " + name);
}

// Rebuilds the whole window from the working copy, so a handler must put its result into the
// record before calling this; a value left only in a control or its Tag is overwritten.
void frmPlayerCharacter::Activate() {
  ReloadExpRows(lvExpTable, ctx_.State.EditPlayerClasses[0]);
  for (int32_t tab = 1; tab <= TabStrip.Count(); ++tab) TabCaption(tab);
  ShowClass();
  // The weapon selection goes back to the first row. ShowClass may have loaded the mastery of
  // another row, so the sign and number are read again for this one.
  lvArmMastery.SelectedIndex(1);
  lvArmMastery_ItemClick();
}

void frmPlayerCharacter::TabStrip_Click() { ShowClass(); }

// Nothing is saved from the tab being left, as its edits are already in its record. The order
// matters further down: the image name and the collision box are set before DrawCharImage uses
// them.
void frmPlayerCharacter::ShowClass() {
  PlayerRecord& c = Current();
  // A changed text runs txtName_Change, which writes the same name back and switches the accept
  // button to suit this class.
  txtName.Text(c.Name);
  // Each text runs the number step, which clamps (with a beep) and stores back.
  const std::pair<int16_t, int32_t> values[] = {{0, c.MaxVital},      {2, c.MaxMana},      {4, c.Offense},
                                                {6, c.Defense},       {1, c.VitalPerLevel}, {3, c.ManaPerLevel},
                                                {5, c.OffensePerLevel}, {7, c.DefensePerLevel}, {9, c.Sight}};
  // The numbers were copied out of the record before the loop, so the stores made along the way
  // cannot alter those still to be shown. A vital of 5000 is shown as 2048, and 2048 then replaces
  // it in the record.
  for (const auto& [index, value] : values) {
    Rows.Row(index).txtValue.Text(std::to_string(value));
    // A text that did not change ran nothing: the shown value is stored all the same.
    Store(index);
  }
  // The bonus is the first class's, whichever class is shown.
  Rows.Row(kBonusRow).txtValue.Text(std::to_string(ctx_.State.EditPlayerClasses[0].BonusPerLevel));
  // DrawCharImage looks up the sheet by this Tag and not by the record.
  cmdCharImage.Tag = c.ImageFile;
  dragger_->SelectedX(c.CrashX);
  dragger_->SelectedY(c.CrashY);
  dragger_->DragWidth(c.WidthArea);
  dragger_->DragHeight(c.HeightArea);
  for (int32_t r = 1; r <= lvArmMastery.Count(); ++r)
    lvArmMastery.ListItems(r).SubItems = {SignedText(c.WeaponMastery[static_cast<size_t>(r - 1)])};
  lvArmMastery.Refresh();
  // The Tags are the file names the play buttons use; an empty one disables its button.
  cmdHearFX[0].Tag = c.HitSound;
  cmdHearFX[1].Tag = c.DeathSound;
  for (auto& b : cmdHearFX) b.Enabled(!b.Tag.empty());
  DrawCharImage();
  DrawFace();
  // Comes after the list has been refilled. The sign and number boxes still hold the previous
  // class's mastery and must take this class's before they are edited.
  if (lvArmMastery.SelectedIndex() > 0) lvArmMastery_ItemClick();
}

// Moves one row's value into the record of the selected tab. ShowClass calls it directly as well,
// so it must give the same result when run twice.
void frmPlayerCharacter::Store(int16_t index) {
  PlayerRecord& c = Current();
  const int16_t v = Rows.Value(index);
  switch (index) {
    // The current value follows the maximum, so merely showing a class makes Vital equal to
    // MaxVital; the mana row does the same.
    case 0: c.MaxVital = c.Vital = v; break;
    case 1: c.VitalPerLevel = v; break;
    case 2: c.MaxMana = c.Mana = v; break;
    case 3: c.ManaPerLevel = v; break;
    case 4: c.Offense = v; break;
    case 5: c.OffensePerLevel = v; break;
    case 6: c.Defense = v; break;
    case 7: c.DefensePerLevel = v; break;
    // The list text is written first because StoreMasteryRow reads the number from there: "-" in
    // the combo and 30 in the box become "-30" in the list, then -30 in the record. With no weapon
    // selected nothing is stored.
    case kMasteryRow:
      if (ListView::Item* row = lvArmMastery.SelectedItem()) {
        row->SubItems = {(cmbPlusMinus.ListIndex() == 1 ? "-" : "+") + Rows.Row(kMasteryRow).txtValue.Text()};
        lvArmMastery.Refresh();
        StoreMasteryRow();
      }
      break;
    case 9: c.Sight = static_cast<uint8_t>(v); break;
    // Goes to the first class, not to Current(), to match where ShowClass reads it.
    case kBonusRow: ctx_.State.EditPlayerClasses[0].BonusPerLevel = static_cast<uint8_t>(v); break;
    default: break;
  }
}

// Takes the number from the list, so callers update the row's text beforehand. With row 3 showing
// "-30", WeaponMastery[2] becomes -30; text that cannot be read as a number stores 0.
void frmPlayerCharacter::StoreMasteryRow() {
  const int32_t r = lvArmMastery.SelectedIndex();
  if (r < 1 || r > static_cast<int32_t>(PlayerRecord::kWeaponTypes)) return;
  const auto v = ReadRowNumber(lvArmMastery.ListItems(r).SubItem(1));
  Current().WeaponMastery[static_cast<size_t>(r - 1)] = static_cast<int16_t>(v ? *v : 0);
}

// Splits the shown text: "-30" selects the minus entry and puts 30 in the value row. An empty text
// gives minus and 0.
void frmPlayerCharacter::lvArmMastery_ItemClick() {
  const ListView::Item* row = lvArmMastery.SelectedItem();
  if (!row) return;
  const std::string shown = row->SubItem(1);
  // The sign is set before the number because Store joins the combo's sign to the value; the other
  // way round, the new number could be stored with the last weapon's sign.
  cmbPlusMinus.ListIndex(!shown.empty() && shown[0] == '+' ? 0 : 1);
  Rows.SetValue(kMasteryRow, std::atoi(shown.empty() ? "0" : shown.c_str() + 1));
}

// Takes the size from the record and replaces only the sign, so 30 becomes -30 and choosing plus
// brings 30 back. A mastery of 0 shows as "-0" and stays 0 in the record.
void frmPlayerCharacter::cmbPlusMinus_Click() {
  ListView::Item* row = lvArmMastery.SelectedItem();
  if (!row) return;
  const int32_t r = lvArmMastery.SelectedIndex();
  const int32_t stored = Current().WeaponMastery[static_cast<size_t>(r - 1)];
  row->SubItems = {(cmbPlusMinus.ListIndex() == 1 ? "-" : "+") + std::to_string(std::abs(stored))};
  lvArmMastery.Refresh();
  StoreMasteryRow();
}

// Runs at each change of the text, so the record and the tab caption follow the typing. The button
// reflects only the class shown; cmdAccept_Click checks the names on the other tabs.
void frmPlayerCharacter::txtName_Change() {
  cmdAccept.Enabled(!txtName.Text().empty());
  txtName_LostFocus();
}

void frmPlayerCharacter::txtName_LostFocus() {
  Current().Name = txtName.Text();
  TabCaption(TabStrip.SelectedIndex());
}

// The primary surface is shared, so it is clipped to this box's window before the blit; without
// that the face would be drawn for whichever window was set last.
void frmPlayerCharacter::DrawFace() {
  if (!picCharFace) return;
  clsLayer5& faces = ctx_.State.FaceLayer();
  const int16_t face = static_cast<int16_t>(Current().FaceIndex);
  clsDirectDraw& screen = ctx_.State.PrimarySurface();
  screen.ClippingHwnd(picCharFace->hWnd());
  screen.BLT(faces.GetTileImageSurface(), 0, 0, kClassFrame, kClassFrame, faces.GetTileImageX(face), faces.GetTileImageY(face),
             true);
}

// Copies the top left 64 by 64 pixels of the sheet. The surface is cleared first, so a class whose
// sheet is unknown or not loaded shows an empty frame and not the previous class's picture.
void frmPlayerCharacter::DrawCharImage() {
  const int16_t index = GetCharImageIndex(ctx_, cmdCharImage.Tag);
  PreviewSurface.BltColorFill(0, 0, kClassFrame, kClassFrame, 0);
  const auto& sheets = ctx_.State.Engine.CharImageSurfaces;
  if (index >= 0 && static_cast<size_t>(index) < sheets.size() && sheets[static_cast<size_t>(index)])
    PreviewSurface.BLTFast(*sheets[static_cast<size_t>(index)], 0, 0, kClassFrame, kClassFrame, 0, 0, true);
  dragger_->Refresh(false);
}

void frmPlayerCharacter::cmdCharFace_Click() {
  const int32_t face = PickFace(ctx_, Current().Name + "의 얼굴을 선택하십시오");
  // -1 means no face was picked, and the class keeps the one it has.
  if (face != -1) Current().FaceIndex = face;
  DrawFace();
  Activate();
}

void frmPlayerCharacter::cmdCharImage_Click() {
  bool cancelled = false;
  const int32_t picked = ChooseCharImage(ctx_, txtName.Text() + "의 캐릭터 이미지를 선택하십시오", true, cancelled);
  const auto& names = ctx_.State.Sheets.CharImageNames;
  if (picked != -1 && static_cast<size_t>(picked) < names.size()) {
    const std::string& file = names[static_cast<size_t>(picked)];
    const auto path = ctx_.Game().Find("chars\\" + file);
    // The record changes only when the file is found in the game's folders. Otherwise the class
    // keeps its old image, and Activate shows that one again.
    if (!path) {
      ctx_.Boxes().Show("지정한 파일이 없습니다 - " + GameFileName(ctx_, ctx_.EditorFolder() / "chars" / file),
                        ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
    } else {
      Current().ImageFile = file;
      cmdCharImage.Tag = file;
    }
  }
  Activate();
}

void frmPlayerCharacter::cmdSelectFX_Click(int16_t Index) {
  const std::string picked = OpenSoundList(ctx_, "WAVW", "웨이브 파일을 선택해 주십시오", this);
  // "-1" is stored as an empty name, which leaves the class without this sound and disables its
  // play button.
  const std::string file = picked == "-1" ? std::string() : picked;
  cmdHearFX[static_cast<size_t>(Index)].Tag = file;
  (Index == 0 ? Current().HitSound : Current().DeathSound) = file;
  for (auto& b : cmdHearFX) b.Enabled(!b.Tag.empty());
  Activate();
}

void frmPlayerCharacter::cmdHearFX_Click(int16_t Index) {
  HearSoundFile(ctx_, *this, cmdHearFX[static_cast<size_t>(Index)].Tag);
}

void frmPlayerCharacter::cmdSkills_Click() {
  EditorState& s = ctx_.State;
  // The picker's list is shared state used in both directions: it goes in with the class's skills
  // and comes back with the chosen ones, which are taken only if the picker was not cancelled.
  s.SelectedSkillNames = Current().Skills;
  bool cancelled = false;
  FillSkillPickerList(ctx_, txtName.Text() + "의 초기 스킬을 선택하십시오", false, true, cancelled);
  if (!cancelled) Current().Skills = s.SelectedSkillNames;
  Activate();
}

// Asks until the answer can be read or is empty; an empty one leaves the table as it was. Each new
// attempt offers the selected row's value again, not the rejected text, and the value applies to
// all the selected rows.
void frmPlayerCharacter::cmdExpModfy_Click() {
  const ListView::Item* current = lvExpTable.SelectedItem();
  std::string answer_default = current ? current->SubItem(1) : std::string();
  while (true) {
    const std::string answer =
        AskExpValue(ctx_, *this, "선택된 레벨 범위에 할당되는 경험치를 입력하십시오", kOddTitle, answer_default);
    if (answer.empty()) return;
    if (const auto value = ReadExpAnswer(answer)) {
      SetSelectedExp(lvExpTable, ctx_.State.EditPlayerClasses[0], *value);
      return;
    }
    ctx_.Boxes().Show("값이 잘못되었습니다", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
  }
}

void frmPlayerCharacter::cmdExpDefault_Click() {
  if (ctx_.Boxes().Show("레벨업 요구 경험치들을 전부기본값으로 바꾸겠습니다. 계속하시겠습니까?", ui::MsgIcon::Question,
                        ui::MsgButtons::YesNo, kEditorTitle) == ui::MsgAnswer::No)
    return;
  PlayerRecord& first = ctx_.State.EditPlayerClasses[0];
  SetDefaultExpTable(first.ExpTable);
  // The table is indexed by the level itself, so list row 1 shows ExpTable[1] and entry 0 is not
  // shown. The loop ends at the shorter of the table's rows and the list.
  for (int32_t level = 1; level <= kExpRows && level <= lvExpTable.Count(); ++level)
    lvExpTable.ListItems(level).SubItems = {std::to_string(first.ExpTable[static_cast<size_t>(level)])};
  lvExpTable.Refresh();
}

// Checks, saves, then publishes. Each early return leaves the window open with its edits and the
// live classes unchanged.
void frmPlayerCharacter::cmdAccept_Click() {
  EditorState& s = ctx_.State;
  txtName_LostFocus();
  // An unnamed class would load as the defaults: its tab is shown for a name.
  for (size_t c = 0; c < kPlayerClassCount; ++c) {
    if (!s.EditPlayerClasses[c].Name.empty()) continue;
    ctx_.Boxes().Show("이 클래스의 이름을 설정해 주십시오", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kOddTitle);
    // Tabs count from 1, so class index 2 is tab 3. ShowClass then loads that class, and the name
    // box to be focused is the right one.
    TabStrip.SelectedIndex(static_cast<int32_t>(c) + 1);
    ShowClass();
    if (FocusName) FocusName();
    return;
  }
  // Every class's name goes into the file, the ones on other tabs too.
  for (size_t c = 0; c < kPlayerClassCount; ++c) {
    if (TextFitsBox(s.EditPlayerClasses[c].Name, BoxLines::One)) continue;
    // BoxTextsFit examines the text box, so the offending class has to be shown before the call.
    TabStrip.SelectedIndex(static_cast<int32_t>(c) + 1);
    ShowClass();
    BoxTextsFit(ctx_, *this, {{txtName, "클래스 이름"}});
    return;
  }
  // The level-up list and the bonus are put into the records before saving, so that the file and
  // the live copy made below both contain them.
  CommitExpTable(lvExpTable, static_cast<uint8_t>(Rows.Value(kBonusRow)), s.EditPlayerClasses);
  const DataFileResult saved = SavePlayerClasses(ctx_.Game(), s.EditPlayerClasses);
  if (!saved) {
    ShowSaveFailed(ctx_, kPlayerClassesFileName, saved);
    return;
  }
  // Only after the file has been written, so a failed save leaves the live classes as they were.
  s.PlayerClasses = s.EditPlayerClasses;
  FileWritten(s, kPlayerClassesFileName);
  // The dummy character, if there is one, is initialized again with the first class's sheet and
  // collision box. Its position and visibility are read beforehand so that it stays where it was
  // and as visible as it was.
  auto& chars = s.Engine.Characters;
  if (!chars.empty() && chars[0]) {
    clsCharacters& d = *chars[0];
    const bool visible = d.Visible();
    const int32_t x = d.X();
    const int32_t y = d.Y();
    const PlayerRecord& first = s.PlayerClasses[0];
    const int16_t index = GetCharImageIndex(ctx_, first.ImageFile);
    // Null when the image name matches no loaded sheet; the character is then initialized without
    // one.
    clsDirectDraw* sheet = index >= 0 && static_cast<size_t>(index) < s.Engine.CharImageSurfaces.size()
                               ? s.Engine.CharImageSurfaces[static_cast<size_t>(index)].get()
                               : nullptr;
    d.Initialize("더미 캐릭터", "", &s.MapLayer(), x, y, sheet, false, first.WidthArea, first.HeightArea, first.CrashX,
                 first.CrashY, 0);
    d.Visible(visible);
  }
  Hide();
}

// The working copy needs no undoing, as the next opening overwrites it from the live table.
void frmPlayerCharacter::cmdCancel_Click() { Hide(); }

void mnuPlayerCharacter_Click(EditorContext& ctx) {
  frmPlayerCharacter& f = ctx.Forms.Get<frmPlayerCharacter>();
  // A second call while the window is open would reload the file over the edits in progress.
  if (f.Visible()) return;
  EditorState& s = ctx.State;
  const std::string first_sheet = s.Sheets.CharImageNames.empty() ? std::string() : s.Sheets.CharImageNames.front();
  const DataFileResult loaded = LoadPlayerClasses(ctx.Game(), first_sheet, s.PlayerClasses);
  if (!loaded) ShowReadFailed(ctx, kPlayerClassesFileName, loaded);
  // Cut: said before its 확인 writes the classes shown over the rest.
  if (!loaded.cut_short.empty()) ShowReadInPart(ctx, kPlayerClassesFileName, loaded);
  // The copy is made before Activate, which reads only the working records. The window opens even
  // after a failed read, with what the live table holds then.
  s.EditPlayerClasses = s.PlayerClasses;
  f.Activate();
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
}

}  // namespace velna::editor
