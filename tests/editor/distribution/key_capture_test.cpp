// The key page: capturing keys on a scripted keyboard state, resets, and what accept keeps.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "editor/distribution/frm_capture_key.h"
#include "editor/distribution/frm_game_info.h"
#include "gamedata/settings/game_settings_file.h"
#include "platform/input/dik_codes.h"
#include "platform/input/vk_codes.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

// Checks how a key press becomes a stored key code. Press queues a step that sends key events
// through the toolkit to the capture window; Capture then double-clicks a row, which opens that
// window and stores the result in Settings.Key(row - 1). Open only loads the settings, so the
// tests drive lists and handlers directly. The rows differ in the code they store: F2 on row 38
// gives the window-key code 113, F6 on row 42 the scan code 64.
struct KeyCapture : ::testing::Test {
  KeyCapture() { h.Start(); }
  // The author presses (and releases) `key` while the capture window is shown.
  void Press(Qt::Key key, bool release = true) {
    h.doubles.Modal.Expect("frmCaptureKey", [this, key, release](Form& f) {
      QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
      h.ctx->Kit.RouteKey(f, down);
      if (release) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        h.ctx->Kit.RouteKey(f, up);
      }
    });
  }
  frmGameInfo& Open() {
    frmGameInfo& f = h.ctx->Forms.Get<frmGameInfo>();
    EXPECT_TRUE(f.LoadSettings());
    return f;
  }
  void Capture(frmGameInfo& f, int32_t row) {
    f.lvKeyDefine.UserDblClick(row);
    // The step must have been used, otherwise the double click did not open the capture window.
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
  }
  testing::EditorHarness h;
};

TEST_F(KeyCapture, WindowKeyModeTakesTheEventsCode) {
  frmGameInfo& f = Open();
  Press(Qt::Key_F2);
  Capture(f, 38);
  EXPECT_FALSE(h.ctx->Forms.Get<frmCaptureKey>().Visible());
  EXPECT_TRUE(h.ctx->Forms.Get<frmCaptureKey>().VirtualKeyMode);
  EXPECT_EQ(f.Settings.Key(37), 113);
  EXPECT_EQ(f.lvKeyDefine.ListItems(38).SubItem(1), "F2");
}

TEST_F(KeyCapture, ScanCodeModeReadsTheKeyboardState) {
  frmGameInfo& f = Open();
  Press(Qt::Key_F6);
  Capture(f, 42);
  EXPECT_FALSE(h.ctx->Forms.Get<frmCaptureKey>().VirtualKeyMode);
  EXPECT_EQ(f.Settings.Key(41), 64);
  EXPECT_EQ(f.lvKeyDefine.ListItems(42).SubItem(1), "F6");

  // Left Ctrl held since before the window opened: the highest code down wins.
  h.ctx->Kit.Keys().SetKey(input::dik::LControl, true);
  Press(Qt::Key_A);
  Capture(f, 1);
  EXPECT_EQ(f.Settings.Key(0), 30);
  Press(Qt::Key_Escape);
  Capture(f, 1);
  EXPECT_EQ(f.Settings.Key(0), 29);
}

TEST_F(KeyCapture, AKeyWithoutACodeKeepsWaiting) {
  frmGameInfo& f = Open();
  h.doubles.Modal.Expect("frmCaptureKey", [](Form& form) {
    auto& c = static_cast<frmCaptureKey&>(form);
    // In scan code mode the key passed in does not count, only the keyboard state, and nothing is
    // down there.
    int16_t key = input::vk::F1;  // its scan code is not down in the state
    c.Form_KeyDown(key, 0);
    EXPECT_TRUE(c.Visible()) << "no key down: waits";
    c.VirtualKeyMode = true;
    // Key code 0 is no key in window-key mode, so the window must stay open for the next press.
    key = 0;
    c.Form_KeyDown(key, 0);
    EXPECT_TRUE(c.Visible()) << "no window-key code: waits";
    // Closing without a key ends the wait, and the row is then stored as -1, no key.
    c.Unload(vbFormControlMenu);
  });
  Capture(f, 5);
  EXPECT_EQ(f.Settings.Key(4), -1);
}

TEST_F(KeyCapture, ClosingStoresNoKeyThroughAcceptAndReopen) {
  frmGameInfo& f = Open();
  h.doubles.Modal.Expect("frmCaptureKey", [](Form& form) { form.Unload(vbFormControlMenu); });
  Capture(f, 3);
  EXPECT_EQ(f.Settings.Key(2), -1);
  EXPECT_EQ(f.lvKeyDefine.ListItems(3).SubItem(1), "(사용 안함)");
  f.cmdAccept.UserClick();
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  ASSERT_TRUE(LoadGameSettings(h.ctx->Game(), *captions, *info));
  EXPECT_EQ(info->Keys.Codes[2], -1);
  // Loads the file into the same window that `f` refers to, so the next line checks the stored
  // value and not what was left on screen.
  Open();
  EXPECT_EQ(f.lvKeyDefine.ListItems(3).SubItem(1), "(사용 안함)");
}

TEST_F(KeyCapture, EnterOrSpaceInTheListCaptures) {
  frmGameInfo& f = Open();
  f.Focus = [] { return frmGameInfo::FocusOn::KeyList; };
  f.lvKeyDefine.SelectedIndex(20);
  for (int16_t k : {int16_t{input::vk::Return}, int16_t{input::vk::Space}}) {
    Press(Qt::Key_S);
    int16_t key = k;
    f.Form_KeyDown(key, 0);
    // The key is set to 0 so that the press that opened the capture is not handled any further.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(f.Settings.Key(19), 83);
  }
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
}

TEST_F(KeyCapture, ResetsGiveTheDefaults) {
  frmGameInfo& f = Open();
  f.Settings.SetKey(44, 5);
  // A second changed key, there to show that the single reset touches the selected row only: it
  // keeps its -1 until all keys are reset.
  f.Settings.SetKey(0, -1);
  f.Settings.Info().Keys.Codes[50] = 9;
  f.lvKeyDefine.SelectedIndex(45);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  f.cmdKeyDefineDefault.UserClick();
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "『DXInput/이벤트 키 8』\r\n\r\n이 키를 기본값으로 변경하시겠습니까?");
  EXPECT_EQ(f.Settings.Key(44), 66);
  EXPECT_EQ(f.lvKeyDefine.ListItems(45).SubItem(1), "F8");
  EXPECT_EQ(f.Settings.Key(0), -1);
  // Changed again, so the reset of all keys has something to undo on this row as well.
  f.Settings.SetKey(44, 5);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  f.cmdKeyDefineAllDefault.UserClick();
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "모든 키 설정을 기본값으로 되돌리겠습니다. 계속하겠습니까?");
  EXPECT_EQ(f.Settings.Key(44), 66);
  EXPECT_EQ(f.Settings.Key(0), 208);
  EXPECT_EQ(f.lvKeyDefine.ListItems(1).SubItem(1), "아래쪽 화살표 키");
  EXPECT_EQ(f.Settings.Info().Keys.Codes[50], 9) << "entries 45-62 are not touched";
}

}  // namespace
}  // namespace velna::editor
