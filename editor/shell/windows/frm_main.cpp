/*
 * Builds the editor's main window from code: menu items, toolbar buttons and controls are first
 * set up as model objects or child widgets, then bound to their handlers and to the map, palette
 * and tree modules. The constructor fixes the order, since the menu pointers hold no value before
 * BuildMenus and the picture box and scroll bar pointers are null before BuildControls. Controls
 * sit at design coordinates inside client_, the area under the menu bar, and Form_Resize lays them
 * out again when that area changes size. Two parts also work on sizes: OpenWhole chooses the
 * opening size from the finished toolbar rows, and FitTempleteLine fits the template's author line
 * into its box or sets it scrolling.
 */
#include "editor/shell/windows/frm_main.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/mapeditor/canvas/map_canvas.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/canvas/map_palette.h"
#include "editor/mapeditor/npcs/npc_templete_tree.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/main_commands.h"
#include "editor/shell/forms/qt_binders.h"
#include "editor/shell/main_scrolling.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/qt/qt_window_place.h"

namespace velna::editor {

namespace {

// Runs `resized` whenever the watched widget takes a new size.
class ResizeWatch final : public QObject {
 public:
  // The watch is a child of the widget it watches, so Qt deletes the two together. That is why the
  // constructor of frmMain can create one with new and keep no pointer to it.
  ResizeWatch(QWidget* watched, std::function<void()> resized) : QObject(watched), resized_(std::move(resized)) {
    watched->installEventFilter(this);
  }
  // Returns false for each event, resize included, so the widget still handles it itself. The
  // callback runs before the widget's own resize handling, but the widget already reports its new
  // size by then.
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    if (e->type() == QEvent::Resize) resized_();
    return false;
  }

 private:
  std::function<void()> resized_;
};

// The layer list's rows; rows 0, 2 and 3 end in a blank.
constexpr const char* kSeparatorRow = "────────────────";
// Separators count as rows, so a row index is not a layer number: the layers stand at rows 0, 2,
// 3, 4, 6, 8 and 9, the separators at 1, 5 and 7. Adding or moving a row shifts the index of the
// rows after it.
constexpr const char* kLayerRows[] = {
    "1 - 바닥 ",     kSeparatorRow, "2 - 개체 (▧ : 높이 없음) ", "2 - 개체 (◇ : 지정 위치) ", "2 - 개체 (▽ : 한칸 아래)",
    kSeparatorRow,   "3 - 천정",    kSeparatorRow,             "5 - 길/벽 (일반)",         "5 - 길/벽 (뚫린 벽)"};

}  // namespace

// ctx is kept by reference and the callbacks set here read it later, so it must outlive the
// window. Each step below relies on earlier ones, so new steps belong after whatever they read.
frmMain::frmMain(EditorContext& ctx) : Form(ctx.Kit, "frmMain"), ctx_(ctx) {
  Caption("Kestrovane Games Velna");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menu_bar_ = new QMenuBar(this);
  menu_bar_->setObjectName("menuBar");
  // Handing the bar to the layout as its menu bar keeps it out of the content area, so y = 0 in
  // client_ is just below the menus. The window height therefore has to be the client height plus
  // the bar's own height.
  layout->setMenuBar(menu_bar_);
  client_ = new QWidget(this);
  client_->setObjectName("client");
  layout->addWidget(client_);
  // The design client area.
  resize(11400 / 15, 6705 / 15 + menu_bar_->sizeHint().height());
  // The layout reads the client area, which takes its size from the window's own layout only
  // as the window shows (and after each resize): lay out then, so nothing shown, the first
  // notices at start included, stands over controls not yet in place.
  new ResizeWatch(client_, [this] {
    // Size changes that come while the form is not loaded are dropped here; the layout runs for
    // those that come once Loaded() holds.
    if (Loaded()) Kit().Run([this] { Form_Resize(); });
  });

  // Must come first: the MenuItem pointers in the header have no initial value, so following one
  // before this call is undefined behaviour.
  BuildMenus();
  BindMenuHandlers();
  BindMenuBar({&mnuFile, &mnuEdit, &mnuView, &mnuEvent, &mnuChar, &mnuRun, &mnuAttribute, &mnuHelp}, *menu_bar_,
              &ctx.Kit);
  // The buttons go in before BuildControls, which measures both toolbar rows by their size hints;
  // a row measured without its buttons would come out too small.
  BuildToolbars();
  BuildControls();
  // The five binders receive the whole window, so they run only once its controls exist; before
  // BuildControls picTiles, picMapChips and the scroll bars are still null.
  BindMapCanvas(ctx, *this);
  BindMapPalette(ctx, *this);
  BindMapScrolling(ctx, *this);
  BindTempletePanel(ctx, *this);
  BindNPCPanel(ctx, *this);
  // Comes after BuildControls because it finds the two toolbar rows by name in client_ and reads
  // their final right edges.
  OpenWhole();
  // The frame assumed above is a guess: a taller title bar would push the bottom off the screen.
  qt::KeepFrameOnScreenOnceFramed(*this);
}

