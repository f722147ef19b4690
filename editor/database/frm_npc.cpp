/*
 * Edits an NPCRecord through four tab pages of controls. FillFrom spreads the record over them and
 * StoreInto reads them back; the image file, event names and sounds have no box of their own and
 * wait in the Tag of a button in between. Form_Load has to run before FillFrom, because it sets up
 * the preview and adds the item type rows that get ticked. Form_Activate and RefreshControlStates
 * bring the picture, captions and enabled states back in line after a change. Accepting, once its
 * checks pass, and cancelling both hide the form and leave the outcome in its Tag.
 */
#include "editor/database/frm_npc.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <algorithm>

#include "editor/database/dialog_parts.h"
#include "editor/database/movement_pattern_toolbar.h"
#include "editor/mapeditor/npcs/npc_record_editing.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/dialog_keys.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/ui/message_box.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/npc_record.h"
#include "platform/fs/game_folder.h"
#include "platform/fs/game_names.h"
#include "platform/qt/qt_picture_box.h"
#include "engine/helpers/split_integer_list.h"
#include "platform/gfx/color.h"

namespace velna::editor {

namespace {

constexpr int32_t kFrame = 64;  // the preview: one 64 × 64 frame
constexpr int16_t kFineCell = 8;    // fine cells of 8 pixels
// The row of "이동 패턴" in cmbMovementType, counted from 0; it has to follow any change in the order
// those rows are added.
constexpr int32_t kPatternMove = 5;

// The lowest and highest value one value row accepts.
struct PairDesign {
  int16_t min, max;
};
// Indexed by value row: 0 skip rate, 1 experience, 2 money, 3 image line, 4 vital, 5 offense, 6
// defense, 7 resistance, 8 level, 9 attack interval, 10 range, 11 move interval, 12 light radius,
// 13 drop chance, 14 drop count. StoreInto narrows rows 0, 7, 8, 12, 13 and 14 to uint8_t, so
// their upper ends must stay at 255 or below.
constexpr PairDesign kPairs[15] = {{0, 90},   {0, 9999}, {0, 9999}, {0, 512}, {1, 9999}, {0, 9999}, {0, 9999}, {0, 100},
                                   {1, 255},  {0, 50},   {0, 9999}, {0, 9999}, {0, 30},  {0, 100},  {0, 255}};

// The position is the stored value: Tick takes number n in ItemTypeList as row n + 1, so 11 means
// the potion row. Inserting or reordering rows would change what existing records select.
constexpr const char* kItemTypeRows[15] = {"무기 - 칼",           "무기 - 창",           "무기 - 활",
                                           "무기 - 도끼",         "무기 - 스태프",       "무기 - 원드",
                                           "무기 - 기타 무기 #1", "무기 - 기타 무기 #2", "무기 - 기타 무기 #3",
                                           "무기 - 기타 무기 #4", "무기 - 기타 무기 #5", "포션",
                                           "반지",                "목걸이",              "부적"};

// Names an item for the second column of lvItemSpec. Kind 1 is a weapon and takes its name from
// the weapon type, so kind 1 with weapon 2 gives "무기 - 활", while kind 3 gives "반지" whatever the
// weapon. The blank at kKinds[1] just holds the place of the weapon kind. A kind or weapon type
// beyond its table gives an empty text.
std::string ItemKindText(uint8_t kind, uint8_t weapon) {
  static constexpr const char* kWeapons[11] = {"칼", "창", "활", "도끼", "스태프", "원드", "기타 무기 #1",
                                               "기타 무기 #2", "기타 무기 #3", "기타 무기 #4", "기타 무기 #5"};
  static constexpr const char* kKinds[7] = {"포션", "", "갑옷", "반지", "목걸이", "부적", "유니크"};
  if (kind == 1) return weapon < 11 ? std::string("무기 - ") + kWeapons[weapon] : std::string();
  return kind < 7 ? kKinds[kind] : std::string();
}

// A combo's row by index; an index beyond its rows picks the first.
void Pick(ComboBox& c, int32_t index) { c.ListIndex(index >= 0 && index < c.ListCount() ? index : 0); }

// Sets the ticks of a list from a stored text of item numbers. The numbers count from 0 and the
// rows from 1, so 0 and 3 tick rows 1 and 4. Earlier ticks are cleared first, so the result
// depends on the text alone. With warn null, a number beyond the list is dropped silently.
void Tick(ListView& list, const std::string& text, EditorContext* warn) {
  for (int32_t i = 1; i <= list.Count(); ++i) list.ListItems(i).SmallIcon = kUntickedIcon;
  std::vector<int16_t> numbers;
  SplitIntegerList(text, numbers);
  // A text without a semicolon counts as an empty list, so a lone "3" ticks nothing.
  if (text.find(';') == std::string::npos) numbers.clear();
  for (const int32_t n : numbers) {
    if (n < 0) continue;
    // The number may come from a time when the item list was longer; it is reported and skipped,
    // and the remaining numbers are still ticked.
    if (n + 1 > list.Count()) {
      if (warn)
        warn->Boxes().Show("이 NPC에게 지정한 아이템이 없습니다 : \r\n\r\n마지막으로 저장한 당시의 아이템 인덱스 : " +
                               std::to_string(n),
                           ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
      continue;
    }
    list.ListItems(n + 1).SmallIcon = kTickedIcon;
  }
  list.Refresh();
}

// Imitates the enabled and disabled look on a plain rule. A null line is ignored.
void SetLineColour(QFrame* line, bool dark) {
  if (line) line->setStyleSheet(dark ? "color: palette(window-text);" : "color: gray;");
}

}  // namespace

// Gives the control models their rows and captions, then builds the widgets, and attaches the
// handlers last, so nothing raised during the building can run them. The form and the beep
// callback keep references to ctx, which therefore has to outlive the form.
frmNPC::frmNPC(EditorContext& ctx)
    : Form(ctx.Kit, "frmNPC", Qt::Dialog), Values([&ctx] { ctx.Beep(); }), ctx_(ctx) {
  Caption("비 사용자 캐릭터(NPC) 편집 - 새 NPC");
  // Tag is the form's result: "CANCEL" until something else happens, "INIT" after an activation,
  // then "ACCEPT" or "CANCEL" once a button closes it.
  Tag = "CANCEL";
  dragger_ = std::make_unique<clsLayer5>(ctx.State.Engine, ctx.EditorFolder());
  // The lower bound is passed a second time as the third value, so the vital row goes in as 1,
  // 9999, 1.
  for (int16_t i = 0; i < 15; ++i)
    Values.Add(i, {kPairs[i].min, kPairs[i].max, kPairs[i].min, ValueRowKind::StoreOnAccept});
  // The tabs are numbered from 1 in this order. TabStrip_Click tests for 2 and 4, and the page
  // names in MakeWidgets follow the same order.
  TabStrip.AddTab("General", "일반(&G)");
  TabStrip.AddTab("Pattern", "이동 패턴(&T)");
  TabStrip.AddTab("Battle", "전투(&H)");
  TabStrip.AddTab("Items", "획득아이템(&A)");
  // Row positions are what the record stores, so these lists must keep their order: the direction
  // is saved as row + 1, while movement type, attribute and tier are saved as the row itself. Tier
  // row 0, "(수동지정)", is the one that opens the manual ability boxes.
  for (const char* d : {"남쪽", "북쪽", "서쪽", "동쪽"}) cmbInitDirection.AddItem(d);
  for (const char* m : {"이동안함", "안절부절함", "무작위이동", "추격", "도망", "이동 패턴", "플레이어쪽 바라봄"})
    cmbMovementType.AddItem(m);
  for (const char* a : {"불", "얼음", "전기"}) cmbAttribute.AddItem(a);
  for (const char* t : {"(수동지정)", "매우 약한 NPC", "약한 NPC", "보통 NPC", "강한 NPC", "매우 강한 NPC"})
    cmbDelegate.AddItem(t);
  lvMovementPattern.ColumnHeaders = {"이름", "행동"};
  lvItemType.ColumnHeaders = {"아이템 종류"};
  lvItemSpec.ColumnHeaders = {"아이템 이름", "종류"};
  for (ListView* l : {&lvItemType, &lvItemSpec}) {
    l->CheckedIcon = kTickedIcon;
    l->UncheckedIcon = kUntickedIcon;
  }
  // A null key stands for a separator. The order matters: RefreshControlStates walks the buttons
  // from the front and stops at tbrLoad, so a button placed before it is tied to the pattern
  // movement type, and tbrLoad and those after it are not.
  const struct {
    const char* key;
    const char* tip;
  } pattern_keys[] = {{"tbrViewSouth", "남쪽 보기"},
                      {"tbrViewNorth", "북쪽 보기"},
                      {"tbrViewWest", "서쪽 보기"},
                      {"tbrViewEast", "동쪽 보기"},
                      {nullptr, nullptr},
                      {"tbrGoSouth", "남쪽으로 한발짝"},
                      {"tbrGoNorth", "북쪽으로 한발짝"},
                      {"tbrGoWest", "서쪽으로 한발짝"},
                      {"tbrGoEast", "동쪽으로 한발짝"},
                      {nullptr, nullptr},
                      {"tbrGoThere", "이동"},
                      {nullptr, nullptr},
                      {"tbrPause", "한 턴 쉼"},
                      {"tbrFlip", "다음 이미지"},
                      {nullptr, nullptr},
                      {"tbrDelete", "삭제"},
                      {nullptr, nullptr},
                      {"tbrLoad", "패턴 파일 부르기"},
                      {"tbrSave", "현재 패턴 파일로 저장"}};
  // Both arms are cast to void so that the two calls can share one conditional expression.
  for (const auto& k : pattern_keys) k.key ? (void)Toolbar.AddButton(k.key, k.tip) : (void)Toolbar.AddSeparator();
  optDefault.Caption("플레이어 레벨, -1 레벨의 아이템을 무작위로 획득(&L)");
  optType.Caption("플레이어 레벨, -1 레벨의 아이템 중 다음 종류만(&T)");
  optSpec.Caption("플레이어 레벨, -1 레벨의 아이템 중 다음만(&S)");
  for (OptionButton* o : {&optDefault, &optType, &optSpec}) o->Group = {&optDefault, &optType, &optSpec};
  optDefault.Value(true);
  chkVisible.Caption("초기 설정으로 안보임 (&V)");
  chkSelfCrash.Caption("자체 충돌(&T)");
  chkAutoAttention.Caption("자동 주목(&A)");
  chkHostile.Caption("이 NPC는 몬스터 (&H)");
  chkHoldDie.Caption("사망시 위치 고정되어 죽음(&D)");
  cmdCharImage.Caption("그림(&I)...");
  cmdLinkCrash.Caption("충돌 이벤트 (&C)");
  cmdLinkSurvey.Caption("조사 이벤트 (&Y)");
  cmdLinkActiveCrash.Caption("적.충 이벤트 (&E)");
  cmdLinkDeath.Caption("사망 이벤트 (&D)");
  for (auto& b : cmdHearFX) b.Caption("▶");
  for (auto& b : cmdSelectFX) b.Caption("...");
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  Label4.Caption("참고");
  Label4.ForeColor(gfx::kRgbRed);
  Label3.Caption("주의사항");
  Label3.ForeColor(gfx::kRgbRed);
  MakeWidgets();

  TabStrip.Click = [this] { TabStrip_Click(); };
  txtName.Change = [this] { RefreshCaption(); };
  // The preview shows the NPC facing the chosen direction, so a new choice redraws it. While
  // FillFrom runs, the image Tag still belongs to the previous record, hence the filling_ test.
  cmbInitDirection.Click = [this] {
    if (!filling_) Form_Activate();
  };
  // No filling_ test is needed here: RefreshControlStates reads the controls and changes no value,
  // and returns at once while the form is hidden.
  cmbMovementType.Click = [this] { RefreshControlStates(); };
  cmbDelegate.Click = [this] { RefreshControlStates(); };
  chkHostile.Click = [this] { RefreshControlStates(); };
  cmbSkill.Click = [this] { cmbSkill_Click(); };
  cmdCharImage.Click = [this] { cmdCharImage_Click(); };
  cmdLinkCrash.Click = [this] { cmdLink_Click(cmdLinkCrash, "충돌 이벤트를 연결해 주십시오"); };
  cmdLinkSurvey.Click = [this] { cmdLink_Click(cmdLinkSurvey, "조사 이벤트를 연결해 주십시오"); };
  cmdLinkActiveCrash.Click = [this] { cmdLink_Click(cmdLinkActiveCrash, "적극 충돌 이벤트를 연결해 주십시오"); };
  cmdLinkDeath.Click = [this] { cmdLink_Click(cmdLinkDeath, "사망 이벤트를 연결해 주십시오"); };
  // The handlers number the sounds from 1, hit then death, and the arrays from 0. k is captured by
  // value because the loop variable is gone when a click arrives.
  for (int16_t k = 1; k <= 2; ++k) {
    cmdSelectFX[static_cast<size_t>(k - 1)].Click = [this, k] { cmdSelectFX_Click(k); };
    cmdHearFX[static_cast<size_t>(k - 1)].Click = [this, k] { cmdHearFX_Click(k); };
  }
  lvItemType.DblClick = [this] { ToggleTick(lvItemType); };
  lvItemSpec.DblClick = [this] { ToggleTick(lvItemSpec); };
  // The pattern page's buttons are the pattern editor's.
  Toolbar.ButtonClick = [this, &ctx](ToolbarButton& b) { PatternToolbar_ButtonClick(ctx, *this, b); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  // 확인 and 취소 are the default and cancel buttons: the window hears Enter and Esc itself.
  KeyPreview = true;
}

// Defined here, where cls_layer5.h is included, because destroying the object held by dragger_
// needs the complete type.
frmNPC::~frmNPC() = default;

void frmNPC::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  DialogKeys(*this, KeyCode, Shift, &cmdAccept, &cmdCancel);
}

// Makes a caption that belongs to a group, so the whole group can be enabled or greyed in one
// loop. The group owns the label through a unique_ptr; the returned reference therefore stays
// valid when the vector grows and moves its elements.
Label& frmNPC::NewLabel(std::vector<std::unique_ptr<Label>>& group, const char* caption, QWidget* parent, int32_t left,
                        int32_t top, int32_t width) {
  auto label = std::make_unique<Label>(caption);
  label->Caption(caption);
  AddLabel(parent, *label, {left, top, width, 300});
  group.push_back(std::move(label));
  return *group.back();
}

// Builds the window and binds each control model to its widget. Positions are in twips, 15 to a
// pixel, so the 8400 by 7300 window becomes 560 by 486 pixels, the fraction being cut off.
void frmNPC::MakeWidgets() {
  FormKit& kit = ctx_.Kit;
  resize(8400 / 15, 7300 / 15);
  AddTabStrip(kit, this, TabStrip, {120, 120, 8100, 360});
  static constexpr const char* kPageNames[] = {"picGeneral", "picMovementPattern", "picBattle", "picItemset"};
  MakeTabPages(this, pages_, kPageNames, {120, 480, 8100, 6000});
  const auto pair = [&](QWidget* parent, int16_t i, int32_t left, int32_t top, int32_t width = 900) {
    AddShortValueRow(Values, i, parent, left, top, width, &kit);
  };

  QWidget* g = pages_[0];
  StaticText(g, "이름 (&N):", {120, 150, 1300, 300});
  QLineEdit* name = AddTextBox(kit, g, txtName, {1500, 120, 2600, 330});
  KeepBoxText(*name);
  // Kept so that cmdAccept_Click can put the focus back into the box when it refuses the name.
  name_box_ = name;
  StaticText(g, "초기방향 (&D) :", {120, 570, 1300, 300});
  AddComboBox(kit, g, cmbInitDirection, {1500, 540, 2600, 330});
  StaticText(g, "이동타입(&M) :", {120, 990, 1300, 300});
  AddComboBox(kit, g, cmbMovementType, {1500, 960, 2600, 330});
  StaticText(g, "통과횟수 (&S):", {120, 1410, 1300, 300});
  pair(g, 0, 1500, 1380);
  StaticText(g, "발광 범위(&R) :", {120, 1830, 1300, 300});
  pair(g, 12, 1500, 1800);
  AddCheckBox(kit, g, chkVisible, {120, 2280, 3900, 300});
  AddCheckBox(kit, g, chkSelfCrash, {120, 2640, 3900, 300});
  AddCheckBox(kit, g, chkAutoAttention, {120, 3000, 3900, 300});
  AddButton(kit, g, cmdCharImage, {4500, 120, 1500, 390});
  auto* picture1 = new QFrame(g);
  picture1->setObjectName("Picture1");
  picture1->setFrameShape(QFrame::Panel);
  picture1->setFrameShadow(QFrame::Sunken);
  // 64 pixels are 960 twips; the 60 more leave 30 twips, or 2 pixels, on each side of the picture
  // for the sunken border.
  Place(*picture1, {4500, 600, kFrame * 15 + 60, kFrame * 15 + 60});
  picCharImage = AddPictureBox(kit, picture1, "picCharImage", {30, 30, kFrame * 15, kFrame * 15});
  QGroupBox* linked0 = GroupFrame(g, "이벤트 연결 (&V)", {120, 3480, 7800, 1800});
  linked0->setObjectName("frameLinkedEvents(0)");
  const struct {
    CommandButton* button;
    const char* caption;
    Label* id;
  } links[] = {{&cmdLinkCrash, "충돌시 이벤트 :", &lblCrashID},
               {&cmdLinkSurvey, "조사시 이벤트 :", &lblSurveyID},
               {&cmdLinkActiveCrash, "적극 충돌 이벤트 :", &lblActiveCrashID}};
  for (size_t i = 0; i < 3; ++i) {
    const int32_t top = 300 + static_cast<int32_t>(i) * 480;
    AddButton(kit, linked0, *links[i].button, {120, top, 1800, 390});
    StaticText(linked0, links[i].caption, {2040, top + 60, 1500, 300});
    AddLabel(linked0, *links[i].id, {3600, top + 60, 4100, 300});
  }

  QWidget* p = pages_[1];
  AddToolbar(kit, p, Toolbar, {120, 120, 7800, 390});
  if (auto* bar = p->findChild<QToolBar*>()) bar->setStyleSheet("QToolBar { border: none; }");
  AddListView(kit, p, lvMovementPattern, {120, 600, 7800, 5200});

  QWidget* b = pages_[2];
  AddCheckBox(kit, b, chkHostile, {120, 60, 3800, 300});
  QGroupBox* battle = GroupFrame(b, "", {120, 420, 7860, 5500});
  battle->setObjectName("frameBattle");
  // Each row names its value row by number. The gap between 1100 and 1900 is filled by the
  // resistance line below, which shares its width between the attribute list and value row 7.
  const struct {
    const char* caption;
    int16_t pair;
    int32_t top;
  } left_rows[] = {{"경험치 (&E):", 1, 300},        {"돈 (&G):", 2, 700},          {"이미지 줄 (&M) :", 3, 1100},
                   {"공격 간격 (&K):", 9, 1900},     {"사정 거리(&S):", 10, 2300}, {"이동 간격(&P):", 11, 2700}};
  for (const auto& r : left_rows) {
    NewLabel(BattleLabels, r.caption, battle, 120, r.top + 30, 1400);
    pair(battle, r.pair, 1560, r.top);
  }
  NewLabel(BattleLabels, "저항(&R) :", battle, 120, 1530, 1400);
  AddComboBox(kit, battle, cmbAttribute, {1560, 1500, 800, 330});
  pair(battle, 7, 2400, 1500, 700);
  AddLabel(battle, Label4, {120, 3150, 900, 300});
  NewLabel(BattleLabels, "피격 효과음(&G) :", battle, 120, 3560, 1400);
  NewLabel(BattleLabels, "사망 효과음(&X) :", battle, 120, 3980, 1400);
  for (size_t k = 0; k < 2; ++k) {
    const int32_t top = 3530 + static_cast<int32_t>(k) * 420;
    AddButton(kit, battle, cmdHearFX[k], {1560, top, 450, 330});
    AddButton(kit, battle, cmdSelectFX[k], {2060, top, 450, 330});
  }
  NewLabel(BattleLabels, "반드시 얻는 아이템 (&I):", battle, 4000, 300, 3700);
  AddComboBox(kit, battle, cmbItem, {4000, 600, 3700, 330});
  NewLabel(BattleLabels, "사용하는 스킬 (&L) :", battle, 4000, 1000, 3700);
  AddComboBox(kit, battle, cmbSkill, {4000, 1300, 3700, 330});
  QComboBox* delegate = AddComboBox(kit, battle, cmbDelegate, {4120, 1720, 2400, 330});
  QGroupBox* first = GroupFrame(battle, "", {4000, 1880, 3700, 1900});
  first->setObjectName("framFirstAbility");
  // The list is the frame's caption: over the frame's rule, where the clicks reach it.
  delegate->raise();
  // The abilities set by hand. RefreshControlStates enables these four value rows separately from
  // the others on this page, so a row added here has to be added to its list too.
  const struct {
    const char* caption;
    int16_t pair;
  } manual_rows[] = {{"레벨", 8}, {"생명력 (Vital) ", 4}, {"공력력 (Offense)", 5}, {"방어력 (Defense)", 6}};
  for (size_t i = 0; i < 4; ++i) {
    const int32_t top = 300 + static_cast<int32_t>(i) * 390;
    NewLabel(ManualLabels, manual_rows[i].caption, first, 120, top + 30, 1600);
    pair(first, manual_rows[i].pair, 1800, top, 1000);
  }
  // Five rules between and around the rows, one between the captions and the boxes.
  for (size_t i = 0; i < 6; ++i) {
    // Rule i lies 45 twips above row i: 255 over the row at 300, 645 over the one at 690, and the
    // fifth at 1815 closes the block. The upright one starts at 270 and spans four rows of 390,
    // which is 1560.
    auto* line = new QFrame(first);
    line->setObjectName(QString("Line1(%1)").arg(i));
    const bool across = i < 5;
    line->setFrameShape(across ? QFrame::HLine : QFrame::VLine);
    Place(*line, across ? Twips{120, 255 + static_cast<int32_t>(i) * 390, 3460, 30} : Twips{1740, 270, 30, 1560});
    lines_[i] = line;
  }
  QGroupBox* linked1 = GroupFrame(battle, "이벤트 연결 (&V)", {4000, 3880, 3700, 900});
  linked1->setObjectName("frameLinkedEvents(1)");
  AddButton(kit, linked1, cmdLinkDeath, {120, 300, 1500, 390});
  NewLabel(BattleLabels, "사망시 이벤트 :", linked1, 1700, 200, 1900);
  AddLabel(linked1, lblDeathID, {1700, 500, 1900, 300});
  AddCheckBox(kit, battle, chkHoldDie, {4000, 4900, 3700, 300});

  QWidget* it = pages_[3];
  AddOptionButton(kit, it, optDefault, {120, 120, 7800, 300});
  AddOptionButton(kit, it, optType, {120, 420, 7800, 300});
  AddOptionButton(kit, it, optSpec, {120, 720, 7800, 300});
  AddListView(kit, it, lvItemType, {120, 1080, 3800, 2820});
  AddListView(kit, it, lvItemSpec, {4080, 1080, 3840, 2820});
  NewLabel(LootLabels, "얻는 확률(&R) :", it, 120, 4080, 1800);
  pair(it, 13, 2000, 4050);
  NewLabel(LootLabels, "%", it, 3450, 4080, 300);
  NewLabel(LootLabels, "획득 가능 갯수(&N) :", it, 120, 4500, 1800);
  pair(it, 14, 2000, 4470);
  NewLabel(LootLabels, "개", it, 3450, 4500, 300);
  AddLabel(it, Label3, {120, 5000, 1200, 300});

  AddButton(kit, this, cmdAccept, {5520, 6640, 1300, 420});
  AddButton(kit, this, cmdCancel, {6920, 6640, 1300, 420});
  // The two notes are plain labels, which have no click of their own, so the form watches their
  // events. eventFilter tells them apart by these same object names.
  for (const char* note : {"Label4", "Label3"})
    if (auto* l = findChild<QLabel*>(note)) {
      l->setCursor(Qt::PointingHandCursor);
      l->installEventFilter(this);
    }
}

// Turns a mouse release on one of the two note labels into its click handler. The event is passed
// on to the base class in every case, so the label still gets its normal handling.
bool frmNPC::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched->objectName() == "Label4") ctx_.Kit.Run([this] { Label4_Click(); });
    if (watched->objectName() == "Label3") ctx_.Kit.Run([this] { Label3_Click(); });
  }
  return Form::eventFilter(watched, event);
}

