// The game information window: its controls, the links table and the frame's handlers.
#include "editor/distribution/frm_game_info.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "editor/database/list_label_edit.h"
#include "editor/database/value_row_qt.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/forms/qt_binders.h"
#include "editor/shell/forms/window_fit.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

namespace {

// Page-local places below the tab strip's tabs.
constexpr Twips kPageArea{120, 450, 7380, 4750};
constexpr Twips kScreenPageArea{120, 450, 10100, 7900};
// Pixels kept free right of a page's controls when the page grows to hold them.
constexpr int kPageMargin = 8;

// Buttons in a row from the first one's place, each as wide as its caption needs and at least
// its designed width (twips); returns the row's right edge in pixels.
int ButtonRow(std::initializer_list<std::pair<QPushButton*, int32_t>> buttons) {
  int right = 0;
  for (auto [button, design] : buttons) {
    if (right) button->move(right + 80 / 15, button->y());
    button->resize(std::max(design / 15, button->sizeHint().width()), button->height());
    right = button->geometry().right() + 1;
  }
  return right;
}

QLabel* InfoText(QWidget* parent, const char* text, Twips at) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setWordWrap(true);
  Place(*l, at);
  return l;
}

QGroupBox* Frame(QWidget* parent, const char* title, Twips at) {
  auto* g = new QGroupBox(QString::fromUtf8(title), parent);
  Place(*g, at);
  return g;
}

}  // namespace

