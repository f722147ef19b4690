// The screen page of the game information window: pointer selection and drags through the
// preview's mouse events, the context menu, axis locks by F1 and F2, resets and .scr files.
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/distribution/frm_game_info.h"
#include "engine/helpers/screen_layout_defaults.h"
#include "gamedata/settings/screen_layout_file.h"
#include "platform/input/vk_codes.h"
#include "tests/editor/distribution/screen_page_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;
// Mouse events are raised in twips while component records hold pixels, so each pixel coordinate
// is multiplied by this before it goes to the preview.
constexpr float T = ui::kTwipsPerPixel;

using testing::ScreenPage;

TEST_F(ScreenPage, ControlsAndMenu) {
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    ASSERT_EQ(s.tabScr.Count(), 8);
    // Tabs are numbered from 1, so with a count of 8 the last one is Tabs(8), and UserSelect takes
    // numbers from the same range.
    EXPECT_EQ(s.tabScr.Tabs(1).Caption, "메인 화면");
    EXPECT_EQ(s.tabScr.Tabs(8).Caption, "캐릭터 정보 창");
    EXPECT_EQ(s.lblHint.Caption(), "오른쪽 마우스 버튼을 누르시면 메뉴를 볼 수 있습니다.");
    std::vector<std::string> captions;
    // Separators are flattened to "-" so that one comparison pins the captions, their order and
    // the grouping together.
    for (auto& item : s.mnuPop.Items) captions.push_back(item->IsSeparator ? "-" : item->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"편집(&E)...", "-", "&X축 잠금", "&Y축 잠금", "-", "기본값(&D)", "-",
                                                  "현재 화면 기본값(&A)", "전부 기본값"}));
    EXPECT_EQ(s.mnuHoldX->Shortcut, "F1");
    EXPECT_EQ(s.mnuHoldY->Shortcut, "F2");
    f.cmdCancel.UserClick();
  });
}

TEST_F(ScreenPage, PointerSelectsDragsAndReleaseComposes) {
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    f.TabStrip.UserSelect(2);
    s.tabScr.UserSelect(2);  // Descript: entry 3 only
    ScreenComponentRecord& c = s.Components()[3];
    c.X = 10;
    c.Y = 20;
    c.Width = 100;
    c.Height = 50;
    c.InUse = 0;
    // Origin and area are set by hand after the tab was selected, since composing writes them. The
    // drag limits then follow from a 300 by 200 area at 0, 0 and not from any skin.
    s.State.PreviewOriginX = 0;
    s.State.PreviewOriginY = 0;
    s.State.PreviewAreaWidth = 300;
    s.State.PreviewAreaHeight = 200;
    ASSERT_NE(s.picPreview, nullptr);
    // The component covers x 10 to 110 and y 20 to 70, so 40, 40 falls inside it and a move with
    // no button held is enough to select it.
    s.picPreview->RaiseMouseMove(0, 0, 40 * T, 40 * T);
    EXPECT_EQ(s.State.SelectedComponent, 3);
    EXPECT_EQ(s.ToolTip, c.Name);
    s.picPreview->RaiseMouseMove(0, 0, 40 * T, 40 * T);  // grab: 30, 20
    s.picPreview->RaiseMouseDown(1, 0, 40 * T, 40 * T);
    EXPECT_TRUE(s.State.PreviewMouseDown);
    // The new corner is the pointer minus the grab offset, limited to the area. X would be 500 -
    // 30 = 470 and is held at 200; Y is 45 - 20 = 25, below its limit of 200 - 50 = 150, and is
    // taken as it is.
    s.picPreview->RaiseMouseMove(1, 0, 500 * T, 45 * T);
    EXPECT_EQ(c.X, 200);  // 300 - 100
    EXPECT_EQ(c.Y, 25);
    EXPECT_EQ(c.InUse, -1);
    s.picPreview->RaiseMouseUp(1, 0, 500 * T, 45 * T);
    EXPECT_FALSE(s.State.PreviewMouseDown);
    EXPECT_EQ(s.State.SelectedComponent, 0) << "every composition clears the selection";
    // A drag that starts on an empty part moves nothing.
    s.picPreview->RaiseMouseMove(0, 0, 5 * T, 5 * T);
    // The component now starts at 200, 25, so the press at 5, 5 hits nothing. The later move
    // passes through 250, 150 with the button down and must not pick it up on the way.
    s.picPreview->RaiseMouseDown(1, 0, 5 * T, 5 * T);
    s.picPreview->RaiseMouseMove(1, 0, 250 * T, 150 * T);
    EXPECT_EQ(c.X, 200);
    EXPECT_EQ(c.Y, 25);
    s.picPreview->RaiseMouseUp(1, 0, 250 * T, 150 * T);
    f.cmdCancel.UserClick();
  });
}