// Prepares what FillFrom and RebuildPreview rely on: the 64 by 64 preview surface, the dragger
// that shows it with a grid of 8-pixel cells, 8 by 8 in all, and the item type rows.
void frmNPC::Form_Load() {
  InitializeSurfaceArgs a;
  a.What = "the NPC preview";
  a.Width = a.Height = kFrame;
  a.TransparentColor = ctx_.State.Engine.ColorKey;
  PreviewSurface.InitializeSurface(&ctx_.DirectDraw, a);
  clsLayer5& d = *dragger_;
  if (picCharImage) d.Initialize("", picCharImage, nullptr, nullptr, nullptr, kFineCell, "NPC 드래거", &PreviewSurface);
  d.MakeMapchip();
  d.VisibleSelCursor(true);
  d.NormalCursorWidth(1);
  d.GridColor(0x808080);
  d.VisibleGrid(true);
  d.DragAllow(0);
  d.DragWidth(1);
  d.DragHeight(1);
  d.SelectColor(0x00FF00);
  // Repaints go through the dragger, which draws the grid and the collision box along with the
  // picture.
  if (picCharImage) picCharImage->Paint = [this] { dragger_->Refresh(false); };
  // The type rows are fixed and added here, not in FillFrom, which only ticks them. Without these
  // rows the stored type numbers would fall beyond the list and be dropped without a message.
  for (const char* row : kItemTypeRows) lvItemType.Add({}, row, kUntickedIcon);
  lvItemType.Refresh();
}

