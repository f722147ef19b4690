// The NPC dialogue's movement-pattern toolbar: inserting, deleting, loading and saving.
#include "editor/database/movement_pattern_toolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "editor/database/frm_npc.h"
#include "editor/mapeditor/npcs/npc_record_editing.h"
#include "gamedata/database/movement_patterns.h"
#include "platform/ui/message_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

// Press hands the button found by key straight to the click handler, so a test needs no real mouse
// event. Lines turns the list rows back into command text, which lets the tests compare whole
// patterns instead of single cells.
struct PatternToolbar : ::testing::Test {
  PatternToolbar() {
    h.Start();
    std::filesystem::create_directories(h.dir / "datas");
  }
  frmNPC& f() { return h.ctx->Forms.Get<frmNPC>(); }
  void Press(const char* key) { PatternToolbar_ButtonClick(*h.ctx, f(), *f().Toolbar.Button(key)); }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    ListViewToPattern(f().lvMovementPattern, lines);
    return lines;
  }
  testing::EditorHarness h;
};

// The buttons show pictures, each command its own, with the caption as tip; none is pushed
// into the bar's overflow.
TEST_F(PatternToolbar, ButtonsShowPicturesWithTheirCaptionsAsTips) {
  f().Show();
  // The visibility check in the loop takes hidden parents up to the form into account, so the tab
  // page is chosen before it.
  f().TabStrip.UserSelect(2);
  auto* bar = f().findChild<QToolBar*>("Toolbar");
  ASSERT_NE(bar, nullptr);
  // Qt does its layout through posted events. They are delivered here so that the bar has settled
  // before its buttons are examined.
  QCoreApplication::sendPostedEvents(nullptr, 0);
  EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
  std::set<qint64> pictures;
  int buttons = 0;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) continue;
    ++buttons;
    SCOPED_TRACE(a->objectName().toStdString());
    ASSERT_FALSE(a->icon().isNull());
    EXPECT_FALSE(a->toolTip().isEmpty());
    const QImage image = a->icon().pixmap(16, 16).toImage();
    // The picture is rendered at 16 by 16 and hashed by its pixels. Two equal pictures give one
    // set entry, so the set ends up smaller than the button count.
    pictures.insert(static_cast<qint64>(qHashBits(image.constBits(), static_cast<size_t>(image.sizeInBytes()))));
    QWidget* button = bar->widgetForAction(a);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisibleTo(&f()));
  }
  EXPECT_EQ(pictures.size(), static_cast<size_t>(buttons)) << "two commands share a picture";
}

TEST_F(PatternToolbar, InsertsBuildDownwardsAndAfterTheCurrentRow) {
  f().lvMovementPattern.Clear();
  Press("tbrViewEast");
  Press("tbrGoSouth");
  Press("tbrPause");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"V 4", "W 1", "X"}));
  EXPECT_TRUE(f().Toolbar.Button("tbrDelete")->Enabled());
  EXPECT_TRUE(f().Toolbar.Button("tbrSave")->Enabled());
  // With row 1 current the new command lands in row 2 and becomes current itself. Deleting it
  // leaves no current row (index 0), so the second delete has nothing to remove.
  f().lvMovementPattern.SelectedIndex(1);
  Press("tbrFlip");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"V 4", "F", "W 1", "X"}));
  EXPECT_EQ(f().lvMovementPattern.SelectedIndex(), 2);
  Press("tbrDelete");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"V 4", "W 1", "X"}));
  EXPECT_EQ(f().lvMovementPattern.SelectedIndex(), 0);
  Press("tbrDelete");
  EXPECT_EQ(Lines().size(), 3u) << "no current row: nothing goes";
}

TEST_F(PatternToolbar, SaveThenLoadGivesTheSameRows) {
  f().lvMovementPattern.Clear();
  for (const char* key : {"tbrViewNorth", "tbrGoWest", "tbrFlip"}) Press(key);
  // The chosen name has no extension; the file is read back as walk.ptn, so saving adds it.
  h.doubles.FileDialogs.ExpectFile(h.dir / "datas" / "walk");
  Press("tbrSave");
  const auto bytes = h.dir.Read("datas/walk.ptn");
  ASSERT_EQ(DecodePatternFile(bytes), (std::vector<std::string>{"V 2", "W 3", "F"}));
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 24), "Layer 5 Movement Pattern");

  f().lvMovementPattern.Clear();
  // A different row is put in first, so the final comparison shows that loading replaces the list
  // and does not append to it.
  Press("tbrPause");
  h.doubles.FileDialogs.ExpectFile(h.dir / "datas" / "walk.ptn");
  Press("tbrLoad");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"V 2", "W 3", "F"}));
}

TEST_F(PatternToolbar, SavingShorterLeavesNoStaleTail) {
  h.dir.Write("datas/old.ptn", std::string(500, 'z'));
  f().lvMovementPattern.Clear();
  Press("tbrPause");
  h.doubles.FileDialogs.ExpectFile(h.dir / "datas" / "old.ptn");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);  // replace? (the editor asks, not the toolkit)
  Press("tbrSave");
  // 31 bytes in place of 500: the 24 byte signature, a 4 byte command count, a 2 byte text length
  // and the single character X.
  EXPECT_EQ(h.dir.Read("datas/old.ptn").size(), 24u + 4 + 2 + 1);
}

TEST_F(PatternToolbar, DamagedFileShowsTheBoxAndKeepsTheList) {
  f().lvMovementPattern.Clear();
  Press("tbrViewSouth");
  // The cases are a signature with a wrong last letter, a file shorter than the signature, and a
  // count of 5 with one command behind it. The last one passes its length because a string built
  // from a bare literal ends at the first zero byte.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"wrong.ptn", "Layer 5 Movement Patterx\x01\0\0\0\x01\0X"},
               {"short.ptn", "Lay"},
               {"many.ptn", std::string("Layer 5 Movement Pattern\x05\0\0\0\x01\0X", 31)}};
  for (const auto& c : cases) {
    h.dir.Write(std::string("datas/") + c.name, c.bytes);
    h.doubles.FileDialogs.ExpectFile(h.dir / "datas" / c.name);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    Press("tbrLoad");
    // The message shows the bare file name, without the folder it was picked from.
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, std::string("패턴 파일이 아닙니다 : \r\n\r\n") + c.name);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"V 1"})) << c.name;
  }
}

}  // namespace
}  // namespace velna::editor
