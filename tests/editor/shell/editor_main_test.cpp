// The editor's start on a test-built folder: the views and characters it makes, the state it
// leaves, what a held lock does, and the start count and tip of the day.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <QWidget>

#include "editor/shell/editor_main.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "editor/shell/windows/frm_set.h"
#include "editor/shell/windows/frm_splash.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/sys/program_end.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;

// One row per view. The view is held as a pointer to a member function, so one loop can call a
// different accessor of EditorState for each row; a null hs or vs means the view must report no
// scroll bar of that kind.
struct ViewRow {
  const char* what;
  clsLayer5& (EditorState::*view)();
  const char* id;
  int tile;
  ui::PictureBox* box;
  ui::ScrollBar* hs;
  ui::ScrollBar* vs;
};

TEST(EditorStart, MakesEveryViewOnItsWindowsControls) {
  EditorHarness h;
  h.Start();
  EditorState& s = h.ctx->State;
  frmMain& main = h.Main();
  auto& pick = h.ctx->Forms.Get<frmSelectPosition>();
  auto& info = h.ctx->Forms.Get<frmTempleteInfo>();
  auto& faces = h.ctx->Forms.Get<frmFaces>();
  auto& images = h.ctx->Forms.Get<frmItemImages>();
  auto& icons = h.ctx->Forms.Get<frmItemIcons>();
  auto& skills = h.ctx->Forms.Get<frmSkillImages>();
  auto& modify = h.ctx->Forms.Get<frmSkillModify>();
  // The control pointers are copied while the table is built, so the forms they are read from have
  // to exist by this point.
  const ViewRow rows[] = {
      {"palette", &EditorState::MapChipLayer, "맵칩", 32, main.picMapChips, nullptr, main.vsMapChips},
      {"map", &EditorState::MapLayer, "타일", 32, main.picTiles, main.hsTiles, main.vsTiles},
      {"position picker", &EditorState::SelectPositionLayer, "셀렉트 포지션", 32, pick.picTiles, pick.hsTiles, pick.vsTiles},
      {"template", &EditorState::TempleteLayer, "템플릿", 32, info.picTiles, info.hsTiles, info.vsTiles},
      {"faces", &EditorState::FaceLayer, "얼굴", 64, faces.Picture, nullptr, faces.VScroll},
      {"item pictures", &EditorState::ItemImageLayer, "아이템이미지", 64, images.Picture, nullptr, images.VScroll},
      {"item icons", &EditorState::ItemIconLayer, "아이템아이콘", 16, icons.Picture, nullptr, icons.VScroll},
      {"skill pictures", &EditorState::SkillImageLayer, "스킬 이미지", 64, skills.Picture, skills.HScroll, skills.VScroll},
      {"skill test", &EditorState::SkillTestLayer, "스킬테스트", 32, modify.picTest, nullptr, nullptr},
  };
  for (const ViewRow& r : rows) {
    // The accessor of the row is called on s here. The checks that follow are EXPECTs labelled
    // with r.what, so one wrong view is named and the remaining rows still run.
    clsLayer5& v = (s.*r.view)();
    EXPECT_EQ(v.vID(), r.id) << r.what;
    EXPECT_EQ(v.TileWidth(), r.tile) << r.what;
    EXPECT_EQ(v.HS(), r.hs) << r.what;
    EXPECT_EQ(v.VS(), r.vs) << r.what;
    EXPECT_TRUE(r.box->hWnd() != 0) << r.what;
  }
  // Draggers are indexed from 0 but their ids count from 1: index 0 has the id ending in 1, index
  // 3 the one ending in 4.
  for (size_t i = 0; i < 4; ++i) {
    clsLayer5& d = s.SkillDraggers(i);
    EXPECT_EQ(d.vID(), "스킬드래거" + std::to_string(i + 1));
    EXPECT_EQ(d.TileWidth(), 8);
    // 64 / 8 gives 8 cells across and 8 down, hence 64 tiles.
    EXPECT_EQ(d.TilesNumber(), 64) << "a 64 x 64 sheet of 8-pixel cells";
    EXPECT_EQ(d.GridColor(), 0x808080);
    EXPECT_EQ(d.SelectColor(), 0x00FF00);
    EXPECT_EQ(d.NormalCursorWidth(), 1);
    EXPECT_TRUE(d.VisibleSelCursor() && d.VisibleGrid());
    EXPECT_EQ(d.DragAllow(), 0);
  }
  // The sheets as the table gives them.
  EXPECT_EQ(s.MapChipLayer().TilesNumber(), 32);
  EXPECT_EQ(s.FaceLayer().TilesNumber(), 8);
  EXPECT_EQ(s.ItemIconLayer().TilesNumber(), 8);
  // Addresses are compared, not contents: the three views have to draw from the one chip sheet,
  // and an equal copy would fail.
  EXPECT_EQ(&s.MapLayer().GetTileImageSurface(), &s.MapChipSheet());
  EXPECT_EQ(&s.SelectPositionLayer().GetTileImageSurface(), &s.MapChipSheet());
  EXPECT_EQ(&s.TempleteLayer().GetTileImageSurface(), &s.MapChipSheet());
  // 524 is no whole number of 32-pixel tiles (16 of them make 512), so the surface has to follow
  // the box and not the tile grid.
  EXPECT_EQ(s.SkillTestSurface().Width(), 524) << "picTest in pixels";
  EXPECT_EQ(s.SkillTestSurface().Height(), 320);
}