// Shows a record in the controls. OthersCount is how many further NPCs are edited along with it
// and ends up in the caption; LockArea freezes the collision box. filling_ is raised meanwhile so
// that assigning values does not set off the handlers that test it. The preview and event labels
// are left to Form_Activate, which has to follow.
void frmNPC::FillFrom(NPCRecord& r, bool LockArea, int32_t OthersCount) {
  EditorState& s = ctx_.State;

  filling_ = true;
  txtName.Text(r.Name);
  // The record counts directions from 1 and the list from 0. A stored 0 becomes -1, for which Pick
  // takes the first row.
  Pick(cmbInitDirection, r.InitDirection - 1);
  Pick(cmbMovementType, r.MoveType);
  Values.SetValue(0, r.SkipRate);
  const auto& names = s.Sheets.CharImageNames;
  const auto known = fs::FindGameName(names.begin(), names.end(), r.ImageFile);
  if (known != names.end()) {
    cmdCharImage.Tag = r.ImageFile;
  } else {
    // An image missing from the loaded names is replaced by the first one, and StoreInto will then
    // write that name. With no images at all the Tag stays empty, which keeps the accept button
    // disabled.
    GetCharImageIndex(ctx_, r.ImageFile);  // warns the author
    cmdCharImage.Tag = names.empty() ? std::string() : names.front();
  }
  cmdLinkCrash.Tag = r.CrashEvent;
  cmdLinkSurvey.Tag = r.SurveyEvent;
  cmdLinkActiveCrash.Tag = r.ActiveCrashEvent;
  cmdLinkDeath.Tag = r.DeathEvent;
  // The sense is reversed: the box reads "initially invisible", so a visible NPC leaves it
  // unticked. StoreInto turns it back.
  chkVisible.Value(r.Visible ? 0 : 1);
  chkSelfCrash.Value(r.SelfCrash ? 1 : 0);
  chkHostile.Value(r.Hostile ? 1 : 0);
  lvMovementPattern.Clear();
  // The stored count is held between 0 and the number of lines really present, so a count of 10
  // with 4 lines reads 4.
  const int32_t lines = std::clamp<int32_t>(r.PatternLineCount, 0, static_cast<int32_t>(r.MovementPattern.size()));
  for (int32_t i = 0; i < lines; ++i)
    PatternToListView(lvMovementPattern, r.MovementPattern[static_cast<size_t>(i)], i + 1);
  cmbSkill.Clear();
  // If no skill bears the record's name, row 0 is selected.
  int32_t skill = 0;
  for (int32_t i = 0; i < s.SkillCount && static_cast<size_t>(i) < s.Skills.size(); ++i) {
    cmbSkill.AddItem(s.Skills[static_cast<size_t>(i)].Name);
    if (s.Skills[static_cast<size_t>(i)].Name == r.SkillName && skill == 0) skill = i;
  }
  // The flag is lowered for this one selection, so a click it raises runs cmbSkill_Click in full
  // and loads the skill's own interval, range and move interval into value rows 9 to 11. The
  // record's values for those rows are set further down and must stay after this point, or the
  // skill's would replace them.
  filling_ = false;
  if (cmbSkill.ListCount() > 0) cmbSkill.ListIndex(skill);
  filling_ = true;
  Values.SetValue(1, r.Experience);
  Values.SetValue(2, r.Money);
  Pick(cmbAttribute, r.ResistAttribute);
  Values.SetValue(7, r.ResistValue);
  Values.SetValue(3, r.ImageLine);
  cmdHearFX[0].Tag = r.HitSound;
  cmdHearFX[1].Tag = r.DeathSound;
  Values.SetValue(4, r.Vital);
  Values.SetValue(5, r.Offense);
  Values.SetValue(6, r.Defense);
  Values.SetValue(8, r.Level);
  Values.SetValue(9, r.AttackInterval);
  Values.SetValue(10, r.Range);
  Values.SetValue(11, r.MoveInterval);
  Values.SetValue(12, r.LightRadius);
  cmbItem.Clear();
  cmbItem.AddItem("(얻는 아이템 없음)");
  // Row 0 means no item, so item i sits in row i + 1: the item at index 4 is row 5. An unknown
  // name leaves 0. The loop also fills lvItemSpec, which has to be complete before Tick looks for
  // its rows.
  int32_t item = 0;
  lvItemSpec.Clear();
  for (int32_t i = 0; i < s.ItemCount && static_cast<size_t>(i) < s.Items.size(); ++i) {
    const ItemRecord& rec = s.Items[static_cast<size_t>(i)];
    cmbItem.AddItem(rec.Name);
    if (rec.Name == r.DropItem) item = i + 1;
    lvItemSpec.Add({}, rec.Name, kUntickedIcon).SubItems = {ItemKindText(rec.Kind, rec.WeaponType)};
  }
  cmbItem.ListIndex(item);
  // The three options stand for drop modes 0, 1 and 2; another value leaves the selection as it
  // was.
  if (r.DropMode == 0) optDefault.Value(true);
  if (r.DropMode == 1) optType.Value(true);
  if (r.DropMode == 2) optSpec.Value(true);
  Values.SetValue(13, r.DropChance);
  Values.SetValue(14, r.DropCount);
  Tick(lvItemType, r.ItemTypeList, nullptr);
  Tick(lvItemSpec, r.ItemSpecList, &ctx_);
  chkHoldDie.Value(r.HoldDie ? 1 : 0);
  Pick(cmbDelegate, r.DelegateTier);
  clsLayer5& d = *dragger_;
  // The dragger holds the collision box: its selected cell is the corner and its drag size the
  // extent, both read back by StoreInto.
  d.SelectedX(r.CrashX);
  d.SelectedY(r.CrashY);
  d.DragWidth(r.WidthArea);
  d.DragHeight(r.HeightArea);
  chkAutoAttention.Value(r.AutoAttention != 0 ? 1 : 0);
  // When locked, the cursor and grid disappear and the picture box is disabled, so the author
  // cannot move the box. StoreInto does not look at this flag and writes the box either way.
  AreaLocked = LockArea;
  d.VisibleSelCursor(!LockArea);
  d.VisibleGrid(!LockArea);
  d.DragAllow(LockArea ? 255 : 0);
  if (picCharImage) picCharImage->setEnabled(!LockArea);
  // RefreshCaption reads this Tag to choose between the caption for one NPC and the one for
  // several.
  txtName.Tag = std::to_string(OthersCount);
  // Each filling starts on the general page. The handler is called directly, so the page is shown
  // even if the assignment raises no click.
  TabStrip.SelectedIndex(1);
  TabStrip_Click();
  filling_ = false;
}