frmGameInfo::frmGameInfo(EditorContext& ctx)
    : Form(ctx.Kit, "frmGameInfo", Qt::Dialog), Rows([&ctx] { ctx.Beep(); }), Screen(ctx, *this, Settings), ctx_(ctx) {
  Caption("게임 등록 정보");
  KeyPreview = true;
  for (size_t i = 1; i < picPage.size(); ++i)
    picPage[i] = std::make_unique<ControlModel>("picPage(" + std::to_string(i) + ")");
  for (size_t i = 0; i < cmdSelectFX.size(); ++i) {
    cmdSelectFX[i] = std::make_unique<CommandButton>("cmdSelectFX(" + std::to_string(i) + ")");
    cmdHearFX[i] = std::make_unique<CommandButton>("cmdHearFX(" + std::to_string(i) + ")");
  }
  Rows.Add(0, {1000, 9999, 1000, ValueRowKind::Dotted});
  Rows.Add(1, {1, 8, 1, ValueRowKind::StoreOnAccept, true});
  Rows.ShowSelected = [this](int16_t) { ShowKeyEvent(); };

  using G = GameInfoRecord;
  links_ = {
      {&cmdNewGame, &lblNewGameID, "새 게임 이벤트를 선택하십시오",
       [](G& g) -> std::string& { return g.StartPosition.NewGameEvent; }},
      {&cmdDie, &lblDieID, "사망 이벤트를 선택하십시오",
       [](G& g) -> std::string& { return g.StartPosition.DeathEvent; }},
      {&cmdMenu1, &lblMenu1ID, "첫번째 사용자 정의 메뉴 이벤트를 선택하십시오",
       [](G& g) -> std::string& { return g.MenuEvent1; }},
      {&cmdMenu2, &lblMenu2ID, "두번째 사용자 정의 메뉴 이벤트를 선택하십시오",
       [](G& g) -> std::string& { return g.MenuEvent2; }},
      {&cmdTimer, &lblTimerID, "전역 타이머 이벤트를 선택하십시오", [](G& g) -> std::string& { return g.TimerEvent; }},
      {&cmdKeyUpEvent, &lblKeyUpEvent, "키 떼짐 이벤트를 선택하십시오",
       [](G& g) -> std::string& { return g.KeyUpEvent; }},
      {&cmdMoveEvent, &lblMovement, "이동 이벤트를 선택하십시오", [](G& g) -> std::string& { return g.MoveEvent; }},
      {&cmdLvUpEvent, &lblLvUpEvent, "레벨업 이벤트를 선택하십시오",
       [](G& g) -> std::string& { return g.LevelUpEvent; }},
      {&cmdGetEvent, &lblGetEvent, "획득 이벤트를 선택하십시오", [](G& g) -> std::string& { return g.GetEvent; }},
      {&cmdChangeEvent, &lblChangeEvent, "변경 이벤트를 선택하십시오",
       [](G& g) -> std::string& { return g.ChangeEvent; }},
      {&cmdShotEvent, &lblShotEvent, "발사 이벤트를 선택하십시오", [](G& g) -> std::string& { return g.ShotEvent; }},
      {&cmdKillEvent, &lblKillEvent, "사살 이벤트를 선택하십시오", [](G& g) -> std::string& { return g.KillEvent; }},
      {&cmdHitEvent, &lblHitEvent, "명중 이벤트를 선택하십시오", [](G& g) -> std::string& { return g.HitEvent; }},
      {&cmdHarmEvent, &lblHarmEvent, "피격 이벤트를 선택하십시오",
       [](G& g) -> std::string& { return g.HitTakenEvent; }},
      {&cmdClickEvent, &lblClickEvent, "클릭 이벤트를 선택하십시오", [](G& g) -> std::string& { return g.ClickEvent; }},
  };
  const std::pair<CommandButton*, const char*> captions[] = {
      {&cmdNewGame, "새 게임 이벤트 (&W)"}, {&cmdDie, "사망 이벤트 (&D)"},        {&cmdMenu1, "메뉴 이벤트#&1"},
      {&cmdMenu2, "메뉴 이벤트#&2"},        {&cmdTimer, "타이머 이벤트(&T)"},     {&cmdKeyUpEvent, "키떼짐 이벤트(&P)"},
      {&cmdKeyEvent, "키 이벤트 #&1"},      {&cmdMoveEvent, "이동 이벤트(&M)"},   {&cmdLvUpEvent, "레벨업 이벤트(&V)"},
      {&cmdGetEvent, "획득 이벤트(&G)"},    {&cmdChangeEvent, "변경 이벤트(&C)"}, {&cmdShotEvent, "발사 이벤트(&S)"},
      {&cmdKillEvent, "사살 이벤트(&K)"},   {&cmdHitEvent, "명중 이벤트(&T)"},    {&cmdHarmEvent, "피격 이벤트(&H)"},
      {&cmdClickEvent, "클릭 이벤트(&M)"},
  };
  for (auto [button, caption] : captions) button->Caption(caption);
  for (const Link& l : links_) {
    l.Display->Caption("[ID]『』");
    l.Button->Click = [this, b = l.Button] { LinkEvent(*b); };
  }
  lblKeyEvent.Caption("[ID]『』");
  lblMenu1.Caption("메뉴 이벤트#1:");
  lblMenu2.Caption("메뉴 이벤트#2:");
  cmdKeyEvent.Click = [this] { cmdKeyEvent_Click(); };

  TabStrip.AddTab("General", "일반(&G)");
  TabStrip.AddTab("Screen", "화면(&A)");
  TabStrip.AddTab("Keys", "사용 키(&K)");
  TabStrip.AddTab("Captions", "시스템 캡션(&C)");
  TabStrip.AddTab("Events", "확장 이벤트(&E)");
  TabStrip.AddTab("Mouse", "마우스 이벤트(&S)");
  TabStrip.Click = [this] { TabStrip_Click(); };
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };

  cmbUserMenu.AddItem("(없음)");
  cmbUserMenu.AddItem("1개");
  cmbUserMenu.AddItem("2개");
  cmbUserMenu.Click = [this] { EnableMenuEventButtons(); };
  cmdStartPos.Caption("...");
  cmdStartPos.Click = [this] { cmdStartPos_Click(); };
  txtStartPos.Text("(게임 시작 위치)");
  chkWindowedOnly.Caption("항상 창 모드(&W)");
  chkWindowedOnly.Click = [this] { chkWindowedOnly_Click(); };
  for (int16_t i = 0; i < 5; ++i) {
    cmdSelectFX[static_cast<size_t>(i)]->Caption("...");
    cmdSelectFX[static_cast<size_t>(i)]->Click = [this, i] { cmdSelectFX_Click(i); };
    cmdHearFX[static_cast<size_t>(i)]->Click = [this, i] { cmdHearFX_Click(i); };
  }

  lvKeyDefine.ColumnHeaders = {"용도", "지정된 키"};
  lvKeyDefine.DblClick = [this] { CaptureSelectedKey(); };
  cmdKeyDefineDefault.Caption("기본값(&D)");
  cmdKeyDefineAllDefault.Caption("모두 기본값");
  cmdLoadKey.Caption("키 설정 부르기");
  cmdSaveKey.Caption("키 설정 저장");
  cmdKeyDefineDefault.Click = [this] { cmdKeyDefineDefault_Click(); };
  cmdKeyDefineAllDefault.Click = [this] { cmdKeyDefineAllDefault_Click(); };
  cmdLoadKey.Click = [this] { cmdLoadKey_Click(); };
  cmdSaveKey.Click = [this] { cmdSaveKey_Click(); };

  lvSysCap.ColumnHeaders = {"지정된 캡션", "상황"};
  cmdOriginal.Caption("기본값(&D)");
  cmdAllOriginal.Caption("모두 기본값");
  cmdLoadCapt.Caption("캡션 부르기");
  cmdSaveCapt.Caption("캡션 저장");
  cmdOriginal.Click = [this] { cmdOriginal_Click(); };
  cmdAllOriginal.Click = [this] { cmdAllOriginal_Click(); };
  cmdLoadCapt.Click = [this] { cmdLoadCapt_Click(); };
  cmdSaveCapt.Click = [this] { cmdSaveCapt_Click(); };

  MakeWidgets();

  // Made once per window: the caption rows with their descriptions, the key rows with the
  // action names.
  for (int i = 0; i < kShownCaptionCount; ++i) {
    auto& row = lvSysCap.Add("C" + std::to_string(i), {}, 1);
    row.SubItems = {std::string(SysCaptionDescription(static_cast<uint8_t>(i)))};
  }
  lvSysCap.Refresh();
  MakeKeyRows();
}

