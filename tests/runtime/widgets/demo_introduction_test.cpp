// The demo game with the town's introduction, played headless: a player at the keys reads
// and closes each box, asks the elder about the field, waits out the narration and the key
// wait, and types a name, which the elder then speaks. The key wait shows what it waits for:
// the arrow keys the player tries first do not end it, the keys its notice names do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/vk_codes.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/screen/window_input.h"
#include "runtime/startup/binding_indexes.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_introduction.h"

namespace velna::runtime {
namespace {

// Answers whatever the game asks, one key at a time, from the frames it draws.
struct IntroPlayer {
  explicit IntroPlayer(testing::RuntimeHarness& harness) : h(harness) {}
  testing::RuntimeHarness& h;
  int64_t busy_until = 0;
  std::vector<std::string> notices;  // each once, in the order shown
  std::string wait_notice;           // what the screen said during the key wait
  int arrows_in_wait = 0;
  bool walk_notice_over_words = false;  // the walk notice shown while a message waits
  // F1 is pressed once over each description that holds these words, in turn.
  std::vector<std::string> f1_over;
  std::vector<std::string> descriptions_closed;  // by the close key, in order, and the name given
  bool name_prompt = false;
  bool f1_in_prompt = false;  // F1 is pressed once in the name prompt

  void Press(int vk) {
    const int64_t now = h.clock.Peek();
    h.window.At(now + 1, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
    h.window.At(now + 11, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
    busy_until = now + 30;
  }
  void Type(const std::string& text) {
    const int64_t now = h.clock.Peek();
    h.window.At(now + 1, [text](window::WindowEvents& e) { e.OnTextInput(text); });
    busy_until = now + 30;
  }

  void Act(RuntimeContext& c) {
    const std::string shown = c.Ui.BalloonShown && c.Widgets.BalloonLabel.Visible() ? c.Widgets.BalloonLabel.Caption() : "";
    if (!shown.empty() && (notices.empty() || notices.back() != shown)) notices.push_back(shown);
    if (c.Ui.KeyWaitActive) wait_notice = shown;
    if (shown == demo::kWalkNotice && (c.Ui.ConvMsgShown || c.Ui.DescriptShown)) walk_notice_over_words = true;
    if (h.clock.Peek() < busy_until) return;
    const auto& keys = c.Resources.KeyCodes;
    const InterfaceState& ui = c.Ui;
    const bool typed = c.Interface.MessageTextRevealed(c);
    if (ui.InputBoxShown) name_prompt = true;
    if (ui.DescriptShown && typed && !f1_over.empty() && c.Widgets.RevealText.Text().find(f1_over.front()) != std::string::npos) {
      f1_over.erase(f1_over.begin());
      Press(keys[binding::kFirstWindowEventKey]);
    } else if (ui.InputBoxShown && f1_in_prompt) {
      f1_in_prompt = false;
      Press(keys[binding::kFirstWindowEventKey]);
    } else if (ui.InputBoxShown) {
      const std::string& text = c.Prompt.InputBoxText;
      if (text == "용사") {
        descriptions_closed.push_back("이름: " + text);
        Press(keys[binding::kConfirm]);
      }
      else if (!text.empty()) Press(input::vk::Back);
      else Type("용사");
    } else if (ui.MenuWindowOpen && !ui.MenuAnswered) {
      Press(keys[ui.MenuSelected < 2 ? binding::kMenuDown : binding::kConfirm]);
    } else if ((ui.ConvMsgShown || ui.DescriptShown) && typed) {
      if (ui.DescriptShown) descriptions_closed.push_back(c.Widgets.RevealText.Text());
      Press(keys[binding::kCloseMessage1]);
    } else if (ui.KeyWaitActive && arrows_in_wait < 2) {
      // A new player tries to walk first.
      Press(arrows_in_wait++ ? input::vk::Left : input::vk::Up);
    } else if (ui.KeyWaitActive) {
      Press(keys[binding::kCloseMessage2]);
    }
  }
};

TEST(DemoIntroduction, TheTownWelcomesThePlayerOnceAndLearnsItsName) {
  testing::DemoHarness h(5, {.Introduction = true});
  ASSERT_TRUE(h.made) << (h.made.Errors.empty() ? "" : h.made.Errors.front());
  RuntimeContext& ctx = *h.ctx;
  IntroPlayer player{h};
  int passes = 0;
  std::string last_words;
  ctx.Calls.ApplyRemoteCommands = [&, real = ctx.Calls.ApplyRemoteCommands](RuntimeContext& x) {
    real(x);
    if (++passes == 20) x.Run.QuitRequested = true;
  };
  ctx.Calls.RenderFrame = [&, real = ctx.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    real(x, skip);
    if (x.Ui.ConvMsgShown) last_words = x.Widgets.ConvMsgLabels[0].Caption();
    player.Act(x);
    if (h.clock.Peek() > 600'000) x.Run.QuitRequested = true;
  };

  EXPECT_EQ(h.Run(""), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(passes, 20) << "the main loop ran after the introduction";
  const auto& counters = ctx.Game.GlobalCounters;
  EXPECT_EQ(counters[demo::introduction::kSeen], "1");
  EXPECT_EQ(counters[demo::introduction::kChoice], "2") << "asked about the field";
  ASSERT_FALSE(player.notices.empty());
  EXPECT_EQ(player.notices.front(), "동쪽 들판에는 슬라임이 나타납니다. 먼저 서쪽 훈련장에서 싸우는 법을 배우세요");
  // The key wait outlasted the arrows under a notice naming the keys that end it.
  EXPECT_EQ(player.arrows_in_wait, 2);
  EXPECT_EQ(ctx.Resources.KeyCodes[binding::kCloseMessage1], input::vk::Return);
  EXPECT_EQ(ctx.Resources.KeyCodes[binding::kCloseMessage2], input::vk::Space);
  EXPECT_NE(player.wait_notice.find("Enter"), std::string::npos) << player.wait_notice;
  EXPECT_NE(player.wait_notice.find("스페이스 바"), std::string::npos) << player.wait_notice;
  // Once the player can walk, the last notice says so.
  ASSERT_GE(player.notices.size(), 2u);
  EXPECT_EQ(player.notices.back(), demo::kWalkNotice);
  EXPECT_EQ(player.notices.end()[-2], demo::kKeyWaitPrompt) << "the greeting waits for the message keys";
  EXPECT_FALSE(player.walk_notice_over_words) << "the arrows do nothing while the elder's words wait";
  EXPECT_EQ(ctx.Game.PlayerRecords[0].Name, "용사");
  EXPECT_EQ(last_words, "반갑네, 용사. 편히 쉬다 가게나.");
  EXPECT_GT(h.audio.Effects().size(), 0u);
}

// F1 over a box that waits for its key: the help's pages come once that box is closed by its
// own key, and the introduction goes on to the name prompt. F1 inside the help leaves the help
// as it is, its pages once each; F1 in the name prompt brings the help once the name is given.
TEST(DemoIntroduction, F1OverAWaitingBoxLeavesItToItsOwnKey) {
  const std::string intro = "F1을 누르면";
  std::vector<std::string> help;
  for (const char* page : demo::kHelpPages) help.push_back(page);
  const struct {
    const char* name;
    std::vector<std::string> f1_over;
    std::vector<std::string> closed;  // the descriptions closed (and the name given), in order
    bool in_prompt = false;           // F1 in the name prompt: played on until the help is closed
  } cases[] = {
      {"F1 over the introduction's box", {intro}, {intro, help[0], help[1], help[2], help[3], help[4], help[5]}},
      {"F1 inside the help", {intro, help[0]}, {intro, help[0], help[1], help[2], help[3], help[4], help[5]}},
      {"F1 in the name prompt",
       {},
       {intro, "이름: 용사", help[0], help[1], help[2], help[3], help[4], help[5]},
       true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    testing::DemoHarness h(5, {.Introduction = true});
    ASSERT_TRUE(h.made) << (h.made.Errors.empty() ? "" : h.made.Errors.front());
    RuntimeContext& ctx = *h.ctx;
    IntroPlayer player{h};
    player.f1_over = k.f1_over;
    player.f1_in_prompt = k.in_prompt;
    ctx.Calls.RenderFrame = [&, real = ctx.Calls.RenderFrame](RuntimeContext& x, bool skip) {
      real(x, skip);
      player.Act(x);
      const bool done = k.in_prompt ? player.descriptions_closed.size() >= k.closed.size() : player.name_prompt;
      if (done || h.clock.Peek() > 600'000) x.Run.QuitRequested = true;
    };
    h.Run("");
    EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
    EXPECT_TRUE(player.f1_over.empty()) << "F1 was pressed over each";
    EXPECT_TRUE(player.name_prompt) << "the introduction went on to the name prompt";
    ASSERT_EQ(player.descriptions_closed.size(), k.closed.size()) << ::testing::PrintToString(player.descriptions_closed);
    for (size_t i = 0; i < k.closed.size(); ++i) {
      EXPECT_NE(player.descriptions_closed[i].find(k.closed[i]), std::string::npos)
          << i << ": " << player.descriptions_closed[i];
    }
  }
}

}  // namespace
}  // namespace velna::runtime