// Tries the box's own type size first and goes down in half points to 6; the first size that fits
// wins. From 9 points that is seven tries: 9, 8.5, 8, 7.5, 7, 6.5 and 6. If none fits, or the
// box's type is already under 6 points, the line goes back to full size on one row and scrolls.
// Does nothing when the box or its label is missing.
void frmMain::FitTempleteLine() {
  if (!picTempleteOwner) return;
  auto* line = picTempleteOwner->findChild<QLabel*>("lblDesc");
  if (!line) return;
  constexpr int kMargin = 100 / 15;
  // The top is read from the label itself, so both outcomes below put the label back at this same
  // height; otherwise each call would start from a different place.
  const int top = line->y();
  // The room runs from the label's top to 2 pixels above the box's bottom, with a 6 pixel margin
  // (100 / 15) on each side. A box 175 by 46 with the label at 24 leaves 163 by 20. The lower
  // bound of 1 keeps the size positive when the box is very small.
  const QRect room(kMargin, top, std::max(1, picTempleteOwner->width() - 2 * kMargin),
                   std::max(1, picTempleteOwner->height() - top - 2));
  line->setWordWrap(true);
  QFont type = picTempleteOwner->font();
  // pointSizeF() is -1 for a font whose size was set in pixels; 9 points then serves as the
  // starting size.
  const qreal full = type.pointSizeF() > 0 ? type.pointSizeF() : 9.0;
  for (qreal size = full; size >= 6.0; size -= 0.5) {
    type.setPointSizeF(size);
    // The font has to be on the label before the test below, since both measurements are taken
    // with the label's current font.
    line->setFont(type);
    // A word wider than the room is never broken: the box would cut it.
    if (line->heightForWidth(room.width()) <= room.height() && line->minimumSizeHint().width() <= room.width()) {
      line->setGeometry(room);
      // An earlier text may have left the line scrolling; the timer is stopped so that it does not
      // move the label out of the place just set.
      RunTempleteLineTimer(*this, false);
      return;
    }
  }
  // Undoes what the loop left behind, the smallest type tried and the wrapping, before
  // adjustSize() makes the label as wide as its whole text. It starts at the middle of the box,
  // for example x = 87 in a box 175 wide, and the timer moves it from there.
  line->setFont(picTempleteOwner->font());
  line->setWordWrap(false);
  line->adjustSize();
  line->move(picTempleteOwner->width() / 2, top);
  RunTempleteLineTimer(*this, true);
}

// The opening size is settled in steps: the assumed screen less its frame, cut down to the real
// screen, widened for the toolbar rows, and never below the size the window already has.
void frmMain::OpenWhole() {
  // A 1024 x 768 screen less the title bar and borders a desktop adds.
  const QSize frame(8, 40);
  // Gives 1016 x 728, the largest size the window opens at unless the toolbar rows or its present
  // size ask for more.
  QSize open = QSize(1024, 768) - frame;
  // boundedTo takes the smaller width and the smaller height separately: with 1366 x 728
  // available, less the frame 1358 x 688, the result is 1016 x 688. Without a screen the assumed
  // size stands.
  if (const QScreen* s = screen()) open = open.boundedTo(s->availableGeometry().size() - frame);
  // Never narrower than both toolbar rows with the template box at its design width beside them.
  int rows_right = 0;
  // The names must match those given to the Toolbar and Toolbar2 models in the header; a row that
  // is not found simply adds nothing to the width. QRect::right() is the last pixel inside, hence
  // the + 1.
  for (const char* row : {"Toolbar", "Toolbar2"})
    if (const auto* bar = client_->findChild<QToolBar*>(row, Qt::FindDirectChildrenOnly))
      rows_right = std::max(rows_right, bar->geometry().right() + 1);
  // The template box's 2625 with 50 on each side comes to 181 pixels. This comes after the screen
  // limit and so overrides it: rows ending at 860 make the window at least 1041 wide.
  open.setWidth(std::max(open.width(), rows_right + (50 + 2625 + 50) / 15));
  // expandedTo keeps the larger of each dimension, so the design size set in the constructor is
  // the floor.
  resize(open.expandedTo(size()));
}