TEST_F(ScreenPage, ContextMenuEnablesByTheSelectionAndClearsIt) {
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    // The enabled states are recorded while the menu is open, because the selection they depend on
    // is already cleared when the mouse call returns.
    std::vector<std::pair<bool, bool>> seen;
    // The hook captures this by reference, so assigning it later changes what the next popup
    // returns. Null stands for a menu closed without a choice.
    MenuItem* choose = nullptr;
    s.PopupMenu = [&](MenuItem&, float, float) {
      seen.emplace_back(s.mnuEdit->Enabled(), s.mnuDefault->Enabled());
      return choose;
    };
    s.picPreview->RaiseMouseDown(2, 0, 630 * T, 470 * T);
    // The selection is set directly, without a pointer move, so the second popup differs from the
    // first only in having a component to act on.
    s.State.SelectedComponent = 2;
    ScreenComponentRecord& c = s.Components()[2];
    c.X = 77;
    c.InUse = -1;
    choose = s.mnuDefault;
    s.picPreview->RaiseMouseDown(2, 0, 1 * T, 1 * T);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(false, false));
    EXPECT_EQ(seen[1], std::make_pair(true, true));
    EXPECT_EQ(s.State.SelectedComponent, 0);
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.InUse, 0);
    f.cmdCancel.UserClick();
  });
}

TEST_F(ScreenPage, F1AndF2ToggleTheLocksOnEveryPage) {
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    // Another page than the screen page is in front here, which shows that the form handles the
    // keys whichever tab is selected.
    f.TabStrip.UserSelect(4);
    int16_t key = input::vk::F1;
    f.Form_KeyDown(key, 0);
    EXPECT_TRUE(s.mnuHoldX->Checked());
    EXPECT_TRUE(s.State.HoldX);
    key = input::vk::F1 + 1;
    f.Form_KeyDown(key, 0);
    // The code is assigned again before the second press, so the test does not rely on what the
    // handler leaves in the variable.
    key = input::vk::F1 + 1;
    f.Form_KeyDown(key, 0);
    EXPECT_FALSE(s.mnuHoldY->Checked());
    EXPECT_FALSE(s.State.HoldY);
    // The menu item and F1 share one state: the key switched the X lock on, so a single click
    // switches it off.
    s.mnuHoldX->RunClick();
    EXPECT_FALSE(s.State.HoldX);
    f.cmdCancel.UserClick();
  });
}

TEST_F(ScreenPage, AHeldLockKeyFlipsItsLockOnce) {
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    const struct {
      Qt::Key key;
      // Pointers into the page state let the loop read the current value after each hold, not a
      // copy taken at the start.
      const bool* lock;
    } keys[] = {{Qt::Key_F1, &s.State.HoldX}, {Qt::Key_F2, &s.State.HoldY}};
    for (const auto& k : keys) {
      const auto hold = [&] {
        QKeyEvent down(QEvent::KeyPress, k.key, Qt::NoModifier);
        EXPECT_TRUE(h.ctx->Kit.RouteKey(f, down)) << "the window eats the key";
        for (int i = 0; i < 3; ++i) {  // an odd count: flipping on each would end flipped back
          // The last argument marks the event as an auto-repeat, which is how a repeat is told
          // from a fresh press of the same key.
          QKeyEvent repeat(QEvent::KeyPress, k.key, Qt::NoModifier, QString(), true);
          EXPECT_TRUE(h.ctx->Kit.RouteKey(f, repeat));
        }
        // The release ends the hold. The second call of hold() is then a new press and has to flip
        // the lock back.
        QKeyEvent up(QEvent::KeyRelease, k.key, Qt::NoModifier);
        h.ctx->Kit.RouteKey(f, up);
      };
      hold();
      EXPECT_TRUE(*k.lock) << k.key;
      hold();
      EXPECT_FALSE(*k.lock) << k.key;
    }
    f.cmdCancel.UserClick();
  });
}