TEST(EditorStart, ViewSettingsFollowTheTable) {
  EditorHarness h;
  h.Start();
  EditorState& s = h.ctx->State;
  clsLayer5& chips = s.MapChipLayer();
  EXPECT_TRUE(chips.VisibleSelCursor());
  EXPECT_EQ(chips.SelectColor(), 0x0000FF);
  EXPECT_EQ(chips.CursorColor(), 0);
  EXPECT_EQ(chips.GridColor(), 0xFFFFFF);
  EXPECT_TRUE(chips.VisibleGrid());
  EXPECT_EQ(chips.DragAllow(), 0);
  // With the 32 tiles of the test sheet, eight across makes four rows.
  EXPECT_EQ(chips.WidthNumber(), 8);

  clsLayer5& map = s.MapLayer();
  EXPECT_TRUE(map.VisibleOnCursor());
  EXPECT_TRUE(map.VisibleLayerMark());
  EXPECT_EQ(map.SelectColor(), 0x0000FF);
  EXPECT_EQ(map.CursorColor(), 0x0000FF);
  // 20 by 15 tiles of 32 pixels make a view of 640 by 480; the same 20 and 15 are expected of
  // MapWidth and MapHeight after the start.
  EXPECT_EQ(map.WidthNumber(), 20);
  EXPECT_EQ(map.HeightNumber(), 15);
  EXPECT_EQ(map.GridColor(), 0);
  // DragAllow differs by view: 0 for the palette and the skill draggers, 1 for the map and the
  // skill test, 255 for the position picker, the template and the picture sheets. One value shared
  // by all views would fail here.
  EXPECT_EQ(map.DragAllow(), 1);
  EXPECT_FALSE(map.Visible()) << "the empty map shows nothing until a map opens";
  EXPECT_TRUE(map.VisibleCharacters());
  EXPECT_TRUE(map.SkipMouseCheck());
  // The engine has to point at the very layer the editor uses; a second layer with the same
  // settings would not do. The skill picture layer is held to the same rule below.
  EXPECT_EQ(s.Engine.MapLayer, &map);

  clsLayer5& pos = s.SelectPositionLayer();
  EXPECT_TRUE(pos.Visible());
  EXPECT_TRUE(pos.VisibleOnCursor());
  EXPECT_EQ(pos.CursorColor(), 0xFFFFFF);
  EXPECT_EQ(pos.DragAllow(), 255);
  EXPECT_EQ(pos.DragWidth(), 1);

  clsLayer5& tmp = s.TempleteLayer();
  EXPECT_TRUE(tmp.Visible());
  EXPECT_TRUE(tmp.SkipMouseCheck());
  EXPECT_FALSE(tmp.VisibleOnCursor());
  EXPECT_FALSE(tmp.VisibleSelCursor());
  EXPECT_EQ(tmp.DragAllow(), 255);

  // The four picture sheets share one group of settings, so they are checked in one loop, and the
  // view's own id tells which of them failed.
  for (clsLayer5* sheet : {&s.FaceLayer(), &s.ItemImageLayer(), &s.ItemIconLayer(), &s.SkillImageLayer()}) {
    EXPECT_TRUE(sheet->VisibleSelCursor()) << sheet->vID();
    EXPECT_EQ(sheet->SelectColor(), 0x0000FF) << sheet->vID();
    EXPECT_EQ(sheet->GridColor(), 0xFFFFFF) << sheet->vID();
    EXPECT_TRUE(sheet->VisibleGrid()) << sheet->vID();
    EXPECT_TRUE(sheet->UseKeyboardSelect()) << sheet->vID();
    EXPECT_EQ(sheet->DragAllow(), 255) << sheet->vID();
  }
  EXPECT_EQ(s.Engine.SkillImageLayer, &s.SkillImageLayer());

  clsLayer5& test = s.SkillTestLayer();
  EXPECT_EQ(test.WidthNumber(), 30);
  EXPECT_TRUE(test.VisibleCharacters());
  EXPECT_EQ(test.DragAllow(), 1);
}

