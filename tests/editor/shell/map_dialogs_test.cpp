// The map attributes and map-chip attributes dialogues, driven as the author would.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "editor/mapeditor/canvas/map_chip_commands.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "editor/shell/windows/frm_tileimage_attribute.h"
#include "platform/ui/message_box.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

// Runs EditMapProperties against scripted showings of the dialogue. Step queues what the author
// does in one showing, Run makes the call that uses the queue up, and the tests then read the
// form's Tag ("1" accepted, "2" cancelled), the boxes shown and the editor's state.
struct MapAttributes : testing::CanvasFixture {
  MapAttributes() {
    // The state starts with values that differ from the dialogue's tags below, so a test can tell
    // a cycle that wrote from one that did not.
    s().StartPosition.X = 7;
    s().StartPosition.Y = 8;
    s().MapEventHeader.MapLoadingEvent = "old";
    frmMapAttribute& f = Dialog();
    // The picked start position travels as text in two tags, X in the button's and Y in the text
    // box's; the event names travel in the tags of their own buttons.
    f.cmdStartPos.Tag = "3";
    f.txtStartPos.Tag = "4";
    f.cmdMapLoading.Tag = "입장";
    f.cmdTA.Tag = "";
  }
  frmMapAttribute& Dialog() { return h.ctx->Forms.Get<frmMapAttribute>(); }
  // One showing of the dialogue: the entries typed, then accepted (or cancelled).
  void Step(std::string name, std::string w, std::string hgt, bool accept = true) {
    // Captured by value: the lambda runs later, inside Run, when the parameters of Step are gone.
    h.doubles.Modal.Expect("frmMapAttribute", [=](Form& form) {
      auto& f = static_cast<frmMapAttribute&>(form);
      f.txtMapName.Text(name);
      f.txtWidth.Text(w);
      f.txtHeight.Text(hgt);
      (accept ? f.cmdAccept : f.cmdCancel).UserClick();
    });
  }
  void Run() {
    // Set afresh on each run because the call writes its results back into these members; an
    // accepted "small", for instance, comes back in name as "small.Map".
    name = "small.map";
    width = 20;
    height = 15;
    description = "작은 맵";
    EditMapProperties(*h.ctx, "속성", name, width, height, description, option, chips, "small.map");
  }
  // Boxes are counted from 0 over the whole test, and at() throws when fewer were shown.
  std::string Box(size_t i) { return h.doubles.Boxes.Shown().at(i).text; }
  std::string name, description, chips = "mapchips.bmp";
  int32_t width = 0, height = 0;
  uint8_t option = 3;
};

TEST_F(MapAttributes, RefusedEntriesShowTheirMessageAndCancelKeepsTheMap) {
  // The sizes sit just past the limits the messages give: 19 against a least width of 20, and 1024
  // against a greatest of 1023.
  const struct {
    const char* name;
    const char* w;
    const char* h;
    const char* message;
  } cases[] = {
      {"small", "19", "20", "맵 크기가 너무 작습니다. 맵의 크기는 가로 20, 세로 15 이상은 되어야 합니다."},
      {"small", "abc", "20", "맵 크기가 잘못되었습니다"},
      {"small", "1024", "20", "맵 크기가 너무 큽니다. 가로, 세로 1023 이하로 하십시오."},
      {"", "20", "15", "파일 이름이 없습니다."},
  };
  for (const auto& c : cases) {
    // The list of boxes grows from case to case, so the count before the run is the index of this
    // case's box.
    const size_t shown = h.doubles.Boxes.Shown().size();
    // The order of the script matters: the first showing accepts bad entries, the box answers, and
    // the second showing cancels. All of it happens within the single Run below, since a refusal
    // brings the dialogue back.
    Step(c.name, c.w, c.h);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    // The dialogue again, showing what was typed; then cancelled.
    h.doubles.Modal.Expect("frmMapAttribute", [&](Form& form) {
      auto& f = static_cast<frmMapAttribute&>(form);
      // A width that is no number comes back as 20, the map's own width; 19 and 1024 stay as
      // typed.
      EXPECT_EQ(f.txtWidth.Text(), std::string(c.w) == "abc" ? "20" : c.w) << c.message;
      f.cmdCancel.UserClick();
    });
    Run();
    EXPECT_EQ(Box(shown), c.message);
    EXPECT_EQ(Dialog().Tag, "2");
    EXPECT_EQ(s().StartPosition.X, 7) << c.message << ": a cancelled cycle writes nothing";
    EXPECT_EQ(s().MapEventHeader.MapLoadingEvent, "old") << c.message;
  }
}

