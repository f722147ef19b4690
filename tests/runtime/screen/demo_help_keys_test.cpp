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

// F1 (the first window event's key) pressed now and let go a moment later.
void PressF1(testing::DemoHarness& h, RuntimeContext& x) {
  const int vk = x.Resources.KeyCodes[binding::kFirstWindowEventKey];
  const int64_t now = h.clock.Peek();
  h.window.At(now, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
  h.window.At(now + 10, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
}

// Notes each help page as it shows and keeps the fast key down while one shows, so its text
// shows at once. Whether a page shows.
bool FollowHelp(testing::DemoHarness& h, RuntimeContext& x, std::vector<std::string>& pages) {
  const bool box = x.Ui.DescriptShown;
  if (box && (pages.empty() || pages.back() != x.Widgets.RevealText.Text())) pages.push_back(x.Widgets.RevealText.Text());
  h.window.keys.SetKey(x.Resources.KeyCodes[binding::kFastMove], box);
  return box;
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
    const bool box = FollowHelp(h, x, pages);
    if (frames == 5) PressF1(h, x);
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

// F1 over a page of the help waits for it and then starts no second help inside the first;
// F1 once the help is closed shows it again.
TEST(DemoHelp, F1OverAPageAddsNothingAndF1AfterTheHelpShowsItAgain) {
  testing::DemoHarness h(1);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  constexpr size_t kPages = std::size(demo::kHelpPages);
  std::vector<std::string> pages;
  int frames = 0, closed_at = 0;
  bool pressed_over = false, pressed_after = false;
  size_t pages_before_again = 0;
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    ++frames;
    const bool box = FollowHelp(h, x, pages);
    if (frames == 5) PressF1(h, x);
    if (box && pages.size() == 1 && !pressed_over) {
      pressed_over = true;
      PressF1(h, x);
    }
    if (!box && pages.size() >= kPages && closed_at == 0) closed_at = frames;
    // Well after the help closed, F1 again.
    if (closed_at > 0 && frames == closed_at + 30 && !pressed_after) {
      pressed_after = true;
      pages_before_again = pages.size();
      PressF1(h, x);
    }
    if (frames >= 1200 || (pressed_after && !box && pages.size() >= 2 * kPages)) x.Run.QuitRequested = true;
  };
  h.Run("/W");
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_TRUE(pressed_over);
  EXPECT_EQ(pages_before_again, kPages) << "F1 over a page started nothing more: " << ::testing::PrintToString(pages);
  EXPECT_EQ(pages.size(), 2 * kPages) << "F1 after the help shows it again";
}

}  // namespace
}  // namespace velna::runtime