TEST(EditorStart, MakesTheDummyCharacterAndTheSkillTesters) {
  EditorHarness h;
  h.Start();
  EditorState& s = h.ctx->State;
  // This has to be an ASSERT, because entry 0 is dereferenced on the next line and the test cannot
  // go on with an empty list.
  ASSERT_EQ(s.Engine.Characters.size(), 2u);
  const clsCharacters& dummy = *s.Engine.Characters[0];
  // The dummy's sizes are compared with the first player class and not with fixed numbers, so the
  // test keeps holding when the fixture's class data changes.
  const PlayerRecord& pc = s.PlayerClasses[0];
  EXPECT_EQ(dummy.Name(), "더미 캐릭터");
  EXPECT_EQ(dummy.X(), 10);
  EXPECT_EQ(dummy.Y(), 10);
  EXPECT_FALSE(dummy.Visible());
  EXPECT_EQ(dummy.WidthArea(), pc.WidthArea);
  EXPECT_EQ(dummy.HeightArea(), pc.HeightArea);
  EXPECT_EQ(dummy.CrashX(), pc.CrashX);
  EXPECT_EQ(dummy.CrashY(), pc.CrashY);
  EXPECT_TRUE(dummy.IamNobody());
  EXPECT_EQ(dummy.Index(), 0);
  EXPECT_EQ(dummy.GetBindedLayer5(), &s.MapLayer());
  EXPECT_EQ(dummy.GetCharImage(), s.Engine.CharImageSurfaces[0].get());
  // The engine lists two characters, yet the map layer counts one: being in the engine's list does
  // not bind a character to the map.
  EXPECT_EQ(s.MapLayer().BoundCharacterCount(), 1);
  // Testers are taken from slots 1 to 4, and slot 0 is not looked at. The same number is the
  // tester's index, the end of its name and its direction, so tester 3 has index 3 and faces west.
  for (int i = 1; i <= 4; ++i) {
    const clsCharacters& t = *s.SkillTesters[static_cast<size_t>(i)];
    EXPECT_EQ(t.Name(), "테스터" + std::to_string(i));
    EXPECT_EQ(t.X(), 0);
    EXPECT_TRUE(t.Visible());
    EXPECT_EQ(t.WidthArea(), 4);
    EXPECT_EQ(t.HeightArea(), 3);
    EXPECT_EQ(t.CrashX(), 2);
    EXPECT_EQ(t.CrashY(), 5);
    EXPECT_EQ(t.Index(), i);
    EXPECT_EQ(t.Direction(), i) << "1 south, 2 north, 3 west, 4 east";
    EXPECT_EQ(t.GetBindedLayer5(), &s.SkillTestLayer());
  }
}

