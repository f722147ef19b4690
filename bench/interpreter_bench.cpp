// Script lines the event runner carries out per second: a loop of a label, CNTOPS, IF and
// GOTO, 10,000 times round. Target: at least 2 million lines a second (optimised build).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/headless_runtime.h"
#include "platform/audio/silent_audio.h"
#include "platform/input/key_state.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/ui/message_box.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"

namespace {

using velna::bench::NoLock;
using velna::bench::NoWindow;

using namespace velna;
using namespace velna::runtime;

constexpr int kIterations = 10000;
// Lines read per run: the label, CNTOPS, IF and GOTO in every round but the last, which
// reads the label, CNTOPS and IF and skips over GOTO to the closing ENDIF.
constexpr int64_t kLinesPerRun = 4LL * (kIterations - 1) + 5;

void BM_CounterLoop(benchmark::State& state) {
  sys::FakeClock clock;
  NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  NoLock lock;
  RuntimeServices services;
  services.Clock = &clock;
  services.Window = &window;
  services.Audio = &audio;
  services.MessageBoxes = &boxes;
  services.InstanceLock = &lock;
  auto ctx = std::make_unique<RuntimeContext>(services);
  ctx->LogStream = nullptr;
  ctx->Map.BackupLocalEvents = {{"loop", "",
                                 "; top\r\n"
                                 "CNTOPS L1, +1\r\n"
                                 "IF GETCNT(L1) < " + std::to_string(kIterations) + " THEN\r\n"
                                 "GOTO top\r\n"
                                 "ENDIF"}};
  ctx->Map.BackupLocalEventCount = 1;
  int64_t lines = 0;
  ctx->Interpreter.OnLineRead = [&lines](RuntimeContext&) { ++lines; };
  for (auto _ : state) {
    // The loop starts from 0 on every run, so each run does the whole work.
    ctx->Map.LocalCounters[1] = "0";
    lines = 0;
    benchmark::DoNotOptimize(RunEvent(*ctx, "loop", {}));
    if (lines != kLinesPerRun || ctx->Map.LocalCounters[1] != std::to_string(kIterations)) {
      state.SkipWithError(("the loop did not run its course: " + std::to_string(lines) + " lines, L1 " + ctx->Map.LocalCounters[1]).c_str());
      break;
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kLinesPerRun), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CounterLoop)->Unit(benchmark::kMillisecond);

}  // namespace
