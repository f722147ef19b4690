// One step of the letterbox's opening animation as SetScreenMode draws it: two rows of
// the 640 x 480 back buffer blacked and the back buffer presented (the 5 ms sleep after it
// is not the step's work). Target: under 1 ms a step in the optimised build, on 8-bit and
// 32-bit displays.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/headless_runtime.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/screen_mode.h"

namespace {

using namespace velna;
using namespace velna::runtime;

struct Screen {
  explicit Screen(bool eight) {
    services.Clock = &clock;
    services.Window = &window;
    services.Audio = &audio;
    services.MessageBoxes = &boxes;
    services.InstanceLock = &lock;
    ctx = std::make_unique<RuntimeContext>(services);
    ctx->LogStream = nullptr;
    RuntimeContext& c = *ctx;
    c.Run.FullScreen = eight;
    c.DirectDraw.SetDisplayMode(640, 480, eight ? 8 : 32);
    c.Screen.BackBuffer = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs args;
    args.Width = 640;
    args.Height = 480;
    c.Screen.BackBuffer->InitializeSurface(&c.DirectDraw, args);
    c.Screen.BackBuffer->BltColorFill(0, 0, 640, 480, c.Screen.BackBuffer->GetMatchColor(0x3C8C3C));
  }

  sys::SteadyClock clock;
  bench::NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  bench::NoLock lock;
  RuntimeServices services;
  std::unique_ptr<RuntimeContext> ctx;
};

void LetterboxStep(benchmark::State& state) {
  Screen s(state.range(0) == 8);
  int32_t row = 0;
  for (auto _ : state) {
    LetterboxOpeningStep(*s.ctx, row);
    row = row == kLetterboxBar ? 0 : row + 1;
  }
}
BENCHMARK(LetterboxStep)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