TEST_F(MapAttributes, AcceptedCycleWritesStartAndEvents) {
  Step("small", "20", "15");
  Run();
  EXPECT_EQ(Dialog().Tag, "1");
  // The name typed without an extension gets ".Map".
  EXPECT_EQ(name, "small.Map");
  EXPECT_EQ(s().StartPosition.X, 3);
  EXPECT_EQ(s().StartPosition.Y, 4);
  EXPECT_EQ(s().MapEventHeader.MapLoadingEvent, "입장");
  EXPECT_EQ(s().MapEventHeader.AllKilledEvent, "");

  // An empty tag stands for a position never picked. The state holds 3 and 4 from the first cycle,
  // so the zeros below must have been written by the second.
  Dialog().cmdStartPos.Tag.clear();
  Dialog().txtStartPos.Tag.clear();
  Step("small", "20", "15");
  Run();
  EXPECT_EQ(s().StartPosition.X, 0) << "never picked: 0, 0";
  EXPECT_EQ(s().StartPosition.Y, 0);
}

TEST_F(MapAttributes, DescriptionWithoutCp949FormIsRefused) {
  h.doubles.Modal.Expect("frmMapAttribute", [](Form& form) {
    auto& f = static_cast<frmMapAttribute&>(form);
    // The emoji has no CP949 form, while the Hangul before it does, so one such character is
    // enough to refuse the description.
    f.txtDescript.Text("웃음 😀");
    f.cmdAccept.UserClick();
  });
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  // The second showing, after the refusal, which cancels; without it the dialogue would come back
  // with no script to answer it.
  Step("small", "20", "15", false);
  Run();
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(Box(0), "맵 설명에 쓸 수 없는 글자가 있습니다.");
  EXPECT_EQ(Dialog().Tag, "2");
}

TEST_F(MapAttributes, TheDescriptionTakesLinesAndEveryBoxSelectsItsTextWhenEntered) {
  h.doubles.Modal.Expect("frmMapAttribute", [](Form& form) {
    auto& f = static_cast<frmMapAttribute&>(form);
    // A widget has the keyboard focus only in an active window, and activation arrives as an
    // event, so the events are run before any focus is tested.
    f.activateWindow();
    QApplication::processEvents();
    auto* description = f.findChild<QPlainTextEdit*>("txtDescript");
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_GE(description->viewport()->height(), 2 * description->fontMetrics().height()) << "two lines show";
    f.txtDescript.Text("첫 줄\r\n둘째 줄");
    // The form's text uses "\r\n" between lines, Qt's plain text a single "\n".
    EXPECT_EQ(description->toPlainText(), QString::fromUtf8("첫 줄\n둘째 줄"));
    f.txtWidth.Text("40");
    // The focus is parked on this button before each try, so that every box is really entered
    // anew.
    auto* elsewhere = f.findChild<QWidget*>("cmdCancel");
    ASSERT_NE(elsewhere, nullptr);
    // The three one-line boxes and the description, entered by a tab and by a click.
    const auto whole = [](QWidget* box) {
      if (auto* line = qobject_cast<QLineEdit*>(box)) return line->selectedText() == line->text();
      // characterCount() includes the closing paragraph separator, which a selection does not
      // reach. The two lines here hold 3 + 1 + 4 = 8 characters, the count is 9, and a full
      // selection ends at 8.
      const QTextCursor c = static_cast<QPlainTextEdit*>(box)->textCursor();
      return c.selectionStart() == 0 && c.selectionEnd() == c.document()->characterCount() - 1;
    };
    for (const char* name : {"txtMapName", "txtWidth", "txtHeight", "txtDescript"}) {
      auto* box = f.findChild<QWidget*>(name);
      ASSERT_NE(box, nullptr) << name;
      // A QPlainTextEdit receives mouse events on its viewport, though the edit itself holds the
      // focus.
      auto* target = name == std::string("txtDescript") ? description->viewport() : box;
      for (const bool click : {false, true}) {
        elsewhere->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (click)
          QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 3, target->height() / 3));
        else
          box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus()) << name;
        EXPECT_TRUE(whole(box)) << name << (click ? " clicked" : " tabbed");
      }
    }
    f.cmdCancel.UserClick();
  });
  Run();
  EXPECT_EQ(Dialog().Tag, "2");
}