frmGameInfo::~frmGameInfo() {
  for (auto& c : connections_) QObject::disconnect(c);
  if (preview_box_) preview_box_->RemoveSink(&Screen);
}

void frmGameInfo::MakeWidgets() {
  resize(7800 / 15, 6300 / 15);
  QTabBar* strip = AddTabStrip(ctx_.Kit, this, TabStrip, {60, 60, 7500, 330});
  tab_widget_ = strip;
  strip_taller_ = FitTabRowHeight(*strip);
  strip_wider_ = std::max(0, strip->sizeHint().width() - strip->width());
  std::array<QWidget*, 7>& pages = pages_;
  for (size_t i = 1; i < pages.size(); ++i) {
    pages[i] = new QWidget(this);
    pages[i]->setObjectName(QString::fromStdString("picPage" + std::to_string(i)));
    Place(*pages[i], kPageArea);
    BindWidget(*picPage[i], *pages[i]);
  }
  MakePage1(*pages[1]);
  MakeScreenPage(*pages[2]);
  MakePage3(*pages[3]);
  MakePage4(*pages[4]);
  MakeEventPages(*pages[5], *pages[6]);
  screen_page_ = pages[2];
  // What each page's controls need beyond its designed size, keeping a margin on the right.
  for (size_t i = 1; i < pages.size(); ++i) {
    const QRect used = pages[i]->childrenRect();
    const Twips design = i == 2 ? kScreenPageArea : kPageArea;
    page_wider_[i] = std::max(0, used.right() + 1 + kPageMargin - design.width / 15);
    page_taller_[i] = std::max(0, used.bottom() + 1 - design.height / 15);
  }
  accept_widget_ = AddButton(ctx_.Kit, this, cmdAccept, {4900, 5395, 1300, 420});
  cancel_widget_ = AddButton(ctx_.Kit, this, cmdCancel, {6300, 5400, 1300, 420});
}

