// The editor's end with the focus in a tree of the main window: its forms go, and no handler
// they set off brings one back on the editor's state, which goes with them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include <csignal>

#include "editor/shell/editor_end.h"
#include "editor/shell/main_tabs.h"
#include "editor/shell/termination_signal.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/sys/program_end.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

void EndByFileExit(testing::EditorHarness& h) { h.Main().mnuExit->RunClick(); }

void EndBySignal(testing::EditorHarness& h) {
  auto watch = EndOnTerminationSignals(*h.ctx);
  std::raise(SIGTERM);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  watch.reset();
  h.ctx->Kit.RethrowPending();
}

TEST(MainTeardown, TheEndWithATreeFocusedLoadsNoFormAgain) {
  const struct {
    const char* name;
    void (*end)(testing::EditorHarness&);
  } ends[] = {{"File > 종료", EndByFileExit}, {"SIGTERM", EndBySignal}};
  for (const auto& e : ends) {
    for (const char* tree_name : {"tvNPC", "tvTempletes"}) {
      SCOPED_TRACE(std::string(e.name) + ", " + tree_name);
      testing::EditorHarness h;
      h.Start();
      frmMain& m = h.Main();
      m.TabStrip.SelectedIndex(std::string(tree_name) == "tvNPC" ? 3 : 2);
      TabStrip_Click(*h.ctx);
      m.activateWindow();
      auto* tree = m.findChild<QTreeWidget*>(tree_name);
      ASSERT_NE(tree, nullptr);
      tree->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      ASSERT_TRUE(tree->hasFocus());
      EXPECT_THROW(e.end(h), sys::ProgramEnd);
      // The sanitizer build reports a form loaded again on the state that went before it.
      h.ctx.reset();
    }
  }
}

}  // namespace
}  // namespace velna::editor
