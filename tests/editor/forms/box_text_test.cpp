// What a box takes from a paste: the rule the script box and every game-file box share, and
// each class of box it is attached to (a line box, a box of lines, the in-place editors of a
// tree and of a list).
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "editor/database/list_label_edit.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/form_kit.h"
#include "editor/shell/forms/qt_binders.h"
#include "editor/shell/windows/multi_line_text_box.h"
#include "engine/directdraw/direct_draw_object.h"
#include "platform/ui/message_box.h"

namespace velna::editor {
namespace {

using namespace std::string_literals;

// A NUL, a control character, a line end, a tab and a zero-width space among the letters.
const std::string kPasted = "npc\0nul\x01"s "ctl\r\n둘\t째\xe2\x80\x8b";

std::u32string U32(const std::string& utf8) { return QString::fromStdString(utf8).toStdU32String(); }
std::string Utf8(const std::u32string& text) { return QString::fromStdU32String(text).toStdString(); }

TEST(BoxText, EachKindKeepsWhatItsLinesHold) {
  const struct {
    BoxLines lines;
    const char* kept;
    size_t first_refused;
  } cases[] = {
      {BoxLines::One, "npcnulctl둘째", 3},
      {BoxLines::Several, "npcnulctl\n둘째", 3},
      {BoxLines::Script, "npcnulctl\n둘\t째", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.lines));
    EXPECT_EQ(Utf8(BoxPasteText(U32(kPasted), c.lines)), c.kept);
    EXPECT_EQ(FirstNonBoxChar(U32(kPasted), c.lines), c.first_refused);
    EXPECT_EQ(FirstNonBoxChar(U32(c.kept), c.lines), std::u32string::npos) << "what a paste keeps passes the check";
  }
  // Line ends of every kind become one LF in a box of lines; a line box has none.
  EXPECT_EQ(Utf8(BoxPasteText(U32("a\r\nb\rc\xe2\x80\xa8" "d"), BoxLines::Several)), "a\nb\nc\nd");
  EXPECT_EQ(Utf8(BoxPasteText(U32("a\r\nb\rc\xe2\x80\xa8" "d"), BoxLines::One)), "abcd");
  EXPECT_EQ(FirstNonBoxChar(U32("a\tb"), BoxLines::Several), 1u) << "a description holds no tab";
}

struct BoxClasses : ::testing::Test {
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  FormKit kit{dd};
  QWidget parent;
};

// One class of box: `open` makes it and gives the editor the author pastes into, `kept` what
// the box's model (or the code the edit ends in) then holds.
struct BoxClass {
  const char* name;
  std::function<QWidget*(BoxClasses&)> open;
  std::function<std::string()> kept;
  const char* expected;
};

TEST_F(BoxClasses, APastedControlCharacterNeverReachesTheModel) {
  TextBox line{"txtLine"}, lines{"txtLines"};
  TreeView tree{"tvTree"};
  ListView list{"lvList"};
  QTreeWidget tree_widget(&parent), list_widget(&parent);
  std::unique_ptr<ListLabelEdit> list_edit;
  std::string tree_name, list_name;
  const BoxClass classes[] = {
      {"a line box",
       [&](BoxClasses& f) -> QWidget* {
         auto* box = AddTextBox(f.kit, &f.parent, line, {0, 0, 3000, 330});
         KeepBoxText(*box);
         return box;
       },
       [&] { return line.Text(); }, "npcnulctl둘째"},
      {"a box of lines",
       [&](BoxClasses& f) -> QWidget* { return AddMultiLineTextBox(f.kit, &f.parent, lines, {0, 0, 3000, 900}); },
       [&] { return lines.Text(); }, "npcnulctl\r\n둘째"},
      {"a tree's label editor",
       [&](BoxClasses& f) -> QWidget* {
         BindTreeView(tree, tree_widget, &f.kit);
         tree.AfterLabelEdit = [&](bool&, std::string& s) { tree_name = s; };
         tree.Add("", "root", "뿌리");
         tree.SelectedIndex(1);
         EXPECT_TRUE(tree.StartLabelEdit());
         return tree_widget.itemWidget(tree_widget.topLevelItem(0), 0);
       },
       [&] { return tree_name; }, "npcnulctl둘째"},
      {"a list's label editor",
       [&](BoxClasses& f) -> QWidget* {
         BindListView(list, list_widget, &f.kit);
         list_edit = std::make_unique<ListLabelEdit>(list, list_widget, &f.kit);
         list_edit->AfterLabelEdit = [&](int32_t, std::string& s, bool&) { list_name = s; };
         list.Add("K0", "카운터");
         list.Refresh();
         list.SelectedIndex(1);
         list_edit->StartEdit();
         return list_widget.itemWidget(list_widget.topLevelItem(0), 0);
       },
       [&] { return list_name; }, "npcnulctl둘째"},
  };
  parent.show();
  for (const BoxClass& c : classes) {
    SCOPED_TRACE(c.name);
    QWidget* box = c.open(*this);
    ASSERT_NE(box, nullptr);
    QApplication::clipboard()->setText(QString::fromStdString(kPasted));
    box->setFocus();
    if (auto* l = qobject_cast<QLineEdit*>(box)) l->selectAll();
    if (auto* t = qobject_cast<QPlainTextEdit*>(box)) t->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // An in-place edit hands its text over when it ends (posted by the view).
    if (box->parentWidget() != &parent) {
      QTest::keyClick(box, Qt::Key_Return);
      QApplication::processEvents();
    }
    EXPECT_EQ(c.kept(), c.expected);
  }
}

TEST_F(BoxClasses, TheProgramsOwnTextStaysAndAPasteMidwayLandsWhereTheCaretWas) {
  TextBox model{"txtName"};
  QLineEdit* box = AddTextBox(kit, &parent, model, {0, 0, 3000, 330});
  KeepBoxText(*box);
  // A file's text is shown as it is: the accept check names it.
  model.Text("old\x01name");
  EXPECT_EQ(box->text().toStdString(), "old\x01name");
  model.Text("ab");
  box->setCursorPosition(1);
  QApplication::clipboard()->setText(QString::fromStdString("\x02X\0"s));
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(model.Text(), "aXb");
  EXPECT_EQ(box->cursorPosition(), 2);
}

}  // namespace
}  // namespace velna::editor