// Copies the controls into a record, the reverse of FillFrom; fields not assigned here keep what
// the caller's record held. Narrowing to uint8_t loses nothing for the value rows, because their
// ranges in kPairs end at 255 or lower. A list with no selection gives -1, which std::max turns
// into 0.
void frmNPC::StoreInto(NPCRecord& r) const {
  const clsLayer5& d = *dragger_;
  r.Name = txtName.Text();
  r.InitDirection = static_cast<uint8_t>(cmbInitDirection.ListIndex() + 1);
  r.MoveType = static_cast<uint8_t>(std::max(cmbMovementType.ListIndex(), 0));
  r.SkipRate = static_cast<uint8_t>(Values.Value(0));
  r.ImageFile = cmdCharImage.Tag;
  r.CrashEvent = cmdLinkCrash.Tag;
  r.SurveyEvent = cmdLinkSurvey.Tag;
  r.ActiveCrashEvent = cmdLinkActiveCrash.Tag;
  r.Visible = chkVisible.Value() != 1;
  r.SelfCrash = chkSelfCrash.Value() == 1;
  auto& list = const_cast<ListView&>(lvMovementPattern);
  r.PatternLineCount = static_cast<int16_t>(list.Count());
  // With no rows the count is 0, yet the pattern still holds one empty string; FillFrom goes by
  // the count and shows nothing.
  if (list.Count() > 0)
    ListViewToPattern(list, r.MovementPattern);
  else
    r.MovementPattern = {std::string()};
  r.MovementPatternSizedEmpty = false;
  r.Hostile = chkHostile.Value() == 1;
  r.Experience = Values.Value(1);
  r.Money = Values.Value(2);
  r.ResistAttribute = static_cast<uint8_t>(std::max(cmbAttribute.ListIndex(), 0));
  r.ResistValue = static_cast<uint8_t>(Values.Value(7));
  r.ImageLine = Values.Value(3);
  r.DeathEvent = cmdLinkDeath.Tag;
  r.HitSound = cmdHearFX[0].Tag;
  r.DeathSound = cmdHearFX[1].Tag;
  // The current vital is set along with the maximum, so storing also resets it to full.
  r.Vital = r.CurrentVital = Values.Value(4);
  r.Offense = Values.Value(5);
  r.Defense = Values.Value(6);
  r.Level = static_cast<uint8_t>(Values.Value(8));
  r.LightRadius = static_cast<uint8_t>(Values.Value(12));
  // Row 0 is the "no item" entry and is stored as an empty name, not as its display text.
  r.DropItem = cmbItem.ListIndex() > 0 ? cmbItem.Text() : std::string();
  r.SkillName = cmbSkill.Text();
  r.CrashX = static_cast<uint8_t>(d.SelectedX());
  r.CrashY = static_cast<uint8_t>(d.SelectedY());
  r.WidthArea = static_cast<uint8_t>(d.DragWidth());
  r.HeightArea = static_cast<uint8_t>(d.DragHeight());
  r.AttackInterval = Values.Value(9);
  r.AutoAttention = chkAutoAttention.Value() == 1 ? 1 : 0;
  r.Range = Values.Value(10);
  r.MoveInterval = Values.Value(11);
  if (optDefault.Value()) r.DropMode = 0;
  if (optType.Value()) r.DropMode = 1;
  if (optSpec.Value()) r.DropMode = 2;
  r.DropChance = static_cast<uint8_t>(Values.Value(13));
  // These two lists hold row positions, not names, unlike DropItem and SkillName. Deleting an
  // earlier item therefore shifts what they refer to, which is what Label3_Click warns about.
  r.ItemTypeList = TickedList(lvItemType);
  r.ItemSpecList = TickedList(lvItemSpec);
  r.DropCount = static_cast<uint8_t>(Values.Value(14));
  r.HoldDie = chkHoldDie.Value() == 1;
  r.DelegateTier = static_cast<uint8_t>(std::max(cmbDelegate.ListIndex(), 0));
}

