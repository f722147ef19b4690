// While a node's name is typed, the main window's shortcut keys are muted (a letter typed
// goes to the name, not to a menu), those of nested menus too; once the typing ends each
// action has its own key again.
#include <QAction>
#include <QKeySequence>
#include <gtest/gtest.h>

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

}  // namespace label_edit_shortcuts
}  // namespace velna::editor
