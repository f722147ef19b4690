// The demo's help, headless: F1 (key event 1) pages through its boxes, and together they
// name every key the game binds, each as the key settings name it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/keys/key_define.h"
#include "runtime/startup/binding_indexes.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_database.h"

namespace velna::runtime {
namespace {

// How the help names a key: the arrows together, as "화살표 키"; every other key by its name.
std::string HelpName(uint8_t action, int16_t code) {
  std::string name = IsScanCodeAction(action) ? DikKeyName(code) : VbKeyName(code);
  if (name.ends_with("화살표 키")) return "화살표 키";
  return name;
}

TEST(DemoHelp, F1NamesEveryKeyTheGameBinds) {
  testing::DemoHarness h(1);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  std::vector<std::string> pages;
  int frames = 0;
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    ++frames;
    const bool box = x.Ui.DescriptShown;
    if (box && (pages.empty() || pages.back() != x.Widgets.RevealText)) pages.push_back(x.Widgets.RevealText);
    h.window.keys.SetKey(x.Resources.KeyCodes[binding::kFastMove], box);
    if (frames == 5) {
      const int vk = x.Resources.KeyCodes[binding::kFirstWindowEventKey];
      const int64_t now = h.clock.Peek();
      h.window.At(now, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
      h.window.At(now + 10, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
    }
    if (frames >= 600 || (frames > 10 && !box && pages.size() >= std::size(demo::kHelpPages)))
      x.Run.QuitRequested = true;
  };
  h.Run("/W");
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  ASSERT_EQ(pages.size(), std::size(demo::kHelpPages)) << "F1 pages through the help: " << ::testing::PrintToString(pages);
  EXPECT_EQ(VbKeyName(c.Resources.KeyCodes[binding::kFirstWindowEventKey]), "F1");
  std::string help;
  for (const std::string& page : pages) help += page + "\n";
  for (uint8_t action = 0; action < kKeyActionCount; ++action) {
    const int16_t code = c.Resources.KeyCodes[action];
    if (code <= 0) continue;
    const std::string name = HelpName(action, code);
    EXPECT_NE(help.find(name), std::string::npos) << "key " << static_cast<int>(action) << " (" << name << ")";
  }
  EXPECT_EQ(help.find("조사 키"), std::string::npos) << "keys are named, not described";
}

}  // namespace
}  // namespace velna::runtime
