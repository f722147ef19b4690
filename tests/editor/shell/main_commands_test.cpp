// The main window's commands: the menu model, the toolbars' keys, the menus' opening
// handlers, the browsing windows each item opens, the web items and the sheet reload.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/main_commands.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/pickers/frm_help.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_set.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/odd_files.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::WriteMap;

// One line per menu item in tree order: depth, name(index), caption, shortcut, states.
void Dump(const MenuItem& menu, int depth, std::vector<std::string>& out) {
  // The walk is depth first: an item's own line goes out before those of its children, so the list
  // reads like the menu unfolded. Each level adds two spaces; the children of mnuBookMark are
  // dumped at depth 2 and start with four.
  for (const auto& item : menu.Items) {
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    // A separator is recorded only as a dash and its visibility. For an ordinary item the
    // visibility is not written, so a hidden command would dump the same line as a shown one.
    if (item->IsSeparator) {
      out.push_back(line + (item->Visible() ? "-" : "- hidden"));
      continue;
    }
    line += item->Name;
    // A negative index marks an item that stands alone. Zero is a real array member and has to
    // print, as in mnuHistorys(0).
    if (item->Index >= 0) line += "(" + std::to_string(item->Index) + ")";
    line += " \"" + item->Caption() + "\"";
    // The order of the parts after the caption is fixed: shortcut, checked, disabled. The expected
    // lines depend on it, as in the mnuTempleteAttr line, which ends with Ctrl+T disabled.
    if (!item->Shortcut.empty()) line += " " + item->Shortcut;
    if (item->Checked()) line += " checked";
    if (!item->Enabled()) line += " disabled";
    out.push_back(line);
    Dump(*item, depth + 1, out);
  }
}

// The order here decides the order of the dumped lines. The pointers lead into the form itself, so
// they are valid only as long as the form lives.
std::vector<MenuItem*> TopMenus(frmMain& m) {
  return {&m.mnuFile, &m.mnuEdit, &m.mnuView, &m.mnuEvent, &m.mnuChar, &m.mnuRun, &m.mnuAttribute, &m.mnuHelp};
}

