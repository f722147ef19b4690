// A template tree's label edit ends when the focus leaves the tree (the main window's
// shortcut keys come back), but not while the focus stays inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/mapeditor/templates/label_edit_keys.h"
#include "editor/shell/windows/frm_main.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

TEST(TempleteTreeFocus, LeavingEitherTreeEndsItsLabelEdit) {
  testing::EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  m.Show();
  m.activateWindow();
  QApplication::processEvents();
  for (const char* name : {"tvTempletes", "tvNPC"}) {
    SCOPED_TRACE(name);
    auto* tree = m.findChild<QTreeWidget*>(name);
    ASSERT_NE(tree, nullptr);
    tree->setEnabled(true);
    tree->setVisible(true);
    tree->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(tree->hasFocus());
    SetLabelEditActive(*h.ctx, true);

    // A widget inside the tree (its own label editor) keeps the edit going.
    auto* editor = new QLineEdit(tree->viewport());
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_TRUE(m.LabelEditActive);
    tree->setFocus(Qt::OtherFocusReason);
    delete editor;

    auto* elsewhere = new QLineEdit(&m);
    elsewhere->show();
    elsewhere->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(elsewhere->hasFocus());
    EXPECT_FALSE(m.LabelEditActive) << "the focus left the tree";
    delete elsewhere;
  }
  m.Hide();
}

}  // namespace
}  // namespace velna::editor