// Draws the first 64 by 64 frame for the chosen direction into the preview surface and repaints.
// If the file is not in the game's chars folder or its sheet is not loaded, the plain background
// remains and the collision box can still be set.
void frmNPC::RebuildPreview() {
  const auto& sheets = ctx_.State.Engine.CharImageSurfaces;
  const auto& names = ctx_.State.Sheets.CharImageNames;
  // A blank background: in the colour key the collision box the author drags would not show.
  PreviewSurface.BltColorFill(0, 0, kFrame, kFrame, 0);
  const std::string& file = cmdCharImage.Tag;
  if (!file.empty() && ctx_.Game().Find("chars\\" + file)) {
    // Names and sheets are parallel arrays; the shorter one bounds the loop, and an image whose
    // sheet is null is passed over.
    for (size_t i = 0; i < names.size() && i < sheets.size(); ++i)
      if (names[i] == file && sheets[i]) {
        // Directions begin 256 pixels apart on the sheet, in the list's order: row 0 at x = 0, row
        // 2 at x = 512. No selection counts as row 0.
        const int32_t x = std::max(cmbInitDirection.ListIndex(), 0) * 256;
        PreviewSurface.BLTFast(*sheets[i], 0, 0, kFrame, kFrame, x, 0, true);
        break;
      }
  }
  dragger_->Refresh(false);
}

