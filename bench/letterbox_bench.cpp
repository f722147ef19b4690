// One step of the letterbox's opening animation as SetScreenMode draws it: two rows of
// the 640 x 480 back buffer blacked and the frame presented to a real game window (SDL's
// dummy video driver and software renderer unless SDL_VIDEODRIVER names another; the 5 ms
// sleep after it is not the step's work). Every step changes the picture, so every step
// presents. Target: under 1 ms a step in the optimised build, on 8-bit and 32-bit displays.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/headless_runtime.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "platform/audio/silent_audio.h"
#include "platform/sdl/sdl_game_window.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/screen_mode.h"

namespace {

using namespace velna;
using namespace velna::runtime;

// The SDL window, counting the frames it is given.
class CountedWindow final : public window::GameWindow {
 public:
  explicit CountedWindow(sdl::SdlGameWindow& to) : to_(to) {}
  int64_t presents = 0;

  bool Create(const std::string& caption, bool full) override { return to_.Create(caption, full); }
  void SetCaption(const std::string& caption) override { to_.SetCaption(caption); }
  void Show() override { to_.Show(); }
  void Present(const gfx::Surface& frame, const gfx::PaletteEntries& palette) override {
    ++presents;
    to_.Present(frame, palette);
  }
  void PresentRows(const gfx::Surface& frame, const gfx::PaletteEntries& palette, int32_t first,
                   int32_t count) override {
    ++presents;
    to_.PresentRows(frame, palette, first, count);
  }
  void PumpEvents(window::WindowEvents& sink, int wait) override { to_.PumpEvents(sink, wait); }
  bool IsMinimized() const override { return to_.IsMinimized(); }
  bool HasFocus() const override { return to_.HasFocus(); }
  void SetCursorVisible(bool visible) override { to_.SetCursorVisible(visible); }
  void SetTextInput(bool on) override { to_.SetTextInput(on); }
  input::KeyStateSource& KeyState() override { return to_.KeyState(); }

 private:
  sdl::SdlGameWindow& to_;
};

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
    Fill();
  }
  void Fill() { ctx->Screen.BackBuffer->BltColorFill(0, 0, 640, 480, ctx->Screen.BackBuffer->GetMatchColor(0x3C8C3C)); }

  sys::SteadyClock clock;
  sdl::SdlGameWindow sdl_window;
  CountedWindow window{sdl_window};
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  bench::NoLock lock;
  RuntimeServices services;
  std::unique_ptr<RuntimeContext> ctx;
};

void LetterboxStep(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Screen s(state.range(0) == 8);
  if (!s.window.Create("letterbox bench", false)) {
    state.SkipWithError(s.sdl_window.LastError().c_str());
    return;
  }
  s.window.Show();
  int32_t row = 0;
  for (auto _ : state) {
    LetterboxOpeningStep(*s.ctx, row);
    if (row == kLetterboxBar) {
      // The bars are whole: the picture behind them comes back for the next opening.
      state.PauseTiming();
      s.Fill();
      state.ResumeTiming();
      row = 0;
    } else {
      ++row;
    }
  }
  if (s.window.presents != state.iterations()) state.SkipWithError("a step presented nothing");
}
BENCHMARK(LetterboxStep)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