// Defined here, where map_canvas.h is included: the header only forward-declares MapCanvas, and
// the unique_ptr holding it needs the complete type to delete it.
frmMain::~frmMain() = default;

// The base class handles the event first; then a change of window state, such as minimising or
// restoring, is passed on to the code that scrolls the template's author line.
void frmMain::changeEvent(QEvent* event) {
  Form::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) TempleteLineWindowStateChanged(*this);
}

// Fills the eight top menus in display order and keeps the address of each item other code needs,
// so an item must stay where it is in memory while later ones are added. The arguments are name,
// caption, shortcut and, for items sharing one name, an index that tells them apart.
void frmMain::BuildMenus() {
  MenuItem& f = mnuFile;
  mnuNewMap = &f.Add("mnuNewMap", "새 맵(&N)", "Ctrl+N");
  mnuOpenMap = &f.Add("mnuOpenMap", "맵 열기(&O)...", "Ctrl+O");
  f.AddSeparator();
  mnuSaveMap = &f.Add("mnuSaveMap", "맵 저장(&S)", "Ctrl+S");
  f.AddSeparator();
  const char* history_captions[] = {"&1. ", "&2.", "&3.", "&4.", "&5."};
  // The five entries share the name mnuHistorys; the index 0 to 4 is both the last argument and
  // the place in the array, so entry 0 carries the caption numbered 1.
  for (int16_t i = 0; i < 5; ++i) mnuHistorys[static_cast<size_t>(i)] = &f.Add("mnuHistorys", history_captions[i], {}, i);
  f.AddSeparator();
  mnuMakeDisk = &f.Add("mnuMakeDisk", "게임 디스크 작성 (&D)...");
  f.AddSeparator();
  mnuInitialize = &f.Add("mnuInitialize", "데이터 전부 초기화 (&I)");
  mnuAllReload = &f.Add("mnuAllReload", "이미지 전부 다시 부름(&R)");
  f.AddSeparator();
  mnuExit = &f.Add("mnuExit", "종료(&X)");

  MenuItem& e = mnuEdit;
  mnuUnDo = &e.Add("mnuUnDo", "실행 취소(&U)", "Ctrl+Z");
  e.AddSeparator();
  mnuAreaSelect = &e.Add("mnuAreaSelect", "영역 선택 모드(&R)");
  mnuSaveArea = &e.Add("mnuSaveArea", "영역을 파일로 저장(&S)...");
  mnuSaveArea->Enabled(false);
  mnuLoadArea = &e.Add("mnuLoadArea", "영역 파일 부르기(&L)...");
  for (int16_t i = 0; i < 5; ++i)
    mnuAreas[static_cast<size_t>(i)] = &e.Add("mnuAreas", "&" + std::to_string(i + 1), {}, i);
  e.AddSeparator();
  mnuCut = &e.Add("mnuCut", "잘라내기(&T)", "Ctrl+X");
  mnuCopy = &e.Add("mnuCopy", "복사(&C)", "Ctrl+C");
  mnuPaste = &e.Add("mnuPaste", "붙여넣기(&P)", "Ctrl+V");
  mnuDelete = &e.Add("mnuDelete", "삭제(&D)", "Del");
  mnuWholeDel = &e.Add("mnuWholeDel", "선택된 NPC와 같은 NPC 모두 삭제(&W)");
  mnuSelectAll = &e.Add("mnuSelectAll", "전체 선택(&A)", "Ctrl+A");
  e.AddSeparator();
  mnuBrush = &e.Add("mnuBrush", "붓(&G)");
  // Matches BuildToolbars, which starts with tbrBrush pressed; change the starting tool in both
  // places or menu and toolbar will disagree.
  mnuBrush->Checked(true);
  mnuRanger = &e.Add("mnuRanger", "영역 채우개(&R)");
  mnuFloodBucket = &e.Add("mnuFloodBucket", "홍수 양동이 (&F)");
  e.AddSeparator();
  mnuTempleteAttr = &e.Add("mnuTempleteAttr", "현재 템플릿 등록 정보(&T)", "Ctrl+T");
  mnuTempleteAttr->Enabled(false);
  e.AddSeparator();
  mnuBookMark = &e.Add("mnuBookMark", "책갈피(&B)");
  mnuPrevBookMark = &mnuBookMark->Add("mnuPrevBookMark", "이전 책갈피로 (&P)");
  mnuNextBookMark = &mnuBookMark->Add("mnuNextBookMark", "다음 책갈피로 (&N)");
  mnuBookMark->AddSeparator();
  // Index 0 is Z and index 4 is B, the same order as the bookmark buttons on MapChipToolbar.
  const char* letters = "ZXCVB";
  for (int16_t i = 0; i < 5; ++i)
    mnuBookmarkGo[static_cast<size_t>(i)] =
        &mnuBookMark->Add("mnuBookmarkGo", std::string("&") + letters[i] + " 책갈피로 설정", {}, i);

  MenuItem& v = mnuView;
  mnuMapDesign = &v.Add("mnuMapDesign", "맵 디자인(&M)");
  // Agrees with BuildControls, which leaves the map-chip panel showing and hides the template and
  // NPC panels.
  mnuMapDesign->Checked(true);
  mnuTemplete = &v.Add("mnuTemplete", "템플릿(&T)");
  mnuNPCArrange = &v.Add("mnuNPCArrange", "캐릭터(&C)");
  v.AddSeparator();
  // The seven layer commands from here to mnuLayer5_2 follow the order of the rows in kLayerRows,
  // but their positions differ from the row indexes because the list counts its separators:
  // mnuLayer3 is the fifth command and row 6.
  mnuLayer1 = &v.Add("mnuLayer1", "&1 - 바닥");
  v.AddSeparator(false);
  mnuLayer2Flat = &v.Add("mnuLayer2Flat", "&2 - 개체 (▧ : 높이 없음)");
  mnuLayer2a = &v.Add("mnuLayer2a", "&2 - 개체 (◇ : 지정 위치) ");
  mnuLayer2b = &v.Add("mnuLayer2b", "&2 - 개체 (▽ : 한칸 아래) ");
  v.AddSeparator(false);
  mnuLayer3 = &v.Add("mnuLayer3", "&3 - 천정");
  v.AddSeparator(false);
  mnuLayer5 = &v.Add("mnuLayer5", "&5 - 길/벽 (일반)");
  mnuLayer5_2 = &v.Add("mnuLayer5_2", "&5 - 길/벽 (뚫린 벽)");
  v.AddSeparator();
  mnuMapChipGrid = &v.Add("mnuMapChipGrid", "맵 칩 팔레트 눈금 표시(&C)");
  mnuMapEditGrid = &v.Add("mnuMapEditGrid", "타일 팔레트 눈금 표시(&T)");
  v.AddSeparator();
  mnuNav = &v.Add("mnuNav", "맵 전체보기(&N)");
  mnuNav->Checked(true);

  MenuItem& ev = mnuEvent;
  mnuLocationMode = &ev.Add("mnuLocationMode", "로케이션 모드(&M)", "F2");
  mnuEditLocation = &ev.Add("mnuEditLocation", "로케이션 편집(&E)...", "Ctrl+F2");
  ev.AddSeparator();
  mnuCounters = &ev.Add("mnuCounters", "등록된 카운터들(&C)...");
  ev.AddSeparator();
  mnuSET = &ev.Add("mnuSET", "&SET...", "Ctrl+F");
  for (int16_t i = 0; i < 7; ++i)
    mnuSETHistorys[static_cast<size_t>(i)] = &ev.Add("mnuSETHistorys", "&" + std::to_string(i + 1) + ".", {}, i);

  MenuItem& c = mnuChar;
  mnuDummyChar = &c.Add("mnuDummyChar", "더미 캐릭팅 모드(&D)", "F3");
  c.AddSeparator();
  mnuIgnore = &c.Add("mnuIgnore", "더미 캐릭터 길/벽 무시(&I)", "Ctrl+F3");
  mnuDummyIgnoreSliding = &c.Add("mnuDummyIgnoreSliding", "더미 캐릭터 슬라이딩 없음 (&S)", "Shift+F3");
  mnuDummyNPCSliding = &c.Add("mnuDummyNPCSliding", "더미 캐릭터 NPC 슬라이딩", "Shift+Ctrl+F3");
  c.AddSeparator();
  mnuNewNPC = &c.Add("mnuNewNPC", "새 NPC 편집(&N)...", "Ctrl+F4");
  mnuEditNPC = &c.Add("mnuEditNPC", "선택된 NPC 편집(&E)...", "F4");
  c.AddSeparator();
  mnuNPCAttribute = &c.Add("mnuNPCAttribute", "이 NPC 등록정보(&A)...");
  mnuInstantEdit = &c.Add("mnuInstantEdit", "지금 편집(&I)...");
  c.AddSeparator();
  mnuNPCs = &c.Add("mnuNPCs", "등록된 &NPC들...", "F6");
  c.AddSeparator();
  mnuExpAutoDistribute = &c.Add("mnuExpAutoDistribute", "대표 NPC(&L)...");
  c.AddSeparator();
  mnuInstantCasting = &c.Add("mnuInstantCasting", "인스턴트 캐스팅(&T)", "Ctrl+Q");

  MenuItem& r = mnuRun;
  mnuRunNow = &r.Add("mnuRunNow", "지금 실행(&R)", "F5");
  mnuSingleRun = &r.Add("mnuSingleRun", "단일 실행(&S)", "Shift+F5");
  r.AddSeparator();
  mnuDebugging = &r.Add("mnuDebugging", "디버깅 모드로 실행(&D)");
  mnuDebugging->Checked(true);
  mnuFullScreen = &r.Add("mnuFullScreen", "풀스크린으로 실행(&F)");
  mnuMouseCursor = &r.Add("mnuMouseCursor", "마우스커서 보임(&M)");
  mnuMouseCursor->Checked(true);

  MenuItem& a = mnuAttribute;
  mnuMapAttribute = &a.Add("mnuMapAttribute", "맵 등록정보(&M)...");
  a.AddSeparator();
  mnuAllMaps = &a.Add("mnuAllMaps", "등록된 맵들(&R)...");
  mnuMapChipAttribute = &a.Add("mnuMapChipAttribute", "맵 칩 등록정보(&C)...", "F12");
  a.AddSeparator();
  mnuImageResources = &a.Add("mnuImageResources", "이미지 리소스(&I)");
  // Adding to an item instead of a top menu makes that item a submenu; the image, sound and play
  // resource entries are all built this way.
  mnuFaces = &mnuImageResources->Add("mnuFaces", "얼굴 이미지들(&F)...");
  mnuItemImages = &mnuImageResources->Add("mnuItemImages", "아이템 이미지들(&I)...");
  mnuItemIcons = &mnuImageResources->Add("mnuItemIcons", "아이콘들(&T)...");
  mnuSkillImages = &mnuImageResources->Add("mnuSkillImages", "스킬 이미지들(&K)...");
  mnuCharImage = &mnuImageResources->Add("mnuCharImage", "캐릭터 이미지들(&C)...");
  mnuSoundResources = &a.Add("mnuSoundResources", "사운드 리소스(&X)");
  mnuMidis = &mnuSoundResources->Add("mnuMidis", "미디 시퀀스들(&M)...");
  mnuWaves = &mnuSoundResources->Add("mnuWaves", "웨이브 사운드들(&W)...");
  mnuMP3 = &mnuSoundResources->Add("mnuMP3", "MP&3 사운드들...");
  mnuGameResources = &a.Add("mnuGameResources", "플레이 리소스(&P)");
  mnuPlayerCharacter = &mnuGameResources->Add("mnuPlayerCharacter", "플레이어 캐릭터(&P)...");
  mnuItem = &mnuGameResources->Add("mnuItem", "아이템(&I)...");
  mnuSkills = &mnuGameResources->Add("mnuSkills", "스킬(&S)...");
  a.AddSeparator();
  mnuInfo = &a.Add("mnuInfo", "게임 등록 정보(&G)...");

  MenuItem& h = mnuHelp;
  mnuOpenHelpBrowse = &h.Add("mnuOpenHelpBrowse", "벨르나 도움말 항목(&H)...", "F1");
  mnuTips = &h.Add("mnuTips", "벨르나를 시작합니다");
  h.AddSeparator();
  mnuRelease = &h.Add("mnuRelease", "릴리즈 도움말(&R)...", "Ctrl+F1");
  mnuUpdate = &h.Add("mnuUpdate", "업데이트 정보(&U)...", "Shift+F1");
  mnuTriggers = &h.Add("mnuTriggers", "트리거 등록정보(&T)...", "Shift+Ctrl+F1");
  h.AddSeparator();
  mnuHelpWeb = &h.Add("mnuHelpWeb", "벨르나 홈페이지(&W)");
  // mnuWebs is in menu order, which is not the order of the numbers in the names: position 0 holds
  // mnuWeb1 and position 1 mnuWeb0. Code that needs a particular page should go by the item's
  // name, not its position.
  mnuWebs.push_back(&mnuHelpWeb->Add("mnuWeb1", "벨르나 공식 홈페이지"));
  mnuWebs.push_back(&mnuHelpWeb->Add("mnuWeb0", "벨르나 공식 메뉴얼(html)"));
  mnuHelpWeb->AddSeparator();
  // The doubled ampersand in one caption shows as a single one; a lone ampersand would mark the
  // next letter as the access key. One entry is named web7, without the prefix the others have, so
  // a lookup must spell it that way.
  const std::pair<const char*, const char*> community[] = {
      {"mnuWeb3", "자유게시판"}, {"mnuWeb6", "Q&&A,버그,건의"}, {"mnuWeb8", "강좌"},      {"mnuWeb4", "자료실"},
      {"mnuWeb2", "설문 조사"},  {"web7", "그림 올리는 곳"},    {"mnuWeb5", "대화방"}};
  for (const auto& [name, caption] : community) mnuWebs.push_back(&mnuHelpWeb->Add(name, caption));
  h.AddSeparator();
  mnuAbout = &h.Add("mnuAbout", "벨르나를 말한다(&A)...");
}