// Brings everything shown in line with the current controls. Besides the activation itself, the
// direction list and the pickers call it after a change, so it must bear repeated calls; it alters
// no edited value.
void frmNPC::Form_Activate() {
  RebuildPreview();
  RefreshCaption();
  RefreshEventLabels();
  dragger_->Refresh(false);
  Tag = "INIT";
}

void frmNPC::Form_QueryUnload(bool& Cancel, int16_t UnloadMode) {
  // Only the close box is intercepted; for another unload reason Cancel is left untouched.
  if (UnloadMode != vbFormControlMenu) return;
  // The close box answers as Cancel does; the dialogue stays loaded.
  Cancel = true;
  cmdCancel_Click();
}

// Builds the caption from the name in the box, so it follows the typing. A marker of "" or "0"
// means a single NPC and shows its number; "3" shows that three others are edited too. The control
// states are refreshed as well, because an empty name disables the accept button.
void frmNPC::RefreshCaption() {
  const std::string& name = txtName.Text();
  const std::string& marker = txtName.Tag;
  if (marker.empty() || marker == "0") {
    const auto& sel = ctx_.State.SelectedNPCs;
    // The number shown is the first selected entry less 1 plus 8, so entry 3 appears as 10.
    const int32_t n = (sel.empty() ? -1 : sel.front()) - 1 + 8;
    Caption("NPC 편집 -『" + name + "』[" + std::to_string(n) + "]");
  } else {
    Caption("NPC 편집 -『" + name + "』(외 " + marker + "명)");
  }
  RefreshControlStates();
}