// 확인 is the default button: Enter accepts from any box, Enter on another button presses
// that one, and Ctrl+Enter breaks the description's line (keys routed as in the program).
TEST_F(MapAttributes, EnterIsTheDefaultButtons) {
  h.ctx->Kit.InstallKeyRouter();
  struct Case {
    // The control that has the focus when Enter is pressed, and the Tag the dialogue must end
    // with.
    const char* where;
    const char* tag;
  } cases[] = {{"txtMapName", "1"}, {"txtWidth", "1"}, {"txtDescript", "1"}, {"chkStillDie", "1"},
               {"cmdAccept", "1"},  {"cmdCancel", "2"}};
  for (const Case& c : cases) {
    h.doubles.Modal.Expect("frmMapAttribute", [&c](Form& f) {
      auto* control = f.findChild<QWidget*>(c.where);
      ASSERT_NE(control, nullptr);
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Return);
      // Checked inside the script, so it is the key press itself that closed the dialogue.
      EXPECT_FALSE(f.Visible()) << c.where;
    });
    Run();
    EXPECT_EQ(Dialog().Tag, c.tag) << c.where;
    // Nothing left in the queue proves the dialogue was shown and the checks in its script ran.
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u) << c.where;
  }
  h.doubles.Modal.Expect("frmMapAttribute", [](Form& form) {
    auto& f = static_cast<frmMapAttribute&>(form);
    auto* description = f.findChild<QPlainTextEdit*>("txtDescript");
    ASSERT_NE(description, nullptr);
    description->setFocus();
    // The break and the "2" go in at the cursor, so it has to stand after the existing text.
    description->moveCursor(QTextCursor::End);
    QTest::keyClick(description, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(f.Visible());
    QTest::keyClicks(description, "2");
    EXPECT_EQ(f.txtDescript.Text(), "작은 맵\r\n2");
    QTest::keyClick(description, Qt::Key_Enter);  // the keypad's
    EXPECT_FALSE(f.Visible());
  });
  Run();
  EXPECT_EQ(Dialog().Tag, "1");
  // The line break survives the whole way: typed in the box, accepted with the keypad's Enter, and
  // written back to the caller as "\r\n".
  EXPECT_EQ(description, "작은 맵\r\n2");
}

TEST_F(MapAttributes, ActivationShowsTheTags) {
  // Emptied first, so the file name checked at the end must come from the activation.
  Dialog().txtMapChip.Text("");
  Dialog().Form_Activate();
  EXPECT_EQ(Dialog().txtStartPos.Text(), "X:3  Y:4");
  EXPECT_EQ(Dialog().lblMapLoadingID.Caption(), "[이름]『입장』");
  EXPECT_EQ(Dialog().lblTAID.Caption(), "[이름]『』");
  EXPECT_EQ(Dialog().txtMapChip.Text(), "mapchips.bmp");
}

// Uses the plain harness and opens no map, unlike the fixture of the tests above.
TEST(MapAttributesNoMap, StartPositionButtonWithoutAnOpenMapDoesNothing) {
  testing::EditorHarness h;
  h.Start();
  frmMapAttribute& f = h.ctx->Forms.Get<frmMapAttribute>();
  f.cmdStartPos.Tag = "5";
  f.cmdStartPos.UserClick();  // no picker is scripted: one would throw
  EXPECT_EQ(f.cmdStartPos.Tag, "5");
}

// Chips are numbered from 1, so each table has an unused entry 0 and is one longer than the count:
// 4 chips, 5 entries. A partner of 0 means none was set. The tables are shorter than the sheet's
// 32 chips on purpose, so that saving has to extend them.
struct ChipAttributes : testing::CanvasFixture {
  ChipAttributes() {
    s().MapChipCount = 4;
    s().MapChipPrimaryLayer = {255, 0, 3, 1, 2};
    s().MapChipNames = {"", "풀", "돌", "물", "꽃"};
    s().MapChipEachX = {0, 0, 0, 0, 0};
    s().MapChipEachY = {0, 0, 0, 0, 0};
  }
  // A 3 x 2 selection from chip 2: chips 2, 3, 4 and 10, 11, 12 of the 8-wide sheet.
  void SelectBlock() {
    // Column 1 of row 0 is chip 0 * 8 + 1 + 1 = 2; the row below starts at 1 * 8 + 1 + 1 = 10.
    Chip(1, 0);
    Chips().DragWidth(3);
    Chips().DragHeight(2);
  }
  void Open(std::function<void(frmTileimageAttribute&)> step) {
    // The script has to be queued before the menu command, which shows the dialogue and runs it.
    h.doubles.Modal.Expect("frmTileimageAttribute", [step](Form& f) { step(static_cast<frmTileimageAttribute&>(f)); });
    mnuMapChipAttribute_Click(*h.ctx);
  }
};