TEST_F(ScreenPage, PartAndAllDefaults) {
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    s.tabScr.UserSelect(3);  // entries 4 to 6
    for (auto& c : s.Components()) {
      c.X = 99;
      c.InUse = -1;
    }
    // The answer is queued before the click because the confirmation is asked during it. Cancel
    // must leave the whole table as it was.
    h.doubles.Boxes.Expect(MsgAnswer::Cancel);
    s.mnuPartDefault->RunClick();
    EXPECT_EQ(s.Components()[4].X, 99);
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    s.mnuPartDefault->RunClick();
    ScreenComponentRecord expected;
    InitScreenLayoutDefaults(5, expected);
    // The composition after the reset measures the text again (AutoHeight): all else is default.
    expected.Height = s.Components()[5].Height;
    EXPECT_EQ(s.Components()[5], expected);
    // Entry 7 lies just past the 4 to 6 of the selected tab, so the partial reset must not reach
    // it.
    EXPECT_EQ(s.Components()[7].X, 99);

    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    s.mnuAllDefault->RunClick();
    // Resetting everything leaves InUse at -1, unlike the menu's reset of a single component,
    // which leaves it at 0.
    EXPECT_EQ(s.Components()[5].InUse, -1);
    EXPECT_EQ(s.Components()[7].InUse, -1);
    EXPECT_EQ(s.Components()[7].Name, "Notice 메세지 출력부");
    EXPECT_EQ(s.tabScr.SelectedIndex(), 3) << "the shown tab comes back";
    f.cmdCancel.UserClick();
  });
}

TEST_F(ScreenPage, SaveAndLoadALayoutFile) {
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    s.Components()[60].Name = "쓰지 않는 칸";
    s.Components()[9].X = 123;
    // The chosen name has no extension; saving adds .scr, as the next check on the disk shows.
    h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "datas" / "mine");
    s.cmdScrSave.UserClick();
    ASSERT_TRUE(std::filesystem::exists(h.dir.Path() / "datas" / "mine.scr"));
    const ScreenComponentTable saved = s.Components();
    EXPECT_EQ(h.dir.Read("datas/mine.scr"), EncodeScreenLayout(saved));
    // Both edited fields are overwritten in memory, so the checks after loading can pass only if
    // the values came from the file.
    s.Components()[9].X = 0;
    s.Components()[60].Name.clear();
    h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "datas" / "mine.scr");
    s.cmdScrLoad.UserClick();
    EXPECT_EQ(s.Components()[9].X, 123);
    EXPECT_EQ(s.Components()[60].Name, "쓰지 않는 칸");
    const ScreenComponentTable loaded = s.Components();

    // A file the reader refuses: a box naming it, the table unchanged.
    h.dir.Write("datas/bad.scr", std::vector<uint8_t>{0, 0, 0xFF, 0x7F, 'x'});
    h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "datas" / "bad.scr");
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    s.cmdScrLoad.UserClick();
    // The box shows the path relative to the game folder with backslashes, although the dialog
    // returned a full path.
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "다음 파일을 읽지 못했습니다.\r\n\r\ndatas\\bad.scr");
    EXPECT_TRUE(s.Components() == loaded);
    EXPECT_EQ(h.doubles.FileDialogs.Requests().back().Title, "화면 설정 부르기");
    f.cmdCancel.UserClick();
  });
}

TEST_F(ScreenPage, CompositionDocksWindowsFromTheirSkins) {
  // The sheet has to exist before the tab is selected, since composing takes the window's size
  // from it.
  testing::WriteSheet(h.dir, "skins/invntry.bmp", 640, 200);
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    ScreenComponentRecord& window = s.Components()[21];
    window.Container = 1;
    // Width and height start at -1, so the 640 and 200 expected below can only come from the skin.
    window.Width = -1;
    window.Height = -1;
    s.tabScr.UserSelect(5);
    EXPECT_EQ(s.State.PreviewOriginX, 0);
    // The window is docked at the bottom: 280 + 200, the skin's height, makes 480.
    EXPECT_EQ(s.State.PreviewOriginY, 280);
    EXPECT_EQ(window.X, 0);
    EXPECT_EQ(window.Y, 280);
    EXPECT_EQ(window.Width, 640);
    EXPECT_EQ(window.Height, 200);
    EXPECT_FALSE(s.State.FreeWindowArea);
    ASSERT_TRUE(s.WindowSkin);
    EXPECT_EQ(s.WindowSkin->Height, 200);
    // A measured text stores its size.
    s.tabScr.UserSelect(1);
    // The height depends on the font, so only a positive value is required.
    EXPECT_GT(s.Components()[1].Height, 0);
    f.cmdCancel.UserClick();
  });
}

TEST_F(ScreenPage, MissingSkinIsNamedAndTheGroupDrawnWithoutIt) {
  std::filesystem::remove(h.dir.Path() / "skins" / "skills.bmp");
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    ScreenComponentRecord& window = s.Components()[29];
    const int16_t width = window.Width;
    // The box appears while the tab is being selected, as part of composing, so its answer must be
    // queued first.
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    s.tabScr.UserSelect(7);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "다음 그림 파일을 읽지 못했습니다.\r\n\r\nskins\\skills.bmp");
    EXPECT_FALSE(s.WindowSkin);
    EXPECT_EQ(window.Width, width) << "no size from a missing skin";
    f.cmdCancel.UserClick();
  });
}

}  // namespace
}  // namespace velna::editor