// The labels just mirror the button Tags, so this has to follow each change to one of them.
void frmNPC::RefreshEventLabels() {
  lblCrashID.Caption("[이름]『" + cmdLinkCrash.Tag + "』");
  lblDeathID.Caption("[이름]『" + cmdLinkDeath.Tag + "』");
  lblSurveyID.Caption("[이름]『" + cmdLinkSurvey.Tag + "』");
  lblActiveCrashID.Caption("[이름]『" + cmdLinkActiveCrash.Tag + "』");
}

// Deleting and saving need at least one pattern row. Runs when the pattern page comes to the
// front.
void frmNPC::RefreshPatternToolbar() {
  const bool rows = lvMovementPattern.Count() > 0;
  for (const char* key : {"tbrDelete", "tbrSave"})
    if (ToolbarButton* b = Toolbar.Button(key)) b->Enabled(rows);
}

// Derives the enabled states from the hostile box, the movement type and the tier. The item page
// is left out; TabStrip_Click sets it.
void frmNPC::RefreshControlStates() {
  // Before the form is shown this does nothing; the activation at the showing runs it again.
  if (!Visible()) return;
  const bool hostile = chkHostile.Value() == 1;
  const bool pattern = cmbMovementType.ListIndex() == kPatternMove;
  const bool manual = hostile && cmbDelegate.ListIndex() == 0;
  for (const auto& b : Toolbar.All()) {
    // Loading a pattern file stays possible for other movement types, so the walk ends before that
    // button.
    if (b.Key == "tbrLoad") break;
    if (ToolbarButton* button = Toolbar.Button(b.Key)) button->Enabled(pattern);
  }
  lvMovementPattern.Enabled(pattern);
  for (const auto& l : BattleLabels) l->Enabled(hostile);
  // Covers the four ability rows as well; the manual pass below then narrows them and must stay
  // second. A hostile NPC with tier 3 ends with rows 1, 2, 3, 7, 9, 10 and 11 enabled and 4, 5, 6
  // and 8 disabled.
  for (int16_t i : {1, 2, 3, 7, 9, 10, 11, 4, 5, 6, 8}) Values.Enabled(i, hostile);
  for (ControlModel* c : std::initializer_list<ControlModel*>{&chkHoldDie, &cmbDelegate, &Label4, &cmbItem, &cmbSkill,
                                                              &cmbAttribute, &lblDeathID, &cmdLinkDeath,
                                                              &cmdSelectFX[0], &cmdSelectFX[1]})
    c->Enabled(hostile);
  for (const auto& l : ManualLabels) l->Enabled(manual);
  for (int16_t i : {4, 5, 6, 8}) Values.Enabled(i, manual);
  for (size_t i = 0; i < 6; ++i) {
    Line1Dark[i] = manual;
    SetLineColour(lines_[i], manual);
  }
  // A sound can be played back only if one is chosen, so an empty Tag disables the button even for
  // a hostile NPC.
  for (size_t k = 0; k < 2; ++k) cmdHearFX[k].Enabled(hostile && !cmdHearFX[k].Tag.empty());
  cmdAccept.Enabled(!cmdCharImage.Tag.empty() && !txtName.Text().empty());
}