TEST_F(ChipAttributes, SaveGivesNameLayerAndPartnersToTheWholeBlock) {
  SelectBlock();
  Open([](frmTileimageAttribute& f) {
    EXPECT_EQ(f.Caption(), "맵 칩 속성 - [돌]");
    EXPECT_EQ(f.Tag, "2");
    EXPECT_EQ(f.txtEachX.Text(), "2") << "an unset partner shows the chip itself";
    f.txtName.Text("벽");
    // Row 8 of the list stands for layer 4, the value checked in the tables below.
    f.cmbPrimaryLayer.ListIndex(8);
    f.txtEachX.Text("5");
    f.txtEachY.Text("6");
    f.cmdSave.UserClick();
  });
  EXPECT_EQ(s().MapChipCount, 32) << "the tables grow to the sheet";
  ASSERT_EQ(s().MapChipPrimaryLayer.size(), 33u);
  for (int k : {2, 3, 4, 10, 11, 12}) {
    EXPECT_EQ(s().MapChipNames[k], "벽") << k;
    EXPECT_EQ(s().MapChipPrimaryLayer[k], 4) << k;
    EXPECT_EQ(s().MapChipEachX[k], 5) << k;
    EXPECT_EQ(s().MapChipEachY[k], 6) << k;
  }
  // The chips just left and right of the block in both its rows; they would change if the block
  // were taken as one run of numbers or one column too wide.
  for (int k : {1, 5, 9, 13}) {
    EXPECT_EQ(s().MapChipEachX[k], 0) << "outside the selection: " << k;
    EXPECT_EQ(s().MapChipEachY[k], 0) << "outside the selection: " << k;
  }
  EXPECT_EQ(s().MapChipNames[1], "풀");
  // Chip 20 lies past the 4 chips the tables began with and outside the selection, so it shows
  // what an added entry is filled with.
  EXPECT_EQ(s().MapChipPrimaryLayer[20], 255) << "a new entry has no layer";
  EXPECT_EQ(s().CurrentLayer, 4) << "the opener follows the chip's layer";
}

TEST_F(ChipAttributes, SeparatorGoesBackAndCancelKeepsTheTables) {
  const auto names = s().MapChipNames;
  const auto layers = s().MapChipPrimaryLayer;
  SelectBlock();
  Open([](frmTileimageAttribute& f) {
    // Row 1 is a separator with no layer. The click handler is called directly and puts the list
    // back on row 6, which stands for layer 3, the one set for chip 2.
    f.cmbPrimaryLayer.ListIndex(1);
    f.cmbPrimaryLayer_Click();
    EXPECT_EQ(f.cmbPrimaryLayer.ListIndex(), 6) << "chip 2's layer 2C";
    // A real change of layer and name, so that cancelling has something to throw away.
    f.cmbPrimaryLayer.ListIndex(0);
    f.txtName.Text("x");
    f.cmdCance.UserClick();
  });
  EXPECT_EQ(s().MapChipNames, names);
  EXPECT_EQ(s().MapChipPrimaryLayer, layers);
  // The tables are not extended to the sheet either; that happens on saving.
  EXPECT_EQ(s().MapChipCount, 4);
}

TEST_F(ChipAttributes, NameWithoutCp949FormIsRefused) {
  Chip(0, 0);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  Open([](frmTileimageAttribute& f) {
    f.txtName.Text("😀");
    f.cmdSave.UserClick();
    EXPECT_TRUE(f.Visible()) << "the dialogue stays for another name";
    // The refused save left the dialogue open, so the script has to close it.
    f.cmdCance.UserClick();
  });
  EXPECT_EQ(s().MapChipNames[1], "풀");
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 1u);
}

TEST(PrimaryLayerRows, RowsAndCodes) {
  // The index is the list's row and the value its layer code: 255 for no layer, and -1 for rows 1,
  // 3, 7 and 9, which stand for none.
  const int32_t want[] = {255, -1, 0, -1, 1, 2, 3, -1, 4, -1};
  for (int32_t row = 0; row < 10; ++row) EXPECT_EQ(PrimaryLayerOfRow(row), want[row]) << row;
}

}  // namespace
}  // namespace velna::editor
