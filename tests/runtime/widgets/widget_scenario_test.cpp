// The demo game started headless on the fake clock (full screen, 8-bit), an event run from
// the main loop that talks to the player, answered from a scripted key timeline: the
// conversation types out and closes, the choice is answered down, down, select, the notice
// shows the answer. Frames are pinned by their hashes; a frame that differs is written as a
// BMP beside the test's temporary files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/gfx/bmp24.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/screen/window_input.h"
#include "runtime/startup/binding_indexes.h"
#include "tests/runtime/core/demo_harness.h"

namespace velna::runtime {
namespace {

uint64_t Hash(const gfx::Surface& s) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) h = (h ^ s.GetPixel(x, y)) * 1099511628211ull;
  return h;
}

struct Shot {
  std::string name;
  uint64_t hash = 0;
  std::shared_ptr<gfx::Surface> frame;  // the back buffer as it was
};

struct Golden {
  const char* name;
  uint64_t hash;
};

const Golden kGolden[] = {
    {"mid-typing", 8139086320750193977ull},
    {"typed", 12822979870105501851ull},
    {"choice open", 14628884137768355431ull},
    {"balloon", 9370998410553458642ull},
};

TEST(WidgetScenario, AConversationAChoiceAndANoticeOnTheDemoGame) {
  testing::DemoHarness h(3);
  ASSERT_TRUE(h.made) << (h.made.Errors.empty() ? "" : h.made.Errors.front());
  RuntimeContext& ctx = *h.ctx;

  std::vector<Shot> shots;
  auto shoot = [&](const std::string& name) {
    Shot& s = shots.emplace_back();
    s.name = name;
    s.frame = gfx::CopySurface(*ctx.Screen.BackBuffer->Surface());
    s.hash = Hash(*s.frame);
  };
  struct Seen {
    std::string speaker, text, choice;
  } seen;
  auto tap = [&](int64_t at, size_t binding) {
    const int vk = ctx.Resources.KeyCodes[binding];
    h.window.At(at, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
    h.window.At(at + 20, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
  };

  int pass = 0;
  bool ran = false;
  ctx.Calls.ApplyRemoteCommands = [&, real = ctx.Calls.ApplyRemoteCommands](RuntimeContext& x) {
    real(x);
    if (++pass != 2 || ran) return;
    ran = true;
    const int64_t t0 = h.clock.Peek();
    // Five characters typed at t0 .. t0 + 40; a close key while typing does nothing.
    h.window.At(t0 + 25, [&](window::WindowEvents&) { shoot("mid-typing"); });
    tap(t0 + 30, binding::kCloseMessage1);
    h.window.At(t0 + 80, [&](window::WindowEvents&) {
      shoot("typed");
      seen.speaker = x.Widgets.ConvMsgLabels[1].Caption();
      seen.text = x.Widgets.ConvMsgLabels[0].Caption();
    });
    tap(t0 + 100, binding::kCloseMessage2);
    tap(t0 + 150, binding::kMenuDown);
    tap(t0 + 200, binding::kMenuDown);
    h.window.At(t0 + 240, [&](window::WindowEvents&) {
      shoot("choice open");
      seen.choice = std::to_string(x.Ui.MenuSelected);
    });
    tap(t0 + 250, binding::kConfirm);
    x.Map.BackupLocalEvents.push_back(EventRecord{
        "대화 장면", "",
        "CONVMSG 1, \"[이름] // 안녕하세요\"\r\n"
        "SELECTION P5, \"무엇을 고를까?\", -1, \"하나\", \"둘\", \"셋\"\r\n"
        "NOTICE \"%P5\", 3\r\n"});
    x.Map.BackupLocalEventCount = static_cast<int32_t>(x.Map.BackupLocalEvents.size());
    x.Calls.RunEvent(x, "대화 장면", RunEventArgs{});
  };
  ctx.Calls.RenderFrame = [&, real = ctx.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    real(x, skip);
    if (ran && !x.Ui.MenuWindowOpen && x.Ui.BalloonShown && !skip) {
      shoot("balloon");
      x.Run.QuitRequested = true;
    }
    if (pass > 200) x.Run.QuitRequested = true;
  };

  EXPECT_EQ(h.Run(""), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_TRUE(ran);
  EXPECT_EQ(seen.speaker, "이름");
  EXPECT_EQ(seen.text, "안녕하세요");
  EXPECT_EQ(seen.choice, "3");
  EXPECT_EQ(ctx.Game.GlobalCounters[5], "3");
  EXPECT_EQ(ctx.Widgets.BalloonLabel.Caption(), "3");

  ASSERT_EQ(shots.size(), std::size(kGolden));
  const char* dump = std::getenv("VELNA_FRAME_DUMP");
  const std::filesystem::path folder =
      dump && *dump ? std::filesystem::path(dump) : std::filesystem::temp_directory_path();
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(kGolden[i].name);
    EXPECT_EQ(shots[i].name, kGolden[i].name);
    if (shots[i].hash == kGolden[i].hash) continue;
    const auto file = folder / ("widget scenario " + shots[i].name + ".bmp");
    fs::WriteFileAtomic(file, gfx::WriteBmp24(*shots[i].frame, ctx.Screen.Palette));
    ADD_FAILURE() << "frame hash " << shots[i].hash << " differs from " << kGolden[i].hash << "; written to "
                  << file.string();
  }
}

}  // namespace
}  // namespace velna::runtime