TEST(EditorStart, LeavesTheStateAndWindowsAsDescribed) {
  EditorHarness h;
  h.Start();
  EditorState& s = h.ctx->State;
  EXPECT_EQ(s.MapWidth, 20);
  EXPECT_EQ(s.MapHeight, 15);
  for (const NPCRecord* r : {&s.NewNPCRecord, &s.EditedNPCRecord, &s.NPCClipboard, &s.CurrentNPC})
    EXPECT_EQ(r->NPCIndex, kNoNPC);
  // No selection is a list with the single entry -1, not an empty list, so empty() cannot be used
  // to ask whether an NPC is selected. The area buffer's NPC list likewise starts with one entry.
  EXPECT_EQ(s.SelectedNPCs, std::vector<int16_t>{-1});
  EXPECT_EQ(s.AreaClipboard.X, -1);
  EXPECT_EQ(s.AreaBuffer.X, -1);
  EXPECT_EQ(s.AreaBuffer.AreaNPCs.size(), 1u);
  EXPECT_EQ(s.NPCPreviewSurface().Width(), 64);
  EXPECT_TRUE(s.Navigator.NavShowViewport);
  EXPECT_EQ(s.Engine.ColorKey, 0x00FF00u) << "pure green on a 32-bit screen";
  EXPECT_EQ(s.MapChipCount, 0) << "no mapchips.inf";
  EXPECT_TRUE(s.MapChipPrimaryLayer.empty());
  // Without a file of recent positions the list still holds one default record, so its first entry
  // can be read right after the start.
  EXPECT_EQ(s.RecentPositions, std::vector<RecentPositionRecord>{RecentPositionRecord{}});
  EXPECT_FALSE(std::filesystem::exists(h.dir / "recentxy.dat")) << "reading creates nothing";
  EXPECT_FALSE(std::filesystem::exists(h.dir / "mapchips.inf"));
  EXPECT_FALSE(std::filesystem::exists(h.dir / "bookmark.inf"));
  EXPECT_EQ(s.CurrentLayer, 0);
  EXPECT_TRUE(h.Main().Visible());
  EXPECT_FALSE(h.ctx->Forms.Get<frmSplash>().Visible());
  // Asked before Get touches the form, so the answer cannot depend on anything Get does. The same
  // order is kept for frmNav.
  EXPECT_TRUE(h.ctx->Forms.IsLoaded<frmSET>());
  EXPECT_FALSE(h.ctx->Forms.Get<frmSET>().Visible());
  EXPECT_TRUE(h.ctx->Forms.IsLoaded<frmNav>());
  EXPECT_FALSE(h.ctx->Forms.Get<frmNav>().Visible());
  // The label repeats the dummy character's starting place, X 10 and Y 10.
  EXPECT_EQ(h.Main().lblDummyChar.Caption(), "10, 10");
  EXPECT_EQ(h.Main().lblCursor.Caption(), "0, 0");
  EXPECT_FALSE(h.doubles.Desktop.busy) << "the hourglass is back to normal";
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

TEST(EditorStart, TreesAreFilledAndCharacterCommandsOpenTheirWindows) {
  EditorHarness h;
  h.Start();
  EXPECT_GE(h.Main().tvTempletes.Count(), 1) << "the template tree is filled at start";
  std::vector<std::string> shown;
  // Stands in for the user at each modal window: it notes which form came up and hides it again.
  // The list is captured by reference, so both windows write to the same one.
  const auto close = [&shown](Form& f) {
    shown.push_back(f.Name());
    f.Hide();
  };
  // The expectation has to be set before the click, because the window opens and is answered
  // inside RunClick.
  h.doubles.Modal.Expect("frmNPCs", close);
  h.Main().mnuNPCs->RunClick();
  // A toolbar button runs its menu item's command.
  h.doubles.Modal.Expect("frmPlayerCharacter", close);
  h.Main().Toolbar.ButtonClick(*h.Main().Toolbar.Button("tbrPlayerCharacter"));
  // Comparing the whole list checks the order and the number of windows as well as their names.
  EXPECT_EQ(shown, (std::vector<std::string>{"frmNPCs", "frmPlayerCharacter"}));
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// Every command of the menus (and so of the toolbars, which run menu items) has its handler.
void CollectUnhandled(const MenuItem& menu, std::vector<std::string>& out) {
  // Walks the menu depth first and adds to the caller's list, so several menus can be gathered
  // into one result.
  for (const auto& item : menu.Items) {
    if (item->IsSeparator) continue;
    // An item with a submenu is not itself asked for a handler, only the items below it. A leaf
    // without one is listed by name, with its index added when that is 0 or more: index 0 gives
    // "name(0)", index -1 the bare name.
    if (!item->Items.empty())
      CollectUnhandled(*item, out);
    else if (!item->Click)
      out.push_back(item->Name + (item->Index >= 0 ? "(" + std::to_string(item->Index) + ")" : ""));
  }
}

TEST(EditorStart, EveryMenuCommandHasItsHandler) {
  EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  std::vector<std::string> unhandled;
  for (const MenuItem* menu : {&m.mnuFile, &m.mnuEdit, &m.mnuView, &m.mnuEvent, &m.mnuChar, &m.mnuRun,
                               &m.mnuAttribute, &m.mnuHelp})
    CollectUnhandled(*menu, unhandled);
  // Compared with an empty list instead of asking empty(), so that a failure prints the names of
  // the unhandled items.
  EXPECT_EQ(unhandled, std::vector<std::string>{});
}

TEST(EditorStart, HeldLockShowsOnlyItsBoxAndEnds) {
  EditorHarness h;
  h.doubles.Lock.taken = true;
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  // A copy taken before the start, so the comparison at the end sees whatever the start wrote.
  const auto settings_before = h.doubles.Settings.values;
  // The end of the program reaches the test as an exception, which leaves the harness alive for
  // the checks that follow.
  EXPECT_THROW(h.Start(), sys::ProgramEnd);
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "이미 벨르나가 실행중입니다!");
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].title, "Kestrovane Games Velna");
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  EXPECT_TRUE(h.ctx->Forms.Loaded().empty()) << "nothing else was made";
  // Keyed by the editor's own name and folder: the runtime's lock is another.
  EXPECT_EQ(h.doubles.Lock.asked_program, "velnamk");
  EXPECT_EQ(h.doubles.Lock.asked_folder, h.dir.Path());
  EXPECT_EQ(h.doubles.Settings.values, settings_before) << "the start was not counted";
}

