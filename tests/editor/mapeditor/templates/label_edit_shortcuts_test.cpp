// While a node's name is typed, the main window's shortcut keys are muted (a letter typed
// goes to the name, not to a menu), those of nested menus too; once the typing ends each
// action has its own key again. Ended from outside its tree, the edit keeps the name typed
// in its own tree's box, in either tree.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "editor/mapeditor/templates/label_edit_keys.h"
#include "editor/shell/windows/frm_main.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace label_edit_shortcuts {

std::map<QAction*, QKeySequence> Shortcuts(frmMain& m) {
  std::map<QAction*, QKeySequence> keys;
  for (QAction* a : m.findChildren<QAction*>()) keys[a] = a->shortcut();
  return keys;
}

TEST(LabelEditShortcuts, ShortcutsAreMutedWhileANameIsTypedAndComeBackAfter) {
  testing::EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  const std::map<QAction*, QKeySequence> before = Shortcuts(m);
  int with_keys = 0;
  for (const auto& [action, key] : before) with_keys += key.isEmpty() ? 0 : 1;
  ASSERT_GT(with_keys, 10) << "the main window's menus have their keys";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    SetLabelEditActive(*h.ctx, true);
    for (const auto& [action, key] : Shortcuts(m))
      EXPECT_TRUE(key.isEmpty()) << action->text().toStdString() << " still has " << key.toString().toStdString();
    SetLabelEditActive(*h.ctx, false);
    EXPECT_EQ(Shortcuts(m), before);
  }
}

TEST(LabelEditShortcuts, AnEditEndedFromOutsideKeepsTheNameTypedInEitherTree) {
  testing::EditorHarness h;
  std::filesystem::create_directories(h.dir.Path() / "templete" / "숲");
  std::filesystem::create_directories(h.dir.Path() / "npc" / "마을");
  h.Start();
  frmMain& m = h.Main();
  const struct {
    const char* widget;
    TreeView* tree;
    const char* folder;
    const char* typed;
  } rows[] = {{"tvTempletes", &m.tvTempletes, "숲", "들판"}, {"tvNPC", &m.tvNPC, "마을", "도시"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.widget);
    int32_t node = 0;
    for (const auto& n : row.tree->All())
      if (n.Parent > 0 && n.Text == row.folder) node = n.Index;
    ASSERT_NE(node, 0);
    row.tree->SelectedIndex(node);
    ASSERT_TRUE(row.tree->StartLabelEdit());
    QApplication::processEvents();
    auto* widget = m.findChild<QTreeWidget*>(row.widget);
    ASSERT_NE(widget, nullptr);
    auto* box = widget->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr) << "the rename box is open";
    box->setText(QString::fromStdString(row.typed));
    EndLabelEdit(*h.ctx);
    QApplication::processEvents();
    EXPECT_EQ(row.tree->Nodes(node).Text, row.typed);
    EXPECT_FALSE(m.LabelEditActive);
  }
}

}  // namespace label_edit_shortcuts
}  // namespace velna::editor