// Fills the five toolbar models from tables in which a null key stands for a separator. Keys need
// to be unique only within one toolbar: tbrSkills is on both Toolbar and Toolbar2 with different
// tips, and tbrDelete is on three bars, so a handler must know which bar was clicked.
void frmMain::BuildToolbars() {
  struct Key {
    const char* key;
    const char* tip;
  };
  const Key main_keys[] = {{"tbrNewMap", "새 맵"},     {"tbrOpenMap", "열기"},        {"tbrSave", "저장"},
                           {nullptr, nullptr},         {"tbrUnDo", "실행취소"},       {"tbrReDo", "재실행"},
                           {nullptr, nullptr},         {"tbrSelectMode", "영역 선택 모드"}, {nullptr, nullptr},
                           {"tbrCut", "잘라내기"},     {"tbrCopy", "복사"},           {"tbrPaste", "붙여넣기"},
                           {"tbrDelete", "삭제"},      {nullptr, nullptr},            {"tbrDummyChar", "더미 캐릭팅 모드"},
                           {nullptr, nullptr},         {"tbrSET", "SET"},             {nullptr, nullptr},
                           {"tbrRun", "지금 실행"},    {"tbrSingleRun", "단일 실행"}, {nullptr, nullptr},
                           {"tbrMapProp", "맵 등록정보"}, {"tbrRegMaps", "등록된 맵들"}, {nullptr, nullptr},
                           {"tbrPlayerCharacter", "플레이어 캐릭터"}, {"tbrItem", "등록된 아이템"},
                           {"tbrSkills", "등록된 스킬"}};
  // Both branches are cast to void because the conditional operator needs matching types and the
  // results are not used.
  for (const Key& k : main_keys) k.key ? (void)Toolbar.AddButton(k.key, k.tip) : (void)Toolbar.AddSeparator();
  const Key second_keys[] = {{nullptr, nullptr},
                             {"tbrTemp", "아무것도 아님"},
                             {nullptr, nullptr},
                             {"tbrInstantCasting", "인스턴트 캐스팅"},
                             {nullptr, nullptr},
                             {"tbrLocation", "로케이션 모드"},
                             {nullptr, nullptr},
                             {"tbrFaces", "얼굴 이미지들"},
                             {"tbrItems", "아이템 이미지들"},
                             {"tbrSkills", "스킬 이미지들"},
                             {"tbrCharimages", "캐릭터 이미지들"},
                             {nullptr, nullptr},
                             {"tbrReleaseHelp", "릴리즈 도움말"},
                             {"tbrUpdateHelp", "업데이트 정보"},
                             {"tbrTriggerHelp", "트리거 등록정보"},
                             {nullptr, nullptr}};
  for (const Key& k : second_keys) k.key ? (void)Toolbar2.AddButton(k.key, k.tip) : (void)Toolbar2.AddSeparator();
  const Key chip_keys[] = {{"tbrBrush", "붓"},
                           {"tbrRanger", "영역 채우개"},
                           {"tbrBucket", "홍수 양동이"},
                           {nullptr, nullptr},
                           {"tbrMapChip", "맵 칩 등록정보"},
                           {nullptr, nullptr},
                           {"tbrPrevBookMark", "이전 책갈피"},
                           {"tbrBookMarkZ", "Z 책갈피"},
                           {"tbrBookMarkX", "X 책갈피"},
                           {"tbrBookMarkC", "C 책갈피"},
                           {"tbrBookMarkV", "V 책갈피"},
                           {"tbrBookMarkB", "B 책갈피"},
                           {"tbrNextBookMark", "다음 책갈피"}};
  for (const Key& k : chip_keys) k.key ? (void)MapChipToolbar.AddButton(k.key, k.tip) : (void)MapChipToolbar.AddSeparator();
  MapChipToolbar.Button("tbrBrush")->Value(1);
  const Key templete_keys[] = {{"tbrNew", "새 템플릿"},   {"tbrRefresh", "새로 고침"},
                               {"tbrNewFolder", "새 폴더"}, {"tbrDelete", "삭제"},
                               {"tbrCurrent", "현재 템플릿 등록 정보"}, {"tbrAttr", "템플릿 등록정보"}};
  // This table has no null entries, so the loop does not test for them; a separator added here
  // would need the test the other loops have.
  for (const Key& k : templete_keys) TempleteToolbar.AddButton(k.key, k.tip);
  const Key npc_keys[] = {{nullptr, nullptr},    {"tbrNewNPC", ""},         {nullptr, nullptr},
                          {"tbrNew", "새 NPC"},  {nullptr, nullptr},        {"tbrRefresh", "새로 고침"},
                          {nullptr, nullptr},    {"tbrNewFolder", "새 폴더"}, {"tbrDelete", "삭제"},
                          {nullptr, nullptr},    {"tbrAttr", "NPC 등록정보"}};
  for (const Key& k : npc_keys) k.key ? (void)NPCToolBar.AddButton(k.key, k.tip) : (void)NPCToolBar.AddSeparator();
}