TEST(EditorStart, LockThatCannotBeTestedIsNoOtherEditor) {
  EditorHarness h;
  // A taken lock alone ends the start, as in the test before. With a failure text beside it the
  // answer does not count: the start goes on, shows the main window and leaves a line in the log.
  h.doubles.Lock.taken = true;
  h.doubles.Lock.failure = "no private folder";
  h.Start();
  EXPECT_TRUE(h.Main().Visible());
  EXPECT_NE(h.Log().find("no single-instance check"), std::string::npos);
}

// The stored values are texts, as the settings keep them, and may be no number at all; the
// expected results are the 16-bit values held in the state.
struct CountRow {
  const char* what;
  const char* total;  // nullptr: never stored
  const char* last_tip;
  int tips;
  int16_t total_count;
  int16_t tip_index;
};

TEST(EditorStart, CountsTheStartAndPicksTheTip) {
  // The count goes up by one and stops at 32767; text that is no number counts as 0, so "abc"
  // gives 1. The tip is the last one plus one, and a result outside the list gives the first tip:
  // after "1" of two tips comes 0, and "40" gives 41 and so 0, where a remainder would have given
  // 1.
  const CountRow rows[] = {
      {"first start, two tips", nullptr, nullptr, 2, 1, 1},
      {"first start, one tip", nullptr, nullptr, 1, 1, 0},
      {"last tip shown last time", "4", "1", 2, 5, 0},
      {"middle tip", "9", "0", 3, 10, 1},
      {"count no number", "abc", "0", 3, 1, 1},
      {"tip no number", "1", "x", 3, 2, 1},
      {"count at its limit", "32767", "0", 2, 32767, 1},
      {"count past its limit", "99999", "0", 2, 32767, 1},
      {"negative tip", "1", "-7", 2, 2, 0},
      {"tip past the tips", "1", "40", 2, 2, 0},
  };
  for (const CountRow& r : rows) {
    // Each row gets a harness of its own, so no setting written by one start reaches the next row.
    EditorHarness h({.columns = 8, .rows = 4, .tips = r.tips, .KitFolder = {}});
    // A null leaves the key out altogether, which is the case of a setting never stored.
    if (r.total) h.doubles.Settings.values[{"Settings", "Total_Count"}] = r.total;
    if (r.last_tip) h.doubles.Settings.values[{"Settings", "Last_Tip_Count"}] = r.last_tip;
    h.Start();
    EXPECT_EQ(h.ctx->State.TotalCount, r.total_count) << r.what;
    EXPECT_EQ(h.ctx->State.LastTipCount, r.tip_index) << r.what;
    // The new values also have to be written back as text, ready for the next start. The extra
    // parentheses are needed because the macro would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ((h.doubles.Settings.values[{"Settings", "Total_Count"}]), std::to_string(r.total_count)) << r.what;
    EXPECT_EQ((h.doubles.Settings.values[{"Settings", "Last_Tip_Count"}]), std::to_string(r.tip_index)) << r.what;
  }
}

TEST(EditorStart, MissingSheetEndsWithTheEnginesBox) {
  EditorHarness h;
  // The sheet is taken out of the finished folder before the start reads it.
  std::filesystem::remove(h.dir / "faces.bmp");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_THROW(h.Start(), sys::ProgramEnd);
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  // rfind with position 0 can match only at the very beginning, so this asks whether the text
  // starts with the message; what follows it is not compared.
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text.rfind("파일이 없습니다 : ", 0), 0u);
}