void frmGameInfo::MakePage1(QWidget& p) {
  InfoText(&p, "게임 이름 (&N):", {120, 150, 1500, 300});
  KeepBoxText(*AddTextBox(ctx_.Kit, &p, txtName, {1700, 120, 3000, 330}));
  InfoText(&p, "만든 사람 (&A):", {120, 530, 1500, 300});
  KeepBoxText(*AddTextBox(ctx_.Kit, &p, txtAuthor, {1700, 500, 3000, 330}));
  InfoText(&p, "버전(&V):", {120, 910, 1500, 300});
  auto* version = new QLineEdit(&p);
  Place(*version, {1700, 880, 900, 330});
  auto* version_bar = new QScrollBar(Qt::Horizontal, &p);
  Place(*version_bar, {2650, 880, 1000, 330});
  BindValueRow(Rows, 0, *version, version_bar, &ctx_.Kit);
  InfoText(&p, "사용자 메뉴(&M):", {3900, 910, 1400, 300});
  AddComboBox(ctx_.Kit, &p, cmbUserMenu, {5350, 880, 1300, 330});
  InfoText(&p, "게임 시작 위치:", {120, 1290, 1500, 300});
  AddButton(ctx_.Kit, &p, cmdStartPos, {1700, 1260, 450, 330});
  AddTextBox(ctx_.Kit, &p, txtStartPos, {2200, 1260, 4450, 330})->setReadOnly(true);
  AddCheckBox(ctx_.Kit, &p, chkWindowedOnly, {120, 1680, 2800, 330});
  const char* sounds[] = {"메뉴 이동(&E) :", "메뉴 선택(&H) :", "기본음 (&B) :", "레벨 업 (&L) :", "대사 (&L) :"};
  for (size_t i = 0; i < 5; ++i) {
    const int32_t y = 2100 + static_cast<int32_t>(i) * 420;
    InfoText(&p, sounds[i], {120, y + 30, 1500, 300});
    AddButton(ctx_.Kit, &p, *cmdSelectFX[i], {1700, y, 450, 330});
    AddButton(ctx_.Kit, &p, *cmdHearFX[i], {2200, y, 1500, 330});
  }
  QGroupBox* timer = Frame(&p, "전역 타이머 이벤트", {3900, 1640, 3360, 720});
  AddButton(ctx_.Kit, timer, cmdTimer, {120, 280, 1500, 330});
  AddLabel(timer, lblTimerID, {1700, 310, 1600, 300});
  QGroupBox* links = Frame(&p, "이벤트 연결 (&K)", {3900, 2420, 3360, 2280});
  const struct {
    CommandButton* button;
    const char* caption;
    Label* static_label;
    Label* display;
  } rows[] = {{&cmdNewGame, "새 게임시 이벤트:", nullptr, &lblNewGameID},
              {&cmdDie, "사망시 이벤트:", nullptr, &lblDieID},
              {&cmdMenu1, nullptr, &lblMenu1, &lblMenu1ID},
              {&cmdMenu2, nullptr, &lblMenu2, &lblMenu2ID}};
  for (size_t i = 0; i < 4; ++i) {
    const int32_t y = 260 + static_cast<int32_t>(i) * 500;
    // The buttons as wide as their captions; the texts beside them.
    AddButton(ctx_.Kit, links, *rows[i].button, {120, y, 1560, 330});
    if (rows[i].static_label)
      AddLabel(links, *rows[i].static_label, {1740, y - 20, 1560, 220});
    else
      InfoText(links, rows[i].caption, {1740, y - 20, 1560, 220});
    AddLabel(links, *rows[i].display, {1740, y + 190, 1560, 220});
  }
}

void frmGameInfo::MakePage3(QWidget& p) {
  InfoText(&p, "게임중 사용되는 키보드의 키를 정의할 수 있습니다.", {120, 90, 7000, 300});
  key_list_widget_ = AddListView(ctx_.Kit, &p, lvKeyDefine, {120, 420, 4700, 3700});
  key_list_widget_->setColumnWidth(0, 180);
  connections_.push_back(FollowCurrentRow(lvKeyDefine, *key_list_widget_, &ctx_.Kit));
  // The four buttons as wide as their captions; the list above widens to the row, the links
  // frame moves right by as much.
  const int row_right = ButtonRow({{AddButton(ctx_.Kit, &p, cmdKeyDefineDefault, {120, 4200, 1200, 380}), 1200},
                                   {AddButton(ctx_.Kit, &p, cmdKeyDefineAllDefault, {1400, 4200, 1200, 380}), 1200},
                                   {AddButton(ctx_.Kit, &p, cmdLoadKey, {2680, 4200, 1050, 380}), 1050},
                                   {AddButton(ctx_.Kit, &p, cmdSaveKey, {3800, 4200, 1020, 380}), 1020}});
  const int row_wider = std::max(0, row_right - (key_list_widget_->geometry().right() + 1));
  key_list_widget_->resize(key_list_widget_->width() + row_wider, key_list_widget_->height());
  QGroupBox* links = Frame(&p, "이벤트 연결 (&V)", {4950, 420, 2310, 3700});
  links->move(links->x() + row_wider, links->y());
  AddButton(ctx_.Kit, links, cmdKeyUpEvent, {120, 300, 2070, 330});
  InfoText(links, "키 떼짐 이벤트:", {120, 680, 2070, 250});
  AddLabel(links, lblKeyUpEvent, {120, 930, 2070, 250});
  auto* row = new QLineEdit(links);
  Place(*row, {120, 1400, 600, 330});
  auto* bar = new QScrollBar(Qt::Horizontal, links);
  Place(*bar, {780, 1400, 1410, 330});
  BindValueRow(Rows, 1, *row, bar, &ctx_.Kit);
  AddButton(ctx_.Kit, links, cmdKeyEvent, {120, 1830, 2070, 330});
  InfoText(links, "키 이벤트 #", {120, 2210, 2070, 250});
  AddLabel(links, lblKeyEvent, {120, 2460, 2070, 250});
}

