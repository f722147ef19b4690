// The command browser's tree from a temporary helps folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/scripteditor/frm_browse_trigger.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/scripteditor/help_page_fixture.h"

namespace velna::editor {
namespace {

using testing::WriteHelpPage;

// ReadTriggerPage takes its key from the second line, cut at the first blank or opening bracket,
// and splits the fourth line at its first blank into parent and text. With no blank there, as in
// "$$Cnt", the text is empty.
TEST(TriggerPages, KeysAndParents) {
  TriggerPage p;
  // Three lines are one short: the fourth, which names the category, is needed.
  EXPECT_FALSE(ReadTriggerPage({"", "A", ""}, p));
  ASSERT_TRUE(ReadTriggerPage({"", "FADETO r, g, b", "d", "$$Scr 화면 바꾸기"}, p));
  EXPECT_EQ(p.Key, "FADETO");
  EXPECT_EQ(p.Parent, "$$Scr");
  EXPECT_EQ(p.Text, "화면 바꾸기");
  ASSERT_TRUE(ReadTriggerPage({"", "#GETCNT(counter)", "d", "$$Cnt"}, p));
  EXPECT_EQ(p.Key, "#GETCNT");
  EXPECT_EQ(p.Text, "");
}

// Only b.txt, a.txt and d.txt add a node. c.txt repeats the key ALPHA, e.txt names a category the
// tree lacks, and f.txt has too few lines. That makes the 3 on top of the 17 nodes present without
// pages.
TEST(TriggerBrowser, TreeFromTheHelpsFolder) {
  testing::EditorHarness h;
  const auto dir = h.dir.Path();
  WriteHelpPage(dir, "b.txt", {"", "ZETA 1", "d", "$$Scr 가나다"});
  WriteHelpPage(dir, "a.txt", {"", "ALPHA 1", "d", "$$Scr 하하"});
  WriteHelpPage(dir, "c.txt", {"", "ALPHA 2", "d", "$$Snd 둘째"});
  WriteHelpPage(dir, "d.txt", {"", "#GETCNT(x)", "d", "**Cnt"});
  WriteHelpPage(dir, "e.txt", {"", "LOST", "d", "$$None 없음"});
  WriteHelpPage(dir, "f.txt", {"", "SHORT"});
  h.Start();
  frmBrowseTrigger& f = h.ctx->Forms.Get<frmBrowseTrigger>();
  f.BuildTree();
  ASSERT_EQ(f.tvTriggers.Count(), 17 + 3);
  EXPECT_EQ(f.tvTriggers.Nodes(1).Key, "@@@Top");
  TreeView::Node* scr = f.tvTriggers.Find("$$Scr");
  ASSERT_NE(scr, nullptr);
  const auto kids = f.tvTriggers.Children(scr->Index);
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(f.tvTriggers.Nodes(kids[0]).Text, "가나다") << "sorted by text";
  EXPECT_EQ(f.tvTriggers.Nodes(kids[1]).Key, "ALPHA") << "the first page with a key wins";
  EXPECT_EQ(f.tvTriggers.Find("#GETCNT")->Text, "");
  EXPECT_EQ(f.tvTriggers.Find("LOST"), nullptr);

  // The step is queued before BrowseTriggerDialog is called, since the call returns only once the
  // window has been played through.
  h.doubles.Modal.Expect("frmBrowseTrigger", [](Form& form) {
    auto& b = static_cast<frmBrowseTrigger&>(form);
    b.Form_Activate();
    b.tvTriggers.UserClick(b.tvTriggers.Find("@@Trr")->Index);
    b.cmdAccept_Click();
    EXPECT_TRUE(b.Visible()) << "a category is no answer";
    b.tvTriggers.UserClick(b.tvTriggers.Find("ZETA")->Index);
    EXPECT_EQ(b.ToolTipText, "이름 : ZETA");
    b.cmdAccept_Click();
  });
  EXPECT_EQ(BrowseTriggerDialog(*h.ctx), "ZETA");
  h.doubles.Modal.Expect("frmBrowseTrigger", [](Form& form) {
    auto& b = static_cast<frmBrowseTrigger&>(form);
    b.Form_Activate();
    // A command is selected before the cancel, so the empty result shows that the selection is
    // dropped.
    b.tvTriggers.UserClick(b.tvTriggers.Find("ZETA")->Index);
    b.cmdCancel_Click();
  });
  EXPECT_EQ(BrowseTriggerDialog(*h.ctx), "");
}

}  // namespace
}  // namespace velna::editor
