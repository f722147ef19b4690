// The runtime at rest, on the demo game under a fake clock (nothing sleeps in real time):
// standing in the town while its people go about, and the elder's first words standing in
// their box. Each run plays 667 frames after the scene settled (30 s of game time where every
// frame is due; a wait that rests lets more time go by between frames);
// "core_%" is the CPU the runtime's loop spent per second of game time, in percent of one
// core, "wakes_per_s" the times it woke per second of game time. Beside it, a bare SDL
// window (dummy driver) that is woken once a frame and finds no event. Targets: standing
// <= 1 %, a still conversation <= 0.3 % of a core (optimised build). The real process, with
// its audio thread, under an X server: bench/idle_cpu.sh.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "bench/cpu_rounds.h"
#include "bench/headless_runtime.h"
#include "engine/characters/cls_characters.h"
#include "engine/random/seeded_random.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/startup/runtime_main.h"
#include "tools/demo/demo_game.h"

namespace {

using namespace velna;
using namespace velna::runtime;

constexpr int kSettleFrames = 60;
constexpr int kMeasuredFrames = 667;  // 30 s of game time
constexpr double kGameSeconds = kMeasuredFrames * 0.045;

// The demo game, made once into a folder of its own per option set.
struct DemoFolder {
  explicit DemoFolder(bool introduction) {
    path = std::filesystem::temp_directory_path() /
           ("velna_idle_bench_" + std::to_string(getpid()) + (introduction ? "_intro" : "_town"));
    demo::DemoGameOptions options;
    options.Introduction = introduction;
    ok = static_cast<bool>(demo::MakeDemoGame(path, options));
  }
  ~DemoFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
  bool ok = false;
};

struct Measured {
  double cpu_seconds = 0;
  int64_t composed = 0;
  int64_t presents = 0;
  int64_t wakes = 0;
  double game_seconds = 0;  // by the fake clock: a wait that rests draws fewer frames a second
  bool reached = false;  // the scene was there and the frames were played
};

// Plays the demo until `ready` says the scene stands, then kMeasuredFrames more frames.
template <class Ready>
Measured PlayStill(const DemoFolder& folder, Ready ready) {
  sys::FakeClock clock{1000};
  // No event ever comes, and a wait moves the clock on by its length, as a real wait would
  // sleep it.
  bench::NoWindow window;
  window.on_pump = [&clock](int max_wait_ms) { clock.Advance(max_wait_ms); };
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes{"Kestrovane Games Velna Runtime"};
  bench::NoLock lock;
  SeededRandom random(1);  // the town's people walk alike in every run
  RuntimeServices services;
  services.Clock = &clock;
  services.Window = &window;
  services.Audio = &audio;
  services.MessageBoxes = &boxes;
  services.InstanceLock = &lock;
  services.Random = &random;
  auto ctx = std::make_unique<RuntimeContext>(services);
  ctx->LogStream = nullptr;
  Measured m;
  int frames = 0, settled_at = -1;
  double cpu_start = 0;
  int64_t composed = 0, presents = 0, wakes = 0, start_ms = 0;
  ctx->Calls.RenderFrame = [&, render = ctx->Calls.RenderFrame](RuntimeContext& c, bool skip) {
    render(c, skip);
    ++frames;
    if (settled_at < 0) {
      if (frames >= kSettleFrames && ready(c)) {
        settled_at = frames;
        composed = c.Render.FramesComposed;
        presents = window.presents;
        wakes = window.pumps + window.waits;
        start_ms = clock.Peek();
        cpu_start = bench::CpuSeconds();
      } else if (frames > 20 * kSettleFrames) {
        c.Run.QuitRequested = true;
      }
      return;
    }
    if (frames - settled_at < kMeasuredFrames) return;
    m.cpu_seconds = bench::CpuSeconds() - cpu_start;
    m.composed = c.Render.FramesComposed - composed;
    m.presents = window.presents - presents;
    m.wakes = window.pumps + window.waits - wakes;
    m.game_seconds = static_cast<double>(clock.Peek() - start_ms) / 1000;
    m.reached = true;
    c.Run.QuitRequested = true;
  };
  try {
    RuntimeMain(*ctx, "/W", folder.path);
  } catch (...) {
    // The runtime ends with sys::ProgramEnd once its loop quits.
  }
  return m;
}

void Report(benchmark::State& state, const Measured& m) {
  if (!m.reached) {
    state.SkipWithError("the scene never stood still");
    return;
  }
  state.SetIterationTime(m.cpu_seconds);
  state.counters["core_%"] = m.cpu_seconds / m.game_seconds * 100;
  state.counters["composed"] = static_cast<double>(m.composed);
  state.counters["presents"] = static_cast<double>(m.presents);
  state.counters["wakes_per_s"] = static_cast<double>(m.wakes) / m.game_seconds;
}

// Standing in the town: the player stands; the town's people walk their ways.
void BM_StandingInTheTown(benchmark::State& state) {
  DemoFolder folder(false);
  if (!folder.ok) return state.SkipWithError("the demo game was not made");
  for (auto _ : state) Report(state, PlayStill(folder, [](RuntimeContext& c) { return c.Map.CurrentMapName == "town.map"; }));
}
BENCHMARK(BM_StandingInTheTown)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The elder's first words, typed out and standing in their box until a key.
void BM_StillConversation(benchmark::State& state) {
  DemoFolder folder(true);
  if (!folder.ok) return state.SkipWithError("the demo game was not made");
  for (auto _ : state)
    Report(state, PlayStill(folder, [](RuntimeContext& c) {
             const WidgetState& w = c.Widgets;
             return c.Ui.ConvMsgShown && w.RevealPosition > static_cast<int32_t>(w.RevealText.Chars());
           }));
}
BENCHMARK(BM_StillConversation)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A bare SDL window that waits for events and is woken once a frame, with none to find.
void BM_BareSdlWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!w) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return state.SkipWithError(SDL_GetError());
  }
  for (auto _ : state) {
    const double start = bench::CpuSeconds();
    SDL_Event e;
    for (int frame = 0; frame < kMeasuredFrames; ++frame)
      while (SDL_WaitEventTimeout(&e, 0) == 1) benchmark::DoNotOptimize(e.type);
    const double cpu = bench::CpuSeconds() - start;
    state.SetIterationTime(cpu);
    state.counters["core_%"] = cpu / kGameSeconds * 100;
  }
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BareSdlWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