void frmGameInfo::MakePage4(QWidget& p) {
  InfoText(&p, "게임 안에서 사용하는 메세지나 기호, 능력치들의 이름 등을 여기서 사용자가 지정할 수 있습니다.",
       {120, 60, 7100, 450});
  caption_list_widget_ = AddListView(ctx_.Kit, &p, lvSysCap, {120, 540, 7140, 3580});
  caption_list_widget_->setColumnWidth(0, 240);
  connections_.push_back(FollowCurrentRow(lvSysCap, *caption_list_widget_, &ctx_.Kit));
  caption_edit_ = new ListLabelEdit(lvSysCap, *caption_list_widget_, &ctx_.Kit);
  caption_edit_->AfterLabelEdit = [this](int32_t row, std::string& s, bool& c) { lvSysCap_AfterLabelEdit(row, s, c); };
  StartCaptionEdit = [this] { caption_edit_->StartEdit(); };
  CaptionEditing = [this] { return caption_edit_->Editing(); };
  AddButton(ctx_.Kit, &p, cmdOriginal, {120, 4200, 1200, 380});
  AddButton(ctx_.Kit, &p, cmdAllOriginal, {1400, 4200, 1200, 380});
  AddButton(ctx_.Kit, &p, cmdLoadCapt, {4900, 4200, 1150, 380});
  AddButton(ctx_.Kit, &p, cmdSaveCapt, {6110, 4200, 1150, 380});
  Focus = [this] {
    if (HasFocusWithin(key_list_widget_)) return FocusOn::KeyList;
    if (HasFocusWithin(caption_list_widget_)) return FocusOn::CaptionList;
    return FocusOn::Other;
  };
}

void frmGameInfo::MakeEventPages(QWidget& p5, QWidget& p6) {
  InfoText(&p5, "아래와 같은 상황에도 이벤트를 연결함으로써 게임의 자유도를 높일 수 있습니다.", {120, 60, 7100, 450});
  const struct {
    const char* frame;
    std::array<std::pair<CommandButton*, Label*>, 4> links;
    std::array<const char*, 4> labels;
  } frames[] = {
      {"게임 플레이(&P)",
       {{{&cmdMoveEvent, &lblMovement},
         {&cmdLvUpEvent, &lblLvUpEvent},
         {&cmdGetEvent, &lblGetEvent},
         {&cmdChangeEvent, &lblChangeEvent}}},
       {"이동시 이벤트:", "레벨업시 이벤트:", "획득시 이벤트:", "변경시 이벤트:"}},
      {"전투 말단(&B)",
       {{{&cmdShotEvent, &lblShotEvent},
         {&cmdKillEvent, &lblKillEvent},
         {&cmdHitEvent, &lblHitEvent},
         {&cmdHarmEvent, &lblHarmEvent}}},
       {"발사시 이벤트:", "사살시 이벤트:", "명중시 이벤트:", "피격시 이벤트:"}},
  };
  for (size_t f = 0; f < 2; ++f) {
    // The linked event's name and caption under its button, across the frame, in two lines.
    QGroupBox* box = Frame(&p5, frames[f].frame, {120 + static_cast<int32_t>(f) * 3640, 600, 3500, 3950});
    for (size_t i = 0; i < 4; ++i) {
      const int32_t y = 300 + static_cast<int32_t>(i) * 900;
      AddButton(ctx_.Kit, box, *frames[f].links[i].first, {120, y, 1500, 330});
      InfoText(box, frames[f].labels[i], {1700, y + 40, 1700, 250});
      AddLabel(box, *frames[f].links[i].second, {120, y + 370, 3260, 500});
    }
  }
  InfoText(&p6, "다음 상황들에 이벤트를 연결함으로써 게임에서 마우스를 지원할 수 있게 됩니다.", {120, 60, 7100, 450});
  QGroupBox* mouse = Frame(&p6, "마우스 관련(&S)", {120, 600, 3500, 1000});
  AddButton(ctx_.Kit, mouse, cmdClickEvent, {120, 300, 1500, 330});
  InfoText(mouse, "클릭시 이벤트:", {1700, 280, 1700, 220});
  AddLabel(mouse, lblClickEvent, {1700, 490, 1700, 250});
}

void ShowGameInfo(EditorContext& ctx) {
  frmGameInfo& f = ctx.Forms.Get<frmGameInfo>();
  // Loaded here rather than on the window's first activation, so an unreadable game.inf
  // keeps the window closed.
  if (!f.LoadSettings()) return;
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
}

}  // namespace velna::editor