// The design state: names, exact captions, shortcuts, checks, disabled items and the hidden
// separators between the layer groups.
TEST(MainCommands, MenuModelMatchesTheDesign) {
  // The harness is deliberately used without Start, unlike in the other tests here, so the dump
  // reads the menus as the form builds them, with placeholder captions such as "&2." in the
  // history items.
  EditorHarness h;
  std::vector<std::string> lines;
  for (MenuItem* menu : TopMenus(h.ctx->Forms.Get<frmMain>())) {
    // Dump lists only the items below a menu, so the top menu's own line is written here and its
    // children begin at depth 1.
    lines.push_back(menu->Name + " \"" + menu->Caption() + "\"");
    Dump(*menu, 1, lines);
  }
  const std::vector<std::string> golden = {
      R"m(mnuFile "파일(&F)")m",
      R"m(  mnuNewMap "새 맵(&N)" Ctrl+N)m",
      R"m(  mnuOpenMap "맵 열기(&O)..." Ctrl+O)m",
      R"m(  -)m",
      R"m(  mnuSaveMap "맵 저장(&S)" Ctrl+S)m",
      R"m(  -)m",
      R"m(  mnuHistorys(0) "&1. ")m",
      R"m(  mnuHistorys(1) "&2.")m",
      R"m(  mnuHistorys(2) "&3.")m",
      R"m(  mnuHistorys(3) "&4.")m",
      R"m(  mnuHistorys(4) "&5.")m",
      R"m(  -)m",
      R"m(  mnuMakeDisk "게임 디스크 작성 (&D)...")m",
      R"m(  -)m",
      R"m(  mnuInitialize "데이터 전부 초기화 (&I)")m",
      R"m(  mnuAllReload "이미지 전부 다시 부름(&R)")m",
      R"m(  -)m",
      R"m(  mnuExit "종료(&X)")m",
      R"m(mnuEdit "편집(&E)")m",
      R"m(  mnuUnDo "실행 취소(&U)" Ctrl+Z)m",
      R"m(  -)m",
      R"m(  mnuAreaSelect "영역 선택 모드(&R)")m",
      R"m(  mnuSaveArea "영역을 파일로 저장(&S)..." disabled)m",
      R"m(  mnuLoadArea "영역 파일 부르기(&L)...")m",
      R"m(  mnuAreas(0) "&1")m",
      R"m(  mnuAreas(1) "&2")m",
      R"m(  mnuAreas(2) "&3")m",
      R"m(  mnuAreas(3) "&4")m",
      R"m(  mnuAreas(4) "&5")m",
      R"m(  -)m",
      R"m(  mnuCut "잘라내기(&T)" Ctrl+X)m",
      R"m(  mnuCopy "복사(&C)" Ctrl+C)m",
      R"m(  mnuPaste "붙여넣기(&P)" Ctrl+V)m",
      R"m(  mnuDelete "삭제(&D)" Del)m",
      R"m(  mnuWholeDel "선택된 NPC와 같은 NPC 모두 삭제(&W)")m",
      R"m(  mnuSelectAll "전체 선택(&A)" Ctrl+A)m",
      R"m(  -)m",
      R"m(  mnuBrush "붓(&G)" checked)m",
      R"m(  mnuRanger "영역 채우개(&R)")m",
      R"m(  mnuFloodBucket "홍수 양동이 (&F)")m",
      R"m(  -)m",
      R"m(  mnuTempleteAttr "현재 템플릿 등록 정보(&T)" Ctrl+T disabled)m",
      R"m(  -)m",
      R"m(  mnuBookMark "책갈피(&B)")m",
      R"m(    mnuPrevBookMark "이전 책갈피로 (&P)")m",
      R"m(    mnuNextBookMark "다음 책갈피로 (&N)")m",
      R"m(    -)m",
      R"m(    mnuBookmarkGo(0) "&Z 책갈피로 설정")m",
      R"m(    mnuBookmarkGo(1) "&X 책갈피로 설정")m",
      R"m(    mnuBookmarkGo(2) "&C 책갈피로 설정")m",
      R"m(    mnuBookmarkGo(3) "&V 책갈피로 설정")m",
      R"m(    mnuBookmarkGo(4) "&B 책갈피로 설정")m",
      R"m(mnuView "보기(&V)")m",
      R"m(  mnuMapDesign "맵 디자인(&M)" checked)m",
      R"m(  mnuTemplete "템플릿(&T)")m",
      R"m(  mnuNPCArrange "캐릭터(&C)")m",
      R"m(  -)m",
      R"m(  mnuLayer1 "&1 - 바닥")m",
      R"m(  - hidden)m",
      R"m(  mnuLayer2Flat "&2 - 개체 (▧ : 높이 없음)")m",
      R"m(  mnuLayer2a "&2 - 개체 (◇ : 지정 위치) ")m",
      R"m(  mnuLayer2b "&2 - 개체 (▽ : 한칸 아래) ")m",
      R"m(  - hidden)m",
      R"m(  mnuLayer3 "&3 - 천정")m",
      R"m(  - hidden)m",
      R"m(  mnuLayer5 "&5 - 길/벽 (일반)")m",
      R"m(  mnuLayer5_2 "&5 - 길/벽 (뚫린 벽)")m",
      R"m(  -)m",
      R"m(  mnuMapChipGrid "맵 칩 팔레트 눈금 표시(&C)")m",
      R"m(  mnuMapEditGrid "타일 팔레트 눈금 표시(&T)")m",
      R"m(  -)m",
      R"m(  mnuNav "맵 전체보기(&N)" checked)m",
      R"m(mnuEvent "이벤트(&N)")m",
      R"m(  mnuLocationMode "로케이션 모드(&M)" F2)m",
      R"m(  mnuEditLocation "로케이션 편집(&E)..." Ctrl+F2)m",
      R"m(  -)m",
      R"m(  mnuCounters "등록된 카운터들(&C)...")m",
      R"m(  -)m",
      R"m(  mnuSET "&SET..." Ctrl+F)m",
      R"m(  mnuSETHistorys(0) "&1.")m",
      R"m(  mnuSETHistorys(1) "&2.")m",
      R"m(  mnuSETHistorys(2) "&3.")m",
      R"m(  mnuSETHistorys(3) "&4.")m",
      R"m(  mnuSETHistorys(4) "&5.")m",
      R"m(  mnuSETHistorys(5) "&6.")m",
      R"m(  mnuSETHistorys(6) "&7.")m",
      R"m(mnuChar "캐릭터(&C)")m",
      R"m(  mnuDummyChar "더미 캐릭팅 모드(&D)" F3)m",
      R"m(  -)m",
      R"m(  mnuIgnore "더미 캐릭터 길/벽 무시(&I)" Ctrl+F3)m",
      R"m(  mnuDummyIgnoreSliding "더미 캐릭터 슬라이딩 없음 (&S)" Shift+F3)m",
      R"m(  mnuDummyNPCSliding "더미 캐릭터 NPC 슬라이딩" Shift+Ctrl+F3)m",
      R"m(  -)m",
      R"m(  mnuNewNPC "새 NPC 편집(&N)..." Ctrl+F4)m",
      R"m(  mnuEditNPC "선택된 NPC 편집(&E)..." F4)m",
      R"m(  -)m",
      R"m(  mnuNPCAttribute "이 NPC 등록정보(&A)...")m",
      R"m(  mnuInstantEdit "지금 편집(&I)...")m",
      R"m(  -)m",
      R"m(  mnuNPCs "등록된 &NPC들..." F6)m",
      R"m(  -)m",
      R"m(  mnuExpAutoDistribute "대표 NPC(&L)...")m",
      R"m(  -)m",
      R"m(  mnuInstantCasting "인스턴트 캐스팅(&T)" Ctrl+Q)m",
      R"m(mnuRun "실행(&R)")m",
      R"m(  mnuRunNow "지금 실행(&R)" F5)m",
      R"m(  mnuSingleRun "단일 실행(&S)" Shift+F5)m",
      R"m(  -)m",
      R"m(  mnuDebugging "디버깅 모드로 실행(&D)" checked)m",
      R"m(  mnuFullScreen "풀스크린으로 실행(&F)")m",
      R"m(  mnuMouseCursor "마우스커서 보임(&M)" checked)m",
      R"m(mnuAttribute "등록정보(&A)")m",
      R"m(  mnuMapAttribute "맵 등록정보(&M)...")m",
      R"m(  -)m",
      R"m(  mnuAllMaps "등록된 맵들(&R)...")m",
      R"m(  mnuMapChipAttribute "맵 칩 등록정보(&C)..." F12)m",
      R"m(  -)m",
      R"m(  mnuImageResources "이미지 리소스(&I)")m",
      R"m(    mnuFaces "얼굴 이미지들(&F)...")m",
      R"m(    mnuItemImages "아이템 이미지들(&I)...")m",
      R"m(    mnuItemIcons "아이콘들(&T)...")m",
      R"m(    mnuSkillImages "스킬 이미지들(&K)...")m",
      R"m(    mnuCharImage "캐릭터 이미지들(&C)...")m",
      R"m(  mnuSoundResources "사운드 리소스(&X)")m",
      R"m(    mnuMidis "미디 시퀀스들(&M)...")m",
      R"m(    mnuWaves "웨이브 사운드들(&W)...")m",
      R"m(    mnuMP3 "MP&3 사운드들...")m",
      R"m(  mnuGameResources "플레이 리소스(&P)")m",
      R"m(    mnuPlayerCharacter "플레이어 캐릭터(&P)...")m",
      R"m(    mnuItem "아이템(&I)...")m",
      R"m(    mnuSkills "스킬(&S)...")m",
      R"m(  -)m",
      R"m(  mnuInfo "게임 등록 정보(&G)...")m",
      R"m(mnuHelp "도움말(&H)")m",
      R"m(  mnuOpenHelpBrowse "벨르나 도움말 항목(&H)..." F1)m",
      R"m(  mnuTips "벨르나를 시작합니다")m",
      R"m(  -)m",
      R"m(  mnuRelease "릴리즈 도움말(&R)..." Ctrl+F1)m",
      R"m(  mnuUpdate "업데이트 정보(&U)..." Shift+F1)m",
      R"m(  mnuTriggers "트리거 등록정보(&T)..." Shift+Ctrl+F1)m",
      R"m(  -)m",
      R"m(  mnuHelpWeb "벨르나 홈페이지(&W)")m",
      R"m(    mnuWeb1 "벨르나 공식 홈페이지")m",
      R"m(    mnuWeb0 "벨르나 공식 메뉴얼(html)")m",
      R"m(    -)m",
      R"m(    mnuWeb3 "자유게시판" disabled)m",
      R"m(    mnuWeb6 "Q&&A,버그,건의" disabled)m",
      R"m(    mnuWeb8 "강좌" disabled)m",
      R"m(    mnuWeb4 "자료실" disabled)m",
      R"m(    mnuWeb2 "설문 조사" disabled)m",
      R"m(    web7 "그림 올리는 곳" disabled)m",
      R"m(    mnuWeb5 "대화방" disabled)m",
      R"m(  -)m",
      R"m(  mnuAbout "벨르나를 말한다(&A)...")m",
  };
  // The sizes have to agree before the loop, which indexes the dump by the golden list: a shorter
  // dump would be read past its end, and a longer one would hide its extra items. The loop itself
  // uses EXPECT, so one run reports each line that differs.
  ASSERT_EQ(lines.size(), golden.size());
  for (size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(lines[i], golden[i]) << "line " << i;
}

// One expected button. A row with a null key stands for a separator, and its tooltip and item are
// then not looked at.
struct ButtonRow {
  // The position as Buttons takes it, counted from 1 in both tables, so the rows check the order
  // of the bar as well as its content.
  int16_t index;
  const char* key;
  const char* tooltip;
  const char* item;  // the menu item whose command runs; "" none
};

// Clicks each button of the bar and checks key, tooltip and the command reached.
void CheckToolbar(frmMain& m, Toolbar& bar, const std::vector<ButtonRow>& rows) {
  // Collects the names of the commands that ran. The handlers installed below write into this
  // call's list, so each call installs its own set over the previous one before it clicks
  // anything.
  std::vector<std::string> ran;
  // The lambda calls itself for submenus, which needs a named std::function captured by reference;
  // a lambda held in an auto variable could not refer to itself this way.
  std::function<void(MenuItem&)> hook = [&](MenuItem& menu) {
    for (auto& item : menu.Items) {
      if (item->IsSeparator) continue;
      MenuItem* it = item.get();
      // Only items without children get the recorder, and it replaces their real command: the test
      // learns which command a button reaches without making a new map, starting a run or opening
      // a window. The item pointer is captured by value because it belongs to this turn of the
      // loop, while the list is shared by all handlers.
      if (it->Items.empty()) it->Click = [&ran, it] { ran.push_back(it->Name); };
      hook(*it);
    }
  };
  for (MenuItem* menu : TopMenus(m)) hook(*menu);
  // A button added to the bar without a row fails here instead of going unchecked, and the lookups
  // by position below do not start on a bar of the wrong length.
  ASSERT_EQ(static_cast<size_t>(bar.Count()), rows.size());
  for (const ButtonRow& row : rows) {
    // The trace text must not be null, and a separator's key is.
    SCOPED_TRACE(row.key ? row.key : "separator");
    ToolbarButton& b = *bar.Buttons(row.index);
    if (!row.key) {
      EXPECT_TRUE(b.Separator);
      continue;
    }
    EXPECT_EQ(b.Key, row.key);
    EXPECT_EQ(b.ToolTipText, row.tooltip);
    // Clearing before each click makes the list below hold the commands of this button alone.
    ran.clear();
    bar.ButtonClick(b);
    // The whole list is compared, so a button that runs its command twice, or runs a second one,
    // fails too. An empty item name asks that nothing ran, as for tbrTemp.
    EXPECT_EQ(ran, *row.item ? std::vector<std::string>{row.item} : std::vector<std::string>{});
  }
}

TEST(MainCommands, ToolbarKeysRunTheirMenuCommands) {
  EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  CheckToolbar(m, m.Toolbar,
               {{1, "tbrNewMap", "새 맵", "mnuNewMap"},
                {2, "tbrOpenMap", "열기", "mnuOpenMap"},
                {3, "tbrSave", "저장", "mnuSaveMap"},
                {4, nullptr, nullptr, ""},
                {5, "tbrUnDo", "실행취소", "mnuUnDo"},
                {6, "tbrReDo", "재실행", "mnuUnDo"},
                {7, nullptr, nullptr, ""},
                {8, "tbrSelectMode", "영역 선택 모드", "mnuAreaSelect"},
                {9, nullptr, nullptr, ""},
                {10, "tbrCut", "잘라내기", "mnuCut"},
                {11, "tbrCopy", "복사", "mnuCopy"},
                {12, "tbrPaste", "붙여넣기", "mnuPaste"},
                {13, "tbrDelete", "삭제", "mnuDelete"},
                {14, nullptr, nullptr, ""},
                {15, "tbrDummyChar", "더미 캐릭팅 모드", "mnuDummyChar"},
                {16, nullptr, nullptr, ""},
                {17, "tbrSET", "SET", "mnuSET"},
                {18, nullptr, nullptr, ""},
                {19, "tbrRun", "지금 실행", "mnuRunNow"},
                {20, "tbrSingleRun", "단일 실행", "mnuSingleRun"},
                {21, nullptr, nullptr, ""},
                {22, "tbrMapProp", "맵 등록정보", "mnuMapAttribute"},
                {23, "tbrRegMaps", "등록된 맵들", "mnuAllMaps"},
                {24, nullptr, nullptr, ""},
                {25, "tbrPlayerCharacter", "플레이어 캐릭터", "mnuPlayerCharacter"},
                {26, "tbrItem", "등록된 아이템", "mnuItem"},
                {27, "tbrSkills", "등록된 스킬", "mnuSkills"}});
  // The same key may stand on both bars with different meanings: tbrSkills runs mnuSkills on the
  // first and mnuSkillImages on this one. That is why each bar needs its own mapping from key to
  // command.
  CheckToolbar(m, m.Toolbar2,
               {{1, nullptr, nullptr, ""},
                {2, "tbrTemp", "아무것도 아님", ""},
                {3, nullptr, nullptr, ""},
                {4, "tbrInstantCasting", "인스턴트 캐스팅", "mnuInstantCasting"},
                {5, nullptr, nullptr, ""},
                {6, "tbrLocation", "로케이션 모드", "mnuLocationMode"},
                {7, nullptr, nullptr, ""},
                {8, "tbrFaces", "얼굴 이미지들", "mnuFaces"},
                {9, "tbrItems", "아이템 이미지들", "mnuItemImages"},
                {10, "tbrSkills", "스킬 이미지들", "mnuSkillImages"},
                {11, "tbrCharimages", "캐릭터 이미지들", "mnuCharImage"},
                {12, nullptr, nullptr, ""},
                {13, "tbrReleaseHelp", "릴리즈 도움말", "mnuRelease"},
                {14, "tbrUpdateHelp", "업데이트 정보", "mnuUpdate"},
                {15, "tbrTriggerHelp", "트리거 등록정보", "mnuTriggers"},
                {16, nullptr, nullptr, ""}});
  // The mapping functions are also asked directly. An unknown key gives an empty name, and so does
  // tbrTemp, which is a real button without a command.
  EXPECT_EQ(ToolbarCommand("tbrNothing"), "");
  EXPECT_EQ(Toolbar2Command("tbrTemp"), "");
}

// Each browsing item shows its window, owned by the main window, with its caption.
TEST(MainCommands, BrowsingItemsShowTheirWindows) {
  // The caption is a required beginning and not the full text, because several windows go on after
  // it, for instance with a total after "총 ".
  struct Row {
    const char* item;
    const char* form;
    const char* caption;  // "" not checked
  };
  const Row rows[] = {
      {"mnuFaces", "frmFaces", "등록된 얼굴 : 총 "},
      {"mnuItemImages", "frmItemImages", "등록된 아이템 이미지들 : 총 "},
      {"mnuItemIcons", "frmItemIcons", "아이템 아이콘"},
      {"mnuSkillImages", "frmSkillImages", "등록된 스킬 이미지들 : 총 "},
      {"mnuCharImage", "frmCharImage", "캐릭터 이미지 등록정보"},
      {"mnuAllMaps", "frmResistedMaps", "등록된 맵들"},
      {"mnuItem", "frmItem", "아이템 등록정보"},
      {"mnuSkills", "frmSkill", "스킬 등록정보"},
      {"mnuAbout", "frmAbout", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    // Each row gets its own editor, so a window shown for one item cannot influence the next.
    EditorHarness h;
    h.Start();
    std::string caption;
    // The expectation has to be queued before the click. The handler reads the caption while the
    // window is up, then hides the form to leave it; the caption is checked afterwards, outside
    // the handler.
    h.doubles.Modal.Expect(row.form, [&caption](Form& f) {
      caption = f.Caption();
      f.Hide();
    });
    // Find also reaches nested items: mnuFaces, for example, lies in the mnuImageResources submenu
    // of this menu. Only mnuAbout belongs to the help menu, which is searched when this one has no
    // match.
    MenuItem* item = h.Main().mnuAttribute.Find(row.item);
    if (!item) item = h.Main().mnuHelp.Find(row.item);
    ASSERT_NE(item, nullptr);
    item->RunClick();
    // Nothing left pending shows that the form named in the row was really shown; without this, a
    // click that did nothing would leave only an empty caption to judge by.
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. An empty expected caption matches whatever the window shows, which leaves the
    // caption of frmAbout open.
    EXPECT_EQ(caption.rfind(row.caption, 0), 0u) << caption;
  }
}

TEST(MainCommands, HelpItemsShowTheBrowserOnTheirTab) {
  EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  frmHelpBrowse& browser = h.ctx->Forms.Get<frmHelpBrowse>();
  // The update item goes first so that the release item has a different tab to leave: the
  // selection goes to 2, then to 1, and the plain item must then leave it alone.
  m.mnuUpdate->RunClick();
  EXPECT_TRUE(browser.Visible());
  EXPECT_EQ(browser.TabStrip.SelectedIndex(), 2);
  m.mnuRelease->RunClick();
  EXPECT_EQ(browser.TabStrip.SelectedIndex(), 1);
  m.mnuOpenHelpBrowse->RunClick();
  EXPECT_EQ(browser.TabStrip.SelectedIndex(), 1) << "the plain item keeps the tab";
}

TEST(MainCommands, ViewItemsSelectTheirTabAndRunItsHandler) {
  EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  int runs = 0;
  // The counter takes the place of the form's own handler, so this checks that the tab is selected
  // and its handler called, not what the handler does.
  m.TabStrip.Click = [&runs] { ++runs; };
  // Each click leads to another tab than the one before it, 2, 3 and then 1, so each has a change
  // to make.
  const std::pair<MenuItem*, int32_t> rows[] = {{m.mnuTemplete, 2}, {m.mnuNPCArrange, 3}, {m.mnuMapDesign, 1}};
  for (const auto& [item, tab] : rows) {
    item->RunClick();
    EXPECT_EQ(m.TabStrip.SelectedIndex(), tab);
  }
  // Three items must give exactly three runs. If selecting the tab and the menu item both called
  // the handler, the count would be higher.
  EXPECT_EQ(runs, 3);
}

TEST(MainCommands, LogoClickFocusesTheTreeOfTheTab) {
  EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  // The logo is shown on the template and NPC tabs only.
  for (const auto& [tab, tree] : {std::pair{2, "tvTempletes"}, std::pair{3, "tvNPC"}}) {
    SCOPED_TRACE(tab);
    SelectMainTab(*h.ctx, tab);
    // Calling an empty std::function throws, so the handler must be known to exist before the next
    // line runs it.
    ASSERT_TRUE(m.picLogo->Click);
    m.picLogo->Click();
    // In Qt, a window's focusWidget is the child that last received setFocus, even when the window
    // is not the active one, so the check does not depend on the desktop. It may be null, hence
    // the assertion before the name is read.
    ASSERT_TRUE(m.focusWidget());
    EXPECT_EQ(m.focusWidget()->objectName().toStdString(), tree);
  }
}

TEST(MainCommands, CharacterAndAttributeMenusFollowTheState) {
  EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  // The dummy mode and the NPC count are switched together, first both off and then both on. The
  // four items are therefore checked as a group, without telling which of the two conditions each
  // one follows.
  m.mnuDummyChar->Checked(false);
  h.ctx->State.NPCCount = 0;
  // Clicking a top menu runs its opening handler, which refreshes the items from the state; a
  // change of state shows in them only after such a click.
  m.mnuChar.RunClick();
  for (MenuItem* item : {m.mnuIgnore, m.mnuDummyIgnoreSliding, m.mnuDummyNPCSliding, m.mnuExpAutoDistribute})
    EXPECT_FALSE(item->Enabled()) << item->Name;
  m.mnuDummyChar->Checked(true);
  h.ctx->State.NPCCount = 2;
  m.mnuChar.RunClick();
  for (MenuItem* item : {m.mnuIgnore, m.mnuDummyIgnoreSliding, m.mnuDummyNPCSliding, m.mnuExpAutoDistribute})
    EXPECT_TRUE(item->Enabled()) << item->Name;

  h.ctx->State.MapOpen = false;
  // mnuCounters stands under the event menu, yet it is the opening of this menu that has to update
  // it here, together with mnuMapAttribute.
  m.mnuAttribute.RunClick();
  EXPECT_FALSE(m.mnuMapAttribute->Enabled());
  EXPECT_FALSE(m.mnuCounters->Enabled());
  // The way back matters as well: items disabled while no map was open must be enabled again at
  // the next opening.
  h.ctx->State.MapOpen = true;
  m.mnuAttribute.RunClick();
  EXPECT_TRUE(m.mnuMapAttribute->Enabled());
  EXPECT_TRUE(m.mnuCounters->Enabled());
}

TEST(MainCommands, EventMenuWithoutRecentEventsCreatesNothing) {
  EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  m.mnuEvent.RunClick();
  for (int i = 0; i < 7; ++i) {
    // An unused slot loses the dot of its design caption and gains three leading spaces: "&1."
    // becomes "   &1".
    EXPECT_EQ(m.mnuSETHistorys[static_cast<size_t>(i)]->Caption(), "   &" + std::to_string(i + 1));
    EXPECT_FALSE(m.mnuSETHistorys[static_cast<size_t>(i)]->Enabled());
  }
  // Opening the menu only looks at the history, so a folder without the file must still be without
  // it afterwards.
  EXPECT_FALSE(std::filesystem::exists(h.dir / "sethis.dat"));
  EXPECT_FALSE(m.mnuEditLocation->Enabled()) << "location mode is off";
}

// Looking changes nothing: the event list opened (Ctrl+F) and left with 취소, or with 확인 and
// nothing edited, leaves the map as it was; an edit of its events accepted marks it changed.
TEST(MainCommands, TheEventListMarksTheMapChangedOnlyForAnEdit) {
  EditorHarness h;
  testing::WriteMap(h.dir, "town.map", "마을", 20, 15);
  h.Start();
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  // Opening a map must itself leave the flag down, or the cases below would start from a false
  // base.
  ASSERT_FALSE(h.ctx->State.MapChanged);
  // Each case holds a way of leaving the window, run while it is shown, and whether the map must
  // count as changed afterwards.
  const struct {
    const char* what;
    std::function<void(frmSET&)> leave;
    bool changed;
  } cases[] = {
      {"취소", [](frmSET& f) { f.cmdCancel_Click(); }, false},
      {"the close box", [](frmSET& f) { f.close(); }, false},
      {"확인 with nothing edited", [](frmSET& f) { f.cmdAccept_Click(); }, false},
      {"확인 after an edit",
       [&h](frmSET& f) {
         // Changed hands out a reference, so the test can raise the flag as an edit would.
         // Accepting then asks a question, and its Yes has to be queued before cmdAccept_Click;
         // the other cases queue no answer because they should ask nothing.
         f.Events.Changed(true) = true;
         h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
         f.cmdAccept_Click();
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one editor, so the flag is lowered before each of them and their order does
    // not matter.
    h.ctx->State.MapChanged = false;
    h.doubles.Modal.Expect("frmSET", [&c](Form& f) { c.leave(static_cast<frmSET&>(f)); });
    h.Main().mnuSET->RunClick();
    // Without this check the three cases that expect no change would also pass if the menu item
    // opened nothing.
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
    EXPECT_EQ(h.ctx->State.MapChanged, c.changed);
  }
}

// Every road to the event window reads the recent events before its 확인 puts an edited event
// first: one read keeps the others, one there that cannot be read stays as it is. Caught
// before: only the 이벤트 menu read it, so Ctrl+F replaced the list with the one entry.
TEST(MainCommands, EveryRoadToTheEventWindowReadsTheRecentEventsFirst) {
  // Each road opens the window from a started editor with a map open. They are kept as functions
  // so that each one can be tried against each state of the history file.
  const struct {
    const char* what;
    std::function<void(EditorHarness&)> open;
  } roads[] = {
      {"Ctrl+F", [](EditorHarness& h) { h.Main().mnuSET->RunClick(); }},
      {"the toolbar's SET", [](EditorHarness& h) { h.Main().Toolbar.ButtonClick(*h.Main().Toolbar.Button("tbrSET")); }},
      {"a database editor's event picker", [](EditorHarness& h) { SelectEventName(*h.ctx, "이벤트", ""); }},
  };
  // Two records in a known order, one global and one of another map; the remaining slots stay
  // empty. They are what the test looks for again, one place further down.
  std::array<HistoryRecord, kEventHistoryCount> kept{};
  kept[0] = {"날씨", "+전역+"};
  kept[1] = {"상인", "cave.map"};
  for (const auto& road : roads) {
    // The starting states of sethis.dat: first a proper file holding the two records, then one
    // entry for each odd kind the support code offers.
    std::vector<std::pair<const char*, std::function<void(EditorHarness&)>>> files = {
        {"a file read", [&kept](EditorHarness& h) { ASSERT_TRUE(WriteHistoryFile(fs::GameFolder(h.dir.Path()), "sethis.dat", kept)); }}};
    // The odd entry is captured by value, because the loop variable is gone by the time the
    // function is called.
    for (const testsupport::OddFile& odd : testsupport::OddFiles())
      files.emplace_back(odd.what, [odd](EditorHarness& h) {
        // An assertion inside a lambda leaves only the lambda, and the test would go on after it;
        // the failure is still reported.
        ASSERT_TRUE(testsupport::MakeOddFile(h.dir / "sethis.dat", odd.kind));
      });
    for (const auto& [what, make] : files) {
      SCOPED_TRACE(std::string(road.what) + ", " + what);
      EditorHarness h;
      WriteMap(h.dir, "town.map", "마을", 20, 15);
      make(h);
      // symlink_status describes the entry itself and does not follow a link, so a link replaced
      // by an ordinary file would be noticed.
      const auto before = std::filesystem::symlink_status(h.dir / "sethis.dat").type();
      h.Start();
      ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
      // The event is put straight into the state, with its count kept in step by hand.
      h.ctx->State.LocalEvents = {{"문지기", "", ""}};
      h.ctx->State.LocalEventCount = 1;
      h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);  // save the edited map events
      // The handler plays the user: it picks the tab, then the first row, marks an edit and
      // accepts. The selected event, here 문지기, is the one that must head the recent events.
      h.doubles.Modal.Expect("frmSET", [](Form& form) {
        auto& f = static_cast<frmSET&>(form);
        f.TabStrip.SelectedIndex(1);
        f.lvSET.SelectedIndex(1);
        f.Events.Changed(true) = true;
        f.cmdAccept_Click();
      });
      road.open(h);
      // Both the window and the question must have been used up, since otherwise an untouched file
      // would prove nothing about accepting.
      ASSERT_EQ(h.doubles.Modal.Pending(), 0u);
      ASSERT_EQ(h.doubles.Boxes.Pending(), 0u);
      // Only an ordinary file goes on to the comparison of records. For an entry of another type,
      // the test asks that its type is the same after accepting as before.
      if (before != std::filesystem::file_type::regular) {
        EXPECT_EQ(std::filesystem::symlink_status(h.dir / "sethis.dat").type(), before) << "replaced";
        continue;
      }
      std::array<HistoryRecord, kEventHistoryCount> now{};
      ASSERT_EQ(ReadHistoryFile(h.dir / "sethis.dat", now), FileHold::Read);
      // The accepted event takes the first place with the name of its map, and the older ones move
      // down by one: 날씨 from 0 to 1, 상인 from 1 to 2. A list that had not been read first would
      // lack the last two.
      EXPECT_EQ(now[0], (HistoryRecord{"문지기", "town.map"}));
      EXPECT_EQ(now[1], kept[0]);
      EXPECT_EQ(now[2], kept[1]);
    }
  }
}

TEST(MainCommands, EventMenuCaptionsTellTheMapOfEachRecentEvent) {
  EditorHarness h;
  h.Start();
  // The name is set directly, without opening a map, because the captions and the enabling are to
  // be judged against this name alone.
  h.ctx->State.CurrentMapName = "town.map";
  // The records cover the four situations: an event of the current map, a global one, one of
  // another map, and one whose map name differs only in case.
  std::array<HistoryRecord, 7> events{};
  events[0] = {"문지기", "town.map"};
  events[1] = {"날씨", "+전역+"};
  events[2] = {"상인", "cave.map"};
  events[3] = {"대소문자", "TOWN.map"};
  // The file is written after Start, so the captions checked below have to come from a read made
  // later than the start of the editor.
  ASSERT_TRUE(WriteHistoryFile(fs::GameFolder(h.dir.Path()), "sethis.dat", events));
  frmMain& m = h.Main();
  m.mnuEvent.RunClick();
  // An entry that can be opened is enabled and ends in three dots; the others are disabled and
  // have none. The global mark "+전역+" is shown as [전역]. TOWN.map is not taken for town.map, so
  // names are compared with case.
  const std::pair<const char*, bool> expected[] = {
      {"   &1. [town.map] 문지기...", true}, {"   &2. [전역] 날씨...", true},  {"   &3. [cave.map] 상인", false},
      {"   &4. [TOWN.map] 대소문자", false}, {"   &5", false},                  {"   &6", false},
      {"   &7", false}};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(m.mnuSETHistorys[i]->Caption(), expected[i].first);
    EXPECT_EQ(m.mnuSETHistorys[i]->Enabled(), expected[i].second) << i;
  }
}

TEST(MainCommands, WebItemsOpenTheKitsPagesOrSayWhy) {
  EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  MenuItem* home = m.mnuHelpWeb->Find("mnuWeb1");
  MenuItem* manual = m.mnuHelpWeb->Find("mnuWeb0");
  ASSERT_TRUE(home && manual);

  // Missing page: a box naming it, nothing opened.
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  home->RunClick();
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "파일이 없습니다 : README.md");
  EXPECT_TRUE(h.doubles.Desktop.urls.empty());

  h.dir.Write("README.md", "# kit");
  // The manual item opens a folder and not a page, so the folder only has to exist and may be
  // empty.
  std::filesystem::create_directories(h.dir / "helps");
  home->RunClick();
  manual->RunClick();
  // The addresses are kept in the order of the clicks, so the first belongs to mnuWeb1 and the
  // second to mnuWeb0.
  ASSERT_EQ(h.doubles.Desktop.urls.size(), 2u);
  EXPECT_EQ(h.doubles.Desktop.urls[0], "file://" + (h.dir / "README.md").string());
  EXPECT_EQ(h.doubles.Desktop.urls[1], "file://" + (h.dir / "helps").string());

  // The opener refuses: a box.
  h.doubles.Desktop.url_answer = false;
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  home->RunClick();
  // The list of shown boxes grows over the whole test; the box for the missing page is still at
  // index 0 and the new one is at index 1.
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 2u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[1].text, "페이지를 열 수 없습니다 : README.md");
  EXPECT_TRUE(h.doubles.Processes.started.empty()) << "no shell, no browser path";
}

