// The events of one key stroke, as the two script boxes raise them.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "editor/scripteditor/fake_script_box.h"
#include "editor/scripteditor/qt_script_box.h"
#include "platform/input/vk_codes.h"

namespace velna::editor {
namespace {

namespace vk = input::vk;

// Records every event as text: "D13" key-down, "P13" key-press, "C" change, "U13" key-up.
struct Recorder {
  // Attach it after the box's text is set, or the setup may land in the log. The handlers hold
  // this recorder's address, so it must stay in place while keys are sent.
  explicit Recorder(ScriptBox& box, bool eat_tab = false) {
    box.KeyDown = [this](int16_t& k, int16_t) { log.push_back("D" + std::to_string(k)); };
    box.KeyPress = [this, eat_tab](int32_t& c) {
      log.push_back("P" + std::to_string(c));
      // The character is passed by reference, so the box sees 0 while the log already holds "P9".
      if (eat_tab && c == 9) c = 0;
    };
    box.Change = [this] { log.push_back("C"); };
    box.KeyUp = [this](int16_t k, int16_t) { log.push_back("U" + std::to_string(k)); };
  }
  std::vector<std::string> log;
};

// No fixed order of events is written down here: the two logs are held against each other, so a
// change to one box must be made in the other.
TEST(ScriptBoxKeys, BothBoxesRaiseTheSameEvents) {
  struct Case {
    int qt_key;
    const char* qt_text;
    int16_t vk;
    int32_t ch;
  };
  // F1 and Left carry no text, hence the character 0.
  const Case cases[] = {{Qt::Key_A, "a", static_cast<int16_t>(vk::A), 'a'},
                        {Qt::Key_Return, "\r", static_cast<int16_t>(vk::Return), 13},
                        {Qt::Key_Backspace, "\b", static_cast<int16_t>(vk::Back), 8},
                        {Qt::Key_Tab, "\t", static_cast<int16_t>(vk::Tab), 9},
                        {Qt::Key_F1, "", static_cast<int16_t>(vk::F1), 0},
                        {Qt::Key_Left, "", static_cast<int16_t>(vk::Left), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    FakeScriptBox fake;
    fake.SetText("xy");
    // The caret stands behind "xy", so Backspace has a character to delete and Left has room to
    // move.
    fake.SelStart(2);
    Recorder fake_log(fake, true);
    fake.Press(c.vk, c.ch);

    QtScriptBox qt(nullptr, nullptr);
    qt.SetText("xy");
    qt.SelStart(2);
    Recorder qt_log(qt, true);
    // Qt needs a press and a release, where the fake takes the whole stroke in one call.
    QKeyEvent down(QEvent::KeyPress, c.qt_key, Qt::NoModifier, QString::fromLatin1(c.qt_text));
    QKeyEvent up(QEvent::KeyRelease, c.qt_key, Qt::NoModifier, QString::fromLatin1(c.qt_text));
    QCoreApplication::sendEvent(&qt, &down);
    QCoreApplication::sendEvent(&qt, &up);
    EXPECT_EQ(qt_log.log, fake_log.log);
    EXPECT_EQ(qt.Text(), fake.Text());
    EXPECT_EQ(qt.SelStart(), fake.SelStart());
  }
}

TEST(ScriptBoxKeys, ARepeatedKeyRaisesNoKeyUp) {
  QtScriptBox qt(nullptr, nullptr);
  Recorder log(qt);
  // The last argument marks the release as auto-repeat, which Qt sends while a key is held down.
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
  QCoreApplication::sendEvent(&qt, &up);
  EXPECT_TRUE(log.log.empty());
}

TEST(ScriptBoxKeys, ColouringRaisesNoChange) {
  QtScriptBox qt(nullptr, nullptr);
  qt.SetText("IF X");
  Recorder log(qt);
  qt.SetColour(0, 2, 0x800000, false);
  qt.Hide();
  // One range is coloured while the box is shown and one while it is hidden; offsets 2 and 3 are
  // the blank and the X.
  qt.SetColour(2, 2, 0xFF0000, true);
  qt.Show();
  EXPECT_TRUE(log.log.empty());
  EXPECT_EQ(qt.ColourAt(0), 0x800000u);
  EXPECT_TRUE(qt.BoldAt(3));
}

}  // namespace
}  // namespace velna::editor
