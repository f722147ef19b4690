// The waits for the player on the fake clock once their text is all shown: frames keep
// being composed at the frame rate while the world moves (and a still choice rests until a
// key comes), but one goes to the window only when its picture changed, and a wait nobody
// acts in draws no faster than the frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/screen/present_frame.h"
#include "runtime/screen/render_frame.h"
#include "runtime/screen/text_prompt.h"
#include "runtime/screen/window_input.h"
#include "runtime/world/main_loop.h"
#include "tests/runtime/widgets/widget_fixture.h"

namespace velna::runtime {
namespace {

using testing::WidgetFixture;

constexpr int64_t kCaseStart = 1000;  // the fake clock when a case begins
// The second counted: one second into the wait, so the text is typed and the box drawn.
constexpr int64_t kFrom = kCaseStart + 1000;
constexpr int64_t kTo = kCaseStart + 2000;

void RunLine(RuntimeContext& c, const std::string& line) {
  c.Map.BackupLocalEvents.assign(1, EventRecord{"t", "", line + "\r\n"});
  c.Map.BackupLocalEventCount = 1;
  RunEvent(c, "t", RunEventArgs{});
}

struct QuietCase {
  const char* name;
  std::function<void(RuntimeContext&)> wait;
  size_t close;      // the binding that ends the wait, tapped just after the counted second
  bool world_moves;  // every composed frame differs from the one before
  int least, most;   // presents in the counted second
  int composed_least = 22, composed_most = 23;
};

TEST(QuietWaits, AWaitPresentsOnlyFramesThatChangedAndDrawsAtTheFrameRate) {
  auto line = [](std::string l) { return [l](RuntimeContext& c) { RunLine(c, l); }; };
  auto prompt = [](RuntimeContext& c) { InputString(c, "이름", "", 8, 0); };
  // 22 or 23 frames are composed in a second of 45 ms frames; a still choice, WAITKEY or
  // prompt composes one as it wakes, a rest slice at a time. The message and choice windows
  // present what changed; WAITKEY and the prompt present each frame they draw.
  const QuietCase cases[] = {
      {"CONVMSG, still world", line("CONVMSG 1, \"[누구] // 다 보입니다\", 0"), binding::kCloseMessage1, false, 0, 0},
      {"CONVMSG, moving world", line("CONVMSG 1, \"[누구] // 다 보입니다\", 0"), binding::kCloseMessage1, true, 22, 23},
      {"DESCRIPT, still world", line("DESCRIPT \"다 보입니다\", 0"), binding::kCloseMessage1, false, 0, 0},
      {"SELECTION, still world", line("SELECTION P1, \"고르세요\", -1, \"가\", \"나\""), binding::kConfirm, false, 0, 0,
       1000 / kRestSliceMs, 1000 / kRestSliceMs + 1},
      {"SELECTION, moving world", line("SELECTION P1, \"고르세요\", -1, \"가\", \"나\""), binding::kConfirm, true,
       22, 23},
      {"WAITKEY, still world", line("WAITKEY"), binding::kCloseMessage1, false, 1000 / kRestSliceMs,
       1000 / kRestSliceMs + 1, 1000 / kRestSliceMs, 1000 / kRestSliceMs + 1},
      {"WAITKEY, moving world", line("WAITKEY"), binding::kCloseMessage1, true, 22, 23},
      {"name prompt, still world", prompt, binding::kConfirm, false, 1000 / kRestSliceMs, 1000 / kRestSliceMs + 1,
       1000 / kRestSliceMs, 1000 / kRestSliceMs + 1},
      {"name prompt, moving world", prompt, binding::kConfirm, true, 22, 23},
  };
  for (const QuietCase& k : cases) {
    SCOPED_TRACE(k.name);
    WidgetFixture f;
    RuntimeContext& c = f.ctx();
    ASSERT_EQ(f.h.clock.Peek(), kCaseStart);
    c.Map.BackupLocalEvents.clear();
    c.Map.BackupLocalEventCount = 0;
    int composed = 0;
    // A world in motion as the runtime sees it: the weather is on (its drops drawn below).
    c.Weather.WeatherOn = k.world_moves;
    c.Calls.RenderFrame = [&](RuntimeContext& x, bool skip) {
      const int64_t now = f.h.clock.Peek();
      composed += now >= kFrom && now < kTo;
      RenderFrame(x, true);
      // A world in motion: one pixel of the map shows the frame's number.
      if (k.world_moves) f.Back().BltColorFill(0, 0, 1, 1, f.Raw(static_cast<uint32_t>(x.Frame.FrameCounter) & 0xFF));
      if (!skip) PresentFrame(x);
    };
    f.Tap(kTo, k.close);
    k.wait(c);
    EXPECT_GE(f.h.clock.Peek(), kTo) << "the wait ran to the close key";
    const auto& ticks = f.h.window.present_ticks;
    const auto presents = std::count_if(ticks.begin(), ticks.end(), [](int64_t t) { return t >= kFrom && t < kTo; });
    EXPECT_GE(presents, k.least);
    EXPECT_LE(presents, k.most);
    EXPECT_GE(composed, k.composed_least) << "the world is still composed at the frame rate";
    EXPECT_LE(composed, k.composed_most) << "and no faster";
  }
}

}  // namespace
}  // namespace velna::runtime