TEST(MainCommands, ReloadWithAMissingSheetKeepsEverything) {
  EditorHarness h;
  h.Start();
  // The sheet is removed only after Start, so the editor starts normally and it is the reload that
  // finds the file gone.
  std::filesystem::remove(h.dir / "skillimg.bmp");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.Main().mnuAllReload->RunClick();
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "파일이 없습니다 : skillimg.bmp");
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].icon, ui::MsgIcon::Critical);
}

TEST(MainCommands, ReloadTakesTheOpenMapsOwnSheet) {
  EditorHarness h;
  h.Start();
  testing::WriteSheet(h.dir, "cave.bmp", 256, 128);
  // Three tiles of 64 pixels make a sheet 192 wide, the width looked for after the reload to
  // recognise this file.
  testing::WriteSheet(h.dir, "faces.bmp", 64 * 3, 64);
  // The state is set by hand instead of opening a map: an open map and the name of its sheet are
  // enough for the reload to choose cave.bmp.
  h.ctx->State.MapOpen = true;
  h.ctx->State.MapChipFile = "cave.bmp";
  h.Main().mnuAllReload->RunClick();
  EXPECT_EQ(h.ctx->State.LoadedMapChipFile, "cave.bmp");
  EXPECT_EQ(h.ctx->State.FaceLayer().GetTileImageSurface().Width(), 64 * 3) << "the new faces";
}

}  // namespace
}  // namespace velna::editor