TEST(EditorStart, MissingTipsGetTheirBoxAndOneEmptyTip) {
  EditorHarness h({.columns = 8, .rows = 4, .tips = 0, .KitFolder = {}});
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.Start();
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  const std::string want = "팁 파일이 없습니다. 팁을 표시할 수 없습니다.\r\n\r\nhelps\\release\\tips.txt";
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, want);
  // The list keeps one entry even without a tip file, so the tip index 0 still points at
  // something.
  EXPECT_EQ(h.ctx->State.Tips.size(), 1u);
  EXPECT_EQ(h.ctx->State.LastTipCount, 0);
}

}  // namespace
}  // namespace velna::editor

namespace velna::editor {
namespace {

// Answers every box with OK, and at the first one looks at the main window behind it.
class BoxesThatLookBehind final : public ui::MessageBoxService {
 public:
  BoxesThatLookBehind() : MessageBoxService("Kestrovane Games Velna") {}
  // May stay empty: it is tested before the call. It runs inside ShowBox, so it sees the windows
  // as they are while the first box is up.
  std::function<void()> at_first;
  std::vector<std::string> texts;

 protected:
  ui::MsgAnswer ShowBox(std::string_view, std::string_view text, ui::MsgIcon, ui::MsgButtons) override {
    // The text is copied because the view is good only for the call, and it is added before the
    // size is tested, so a size of 1 marks the first box.
    texts.emplace_back(text);
    if (texts.size() == 1 && at_first) at_first();
    return ui::MsgAnswer::Ok;
  }
};

// The first start's notices come up over a main window already laid out: the canvas fills
// its place and only the palette's panel shows, as after the notices.
TEST(EditorStart, TheMainWindowIsLaidOutBehindTheFirstNotice) {
  EditorHarness h;
  // With this setting gone the start shows its notices; the tests that leave the harness's
  // settings alone expect no box.
  h.doubles.Settings.values.erase({"Settings", "Notice_Unicode"});
  BoxesThatLookBehind boxes;
  EditorServices services = h.doubles.Services();
  services.MessageBoxes = &boxes;
  // The old context is destroyed first. Assigning the new one directly would build it while the
  // old one still existed.
  h.ctx.reset();
  h.ctx = std::make_unique<EditorContext>(services, h.dir.Path());
  // The log stream was set on the old context, so the new one has to be given it again.
  h.ctx->LogStream = &h.log;
  const char* const panels[] = {"picMapChips", "MapChipToolbar", "tvTempletes", "TempleteToolbar",
                                "tvNPC",       "NPCToolBar",     "freContainer"};
  // Takes a snapshot of places and visibility by value, so a later resize cannot change what was
  // seen. It is used twice, behind the first notice and after the layout has been run again.
  auto look = [&] {
    std::map<std::string, std::pair<QRect, bool>> seen;
    QWidget* client = h.Main().Client();
    // These four are recorded as shown without being asked, so only their places are really
    // compared.
    for (const char* name : {"picTiles", "TabStrip", "hsTiles", "vsTiles"})
      seen[name] = {client->findChild<QWidget*>(name)->geometry(), true};
    for (const char* name : panels) {
      const QWidget* w = client->findChild<QWidget*>(name);
      // isHidden speaks of the widget's own state, while isVisible would also be false whenever a
      // parent is not on screen yet.
      seen[name] = {w->geometry(), !w->isHidden()};
    }
    return seen;
  };
  std::map<std::string, std::pair<QRect, bool>> behind;
  boxes.at_first = [&] { behind = look(); };
  h.Start();
  ASSERT_EQ(boxes.texts.size(), 2u) << "the two notices";
  ASSERT_FALSE(behind.empty());
  // Running the layout once more by hand gives the settled state to compare with. If the window
  // was already laid out behind the notice, nothing moves.
  frmMain_Form_Resize(*h.ctx);
  const auto after = look();
  for (const auto& [name, now] : after) {
    EXPECT_EQ(behind[name].first, now.first) << name;
    EXPECT_EQ(behind[name].second, now.second) << name;
  }
  EXPECT_TRUE(behind["picMapChips"].second) << "the palette's tab is the first";
  EXPECT_FALSE(behind["tvTempletes"].second);
  EXPECT_FALSE(behind["tvNPC"].second);
  // Two equal snapshots could both be of a canvas never enlarged, so its width is also held to a
  // minimum.
  EXPECT_GT(behind["picTiles"].first.width(), 300);
}

}  // namespace
}  // namespace velna::editor
