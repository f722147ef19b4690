// The demo's script reference pages: each gives the browser its own key and the editor the
// spelling of its word.
#include <gtest/gtest.h>

#include <set>

#include "editor/scripteditor/frm_browse_trigger.h"
#include "gamedata/script/help_files.h"
#include "gamedata/script/script_text.h"
#include "tools/demo/demo_script_pages.h"

namespace velna::editor {
namespace {

TEST(DemoScriptPages, EveryPageGivesItsKeyAndSpelling) {
  std::set<std::string> keys;
  for (const demo::ScriptPage& page : demo::DemoScriptPages()) {
    SCOPED_TRACE(page.file);
    const auto lines = demo::ScriptPageLines(page);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(lines[0].empty());
    TriggerPage read;
    ASSERT_TRUE(ReadTriggerPage(lines, read));
    EXPECT_TRUE(keys.insert(read.Key).second) << "a key of its own";
    EXPECT_TRUE(read.Parent.rfind("$$", 0) == 0 || read.Parent.rfind("**", 0) == 0);
    if (page.function) {
      ASSERT_EQ(read.Key[0], '#');
      EXPECT_EQ(script::FunctionHelpFile(read.Key.substr(1)), page.file);
      EXPECT_EQ(lines[1].find(' '), std::string::npos) << "a function's syntax has no blank";
    } else {
      EXPECT_EQ(script::CommandHelpFile(read.Key), page.file);
      // The editor's spelling is the syntax line's first word.
      EXPECT_EQ(script::UpperAscii(lines[1].substr(0, lines[1].find(' '))), script::UpperAscii(page.word));
    }
  }
  EXPECT_EQ(keys.size(), 102u);
}

}  // namespace
}  // namespace velna::editor