// Shows the page for the selected tab, counted from 1, and refreshes what depends on arriving
// there.
void frmNPC::TabStrip_Click() {
  const int32_t tab = TabStrip.SelectedIndex();
  ShowTabPage(pages_, tab);
  if (tab == 2) RefreshPatternToolbar();
  // The hostile box sits on the battle page and cannot be clicked while this page is in front, so
  // setting the states on arrival is enough.
  if (tab == 4) {
    const bool hostile = chkHostile.Value() == 1;
    for (ControlModel* c : std::initializer_list<ControlModel*>{&optDefault, &optType, &optSpec, &lvItemType, &lvItemSpec})
      c->Enabled(hostile);
    for (const auto& l : LootLabels) l->Enabled(hostile);
    for (int16_t i : {13, 14}) Values.Enabled(i, hostile);
  }
}

// Choosing a skill overwrites the attack interval, range and move interval with the skill's own
// values, which the author may then change. Row 9 ends at 50, so a cast time of 80 becomes 50.
void frmNPC::cmbSkill_Click() {
  if (filling_) return;
  const EditorState& s = ctx_.State;
  const int32_t i = cmbSkill.ListIndex();
  if (i < 0 || static_cast<size_t>(i) >= s.Skills.size()) return;
  const SkillRecord& k = s.Skills[static_cast<size_t>(i)];
  // A value beyond a pair's range stops at its end.
  Values.SetValue(9, k.CastTime);
  Values.SetValue(10, k.Range);
  Values.SetValue(11, k.MoveInterval);
}

// Lets the author pick an image. A cancelled choice, an index outside the names or a file missing
// from the chars folder leaves the former image in the Tag; just the missing file brings up a
// message.
void frmNPC::cmdCharImage_Click() {
  bool cancelled = false;
  const int32_t picked = ChooseCharImage(ctx_, txtName.Text() + "의 캐릭터 이미지를 선택하십시오", true, cancelled);
  const auto& names = ctx_.State.Sheets.CharImageNames;
  if (!cancelled && picked >= 0 && static_cast<size_t>(picked) < names.size()) {
    const std::string& file = names[static_cast<size_t>(picked)];
    if (ctx_.Game().Find("chars\\" + file))
      cmdCharImage.Tag = file;
    else
      ctx_.Boxes().Show("지정한 파일이 없습니다 - " + GameFileName(ctx_, ctx_.EditorFolder() / "chars" / file),
                        ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
  }
  Form_Activate();
}

// Shared by the four event buttons. The button's Tag is both the name the picker starts from and
// the place its result goes.
void frmNPC::cmdLink_Click(CommandButton& Button, const char* Prompt) {
  Button.Tag = SelectEventName(ctx_, Prompt, Button.Tag);
  RefreshEventLabels();
  Form_Activate();
}

// Index is 1 for the hit sound and 2 for the death sound. The name is kept in the Tag of the
// matching play button, not in that of the button clicked.
void frmNPC::cmdSelectFX_Click(int16_t Index) {
  const std::string picked = OpenSoundList(ctx_, "WAVW", "웨이브 파일을 선택해 주십시오", this);
  // The sound list answers "-1" for no sound; it is stored as an empty name, which also disables
  // the play button.
  cmdHearFX[static_cast<size_t>(Index - 1)].Tag = picked == "-1" ? std::string() : picked;
  RefreshControlStates();
  Form_Activate();
}

void frmNPC::cmdHearFX_Click(int16_t Index) {
  HearSoundFile(ctx_, *this, cmdHearFX[static_cast<size_t>(Index - 1)].Tag);
}

void frmNPC::Label4_Click() {
  ctx_.Boxes().Show(
      "[참고]\r\n\r\n이미지줄이 0 으로 지정되면 이 NPC는 공격을 하지 않습니다.\r\n\r\n또, 죽였을 경우에도 플레이어의 "
      "'총 사살 수' 정보가 변경되지 않습니다. (경험치 등은 그대로 얻을 수 있습니다)",
      ui::MsgIcon::Information, ui::MsgButtons::Ok, kEditorTitle);
}

void frmNPC::Label3_Click() {
  ctx_.Boxes().Show(
      "[주의]\r\n\r\n여기서 지정한 아이템들은 게임 진행 속도를 위해 아이템 이름이 아니라 아이템 인덱스로 "
      "저장됩니다.\r\n\r\n때문에 여기서 특정 아이템을 지정한 후 앞쪽의 어떤 아이템을 하나라도 지우면 인덱스가 처음부터 "
      "모두 바뀌어져 버립니다. 결과적으로, 전혀 엉뚱한 아이템이 지정되게 됩니다.\r\n때문에 이 기능을 사용하시려면 "
      "\r\n\r\n1. 아이템을 전부 제작 후 사용하던지\r\n2. 한번 만든 아이템은 다시는 지우지 않아야.\r\n제대로 된 결과를 "
      "얻을 수 있습니다.",
      ui::MsgIcon::Information, ui::MsgButtons::Ok, kEditorTitle);
}

// The icon itself is the tick, with no separate flag beside it. Without a selected row nothing
// happens.
void frmNPC::ToggleTick(ListView& List) {
  ListView::Item* row = List.SelectedItem();
  if (!row) return;
  row->SmallIcon = row->SmallIcon == kUntickedIcon ? kTickedIcon : kUntickedIcon;
  List.Refresh();
}

// Checks the name and closes the form with "ACCEPT". A refused name leaves the form open with its
// contents intact. No record is written here; that is StoreInto's part.
void frmNPC::cmdAccept_Click() {
  if (!BoxTextsFit(ctx_, *this, {{txtName, "NPC 이름"}})) return;
  const std::string& name = txtName.Text();
  if (name.find(';') != std::string::npos) {
    ctx_.Boxes().Show("이름에 ; 가 있으면 곤란합니다", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    if (name_box_) name_box_->setFocus();
    return;
  }
  // IsNotIntegerText is false for a name that is just a number, such as "12", and such a name is
  // refused.
  if (!IsNotIntegerText(name)) {
    ctx_.Boxes().Show("NPC 이름은 숫자로만 될 수 없습니다", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    if (name_box_) name_box_->setFocus();
    return;
  }
  // The result is set before hiding, so it is already there when the opener looks at Tag after the
  // form has gone.
  Tag = "ACCEPT";
  Hide();
}

// Hides without touching a record; the controls keep their edits until the next FillFrom
// overwrites them.
void frmNPC::cmdCancel_Click() {
  Tag = "CANCEL";
  Hide();
}

}  // namespace velna::editor