// Creates the widgets for the models and the plain Qt boxes, all inside client_. The rectangles
// are left, top, width and height in design units, 15 to the pixel; they are starting places,
// which Form_Resize may change.
void frmMain::BuildControls() {
  FormKit& kit = ctx_.Kit;
  QWidget* c = client_;
  QToolBar* first = AddToolbar(kit, c, Toolbar, {-45, 15, 9645, 390});
  QToolBar* second = AddToolbar(kit, c, Toolbar2, {0, 405, 9585, 390});
  // picContainer: the layer list and the two position labels, in the second toolbar row
  // after its buttons, so the row's layout keeps them off the buttons.
  auto* container = new QWidget(second);
  container->setObjectName("picContainer");
  Place(*container, {0, 0, 5475, 330});
  // The fixed size stops the toolbar's layout from stretching or squeezing the group. The width of
  // 5475 must hold the last label, which ends at 4150 + 1300 = 5450.
  container->setFixedSize(container->size());
  AddComboBox(kit, container, cmbCurrentLayer, {0, 0, 2700, 330});
  for (const char* row : kLayerRows) cmbCurrentLayer.AddItem(row);
  AddLabel(container, lblCursor, {2800, 30, 1300, 270});
  AddLabel(container, lblDummyChar, {4150, 30, 1300, 270});
  // Added before the rows are measured just below, so that the second row's size hint includes
  // this group as well as the buttons.
  second->addWidget(container);
  // The rows keep their design places and grow to hold their buttons: none goes to the overflow.
  for (QToolBar* bar : {first, second})
    bar->resize(std::max(bar->width(), bar->sizeHint().width()), std::max(bar->height(), bar->sizeHint().height()));
  // If the first row grew taller than its design height, the second moves down to stay clear of
  // it. A first row at y = 1 that is 34 pixels high ends at 34, so the second goes to 35 instead
  // of its design place at 27.
  second->move(second->x(), std::max(second->y(), first->geometry().bottom() + 1));
  // The box naming the selected template, right of the first toolbar row.
  auto* owner = new QFrame(c);
  owner->setObjectName("picTempleteOwner");
  owner->setFrameShape(QFrame::Panel);
  owner->setToolTip(QStringLiteral("템플릿 제작자"));
  picTempleteOwner = owner;
  // The width 2625 is used again in OpenWhole to reserve room beside the toolbar rows; keep the
  // two equal.
  Place(*picTempleteOwner, {9705, 45, 2625, 690});
  // The name takes one line above the author's.
  AddLabel(picTempleteOwner, lblTempleteName, {45, 30, 2430, 300})->setWordWrap(false);
  // The width of 60 is only a start: FitTempleteLine finds this label by its name and sets its
  // place, type size and wrapping. It keeps the top given here, so 360 decides how much height the
  // line has.
  AddLabel(picTempleteOwner, lblDesc, {75, 360, 60, 270})->setWordWrap(false);
  TabStrip.AddTab("MapChip", "맵  칩");
  TabStrip.AddTab("Templete", "템플릿");
  TabStrip.AddTab("Character", "캐릭터");
  // One row of tabs as wide as their captions: the notice takes the rest of the row, one
  // line (the layout gives it that room).
  AddTabStrip(kit, c, TabStrip, {-15, 810, 5325, 300})->setExpanding(false);
  AddLabel(c, lblNotice, {2280, 825, 2760, 270})->setWordWrap(false);
  AddToolbar(kit, c, MapChipToolbar, {90, 1845, 5040, 390});
  picMapChips = AddPictureBox(kit, c, "picMapChips", {135, 2820, 4815, 405});
  vsMapChips = AddScrollBar(kit, c, "vsMapChips", true, {4995, 2790, 255, 450});
  AddToolbar(kit, c, TempleteToolbar, {90, 1410, 5040, 390});
  AddTreeView(kit, c, tvTempletes, {105, 3225, 5100, 540});
  AddToolbar(kit, c, NPCToolBar, {90, 2310, 5040, 390});
  AddTreeView(kit, c, tvNPC, {120, 5745, 5010, 975});
  // The current-NPC frame under the NPC tree.
  auto* frame = new QFrame(c);
  frame->setObjectName("freContainer");
  frame->setFrameShape(QFrame::StyledPanel);
  freContainer = frame;
  Place(*freContainer, {90, 3900, 5085, 1455});
  QWidget* f = freContainer;
  cmdCurrentNPC.Caption("지금 편집(&T)");
  AddButton(kit, f, cmdCurrentNPC, {3810, 100, 1200, 330});
  picDummyNPC = AddPictureBox(kit, f, "picDummyNPC", {90, 120, 960, 960});
  lblNPCName.Caption("(없음)");
  AddLabel(f, lblNPCName, {1170, 120, 2580, 240});
  for (Label* l : {&lblNPCFolderName, &lblNPCFileName, &lblNPCHostile}) l->Caption("『』");
  AddLabel(f, lblNPCFolderName, {1170, 390, 2580, 240});
  AddLabel(f, lblNPCFileName, {1170, 660, 2580, 240});
  AddLabel(f, lblNPCHostile, {1170, 930, 2580, 240});
  picLogo = AddPictureBox(kit, c, "picLogo", {4440, 1575, 465, 4290});
  picLogo->hide();
  picLogo->Click = [this] { picLogo_Click(ctx_); };
  // The design shows the first tab: the other two panels wait hidden for theirs.
  for (ControlModel* panel : std::initializer_list<ControlModel*>{&TempleteToolbar, &tvTempletes, &NPCToolBar, &tvNPC})
    panel->Visible(false);
  // The frame is a plain widget without a ControlModel, so it cannot go in the loop above and is
  // hidden directly. It belongs to the NPC panel and has to be shown and hidden along with it.
  freContainer->hide();
  picTiles = AddPictureBox(kit, c, "picTiles", {5700, 1005, 3720, 4890});
  vsTiles = AddScrollBar(kit, c, "vsTiles", true, {9540, 1320, 255, 4290});
  hsTiles = AddScrollBar(kit, c, "hsTiles", false, {5505, 5940, 3555, 255});
  // The map steps a quarter tile an arrow click, the palette a pixel; a track click 100 both.
  for (qt::QtScrollBar* bar : {hsTiles, vsTiles}) bar->SmallChange(8);
  vsMapChips->SmallChange(1);
  // A large step of 100 applies to all three bars, while the small steps differ: 8 for the two map
  // bars and 1 for the palette.
  for (qt::QtScrollBar* bar : {hsTiles, vsTiles, vsMapChips}) bar->LargeChange(100);
  AddJumpButtons(kit, c);
  picTemp = AddPictureBox(kit, c, "picTemp", {0, 0, 240, 240});
  picTemp->hide();
  // The callbacks capture the window itself; the boxes are its descendants, so they do not outlive
  // what they call.
  picTiles->Paint = [this] { picTiles_Paint(); };
  picDummyNPC->Paint = [this] { picDummyNPC_Paint(ctx_); };
  // A click on the map calls MarkChanged without checking whether any cell was altered.
  picTiles->Click = [this] { MarkChanged(ctx_); };
}

}  // namespace velna::editor
