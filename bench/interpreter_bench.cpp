// Script lines the event runner carries out per second, beside the validator's pace on the
// same text, and the cost of a label among many. Targets (optimised build): a straight event
// at 5 million lines a second or more,
// its first run no slower than ValidateScript on its text (also taken in turns with it); the
// cost of a line at 100k lines within 1.5 times that at 1k, in memory new to the process
// too; a second run no slower than the first; the counter loop at 2 million lines a second
// or more.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/headless_runtime.h"
#include "engine/random/seeded_random.h"
#include "gamedata/script/script_validator.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/line_memory.h"
#include "runtime/interpreter/script_lines.h"

// While g_counting is set, allocations are counted, so that a benchmark can tell the most
// memory a run held at once beyond what it started with (blocks freed that were made before
// count as given back).
// The replacements take their memory from malloc, as they must.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
bool g_counting = false;
int64_t g_live = 0;
int64_t g_peak = 0;
}  // namespace

[[gnu::noinline]] void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  if (g_counting) {
    g_live += static_cast<int64_t>(malloc_usable_size(p));
    g_peak = std::max(g_peak, g_live);
  }
  return p;
}
void operator delete(void* p) noexcept {
  if (p && g_counting) g_live -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  if (p && g_counting) g_live -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
// The big blocks of the line caches are aligned to huge pages.
[[gnu::noinline]] void* operator new(size_t size, std::align_val_t align) {
  const auto a = static_cast<size_t>(align);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (!p) throw std::bad_alloc();
  if (g_counting) {
    g_live += static_cast<int64_t>(malloc_usable_size(p));
    g_peak = std::max(g_peak, g_live);
  }
  return p;
}
void operator delete(void* p, std::align_val_t) noexcept {
  if (p && g_counting) g_live -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  if (p && g_counting) g_live -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}

namespace {

using velna::bench::NoLock;
using velna::bench::NoWindow;

using namespace velna;
using namespace velna::runtime;

// A runtime with nothing to show: no window, no sound, no log file.
struct BenchRuntime {
  BenchRuntime() {
    services.Clock = &clock;
    services.Window = &window;
    services.Audio = &audio;
    services.MessageBoxes = &boxes;
    services.InstanceLock = &lock;
    services.Random = &random;
    ctx = std::make_unique<RuntimeContext>(services);
    ctx->LogStream = nullptr;
    ctx->Interpreter.OnLineRead = [this](RuntimeContext&) { ++lines; };
  }
  void Event(std::string name, std::string script) {
    ctx->Map.BackupLocalEvents.push_back({std::move(name), "", std::move(script)});
    ctx->Map.BackupLocalEventCount = static_cast<int32_t>(ctx->Map.BackupLocalEvents.size());
  }

  sys::FakeClock clock;
  NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  NoLock lock;
  SeededRandom random{7};
  RuntimeServices services;
  std::unique_ptr<RuntimeContext> ctx;
  int64_t lines = 0;
};

constexpr int kIterations = 10000;
// Lines read per run: the label, CNTOPS, IF and GOTO in every round but the last, which
// reads the label, CNTOPS and IF and skips over GOTO to the closing ENDIF.
constexpr int64_t kLinesPerRun = 4LL * (kIterations - 1) + 5;

void BM_CounterLoop(benchmark::State& state) {
  BenchRuntime rt;
  rt.Event("loop",
           "; top\r\n"
           "CNTOPS L1, +1\r\n"
           "IF GETCNT(L1) < " + std::to_string(kIterations) + " THEN\r\n"
           "GOTO top\r\n"
           "ENDIF");
  for (auto _ : state) {
    // The loop starts from 0 on every run, so each run does the whole work.
    rt.ctx->ScriptTexts.Keep(rt.ctx->Map.LocalCounters[1], "0", "a local counter");
    rt.lines = 0;
    benchmark::DoNotOptimize(RunEvent(*rt.ctx, "loop", {}));
    if (rt.lines != kLinesPerRun || rt.ctx->Map.LocalCounters[1] != std::to_string(kIterations)) {
      state.SkipWithError(("the loop did not run its course: " + std::to_string(rt.lines) +
                           " lines, L1 " + rt.ctx->Map.LocalCounters[1].Text()).c_str());
      break;
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kLinesPerRun), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CounterLoop)->Unit(benchmark::kMillisecond);

// A straight event of `lines` lines: counters, substitutions, IF / ELSEIF / ELSE blocks,
// RND and PUTCNT, no loop. Each block adds 1, 2 or 3 to L3 by the branch it takes.
std::string StraightEvent(int64_t lines) {
  static const char* kBlock[] = {
      "' 상점 주인의 셈",
      "SETCNT L1, 7",
      "CNTOPS L1, +3",
      "SETCNT L2, %L1",
      "IF GETCNT(L1) = 10 THEN",
      "  CNTOPS L3, +1",
      "ELSEIF GETCNT(L1) = 4 THEN",
      "  CNTOPS L3, +2",
      "ELSE",
      "  CNTOPS L3, +3",
      "ENDIF",
      "RND L4, 6",
      "PUTCNT GETCNT(L2) = L5",
      "SETCNT P10, %L2-%L5",
  };
  std::string s;
  for (int64_t i = 0; i < lines; ++i) {
    if (i) s += "\r\n";
    s += kBlock[i % std::size(kBlock)];
  }
  return s;
}

void RunStraight(benchmark::State& state, BenchRuntime& rt) {
  rt.ctx->ScriptTexts.Keep(rt.ctx->Map.LocalCounters[3], "0", "a local counter");
  rt.lines = 0;
  benchmark::DoNotOptimize(RunEvent(*rt.ctx, "straight", {}));
  if (rt.lines != state.range(0) || !rt.boxes.Shown().empty()) {
    state.SkipWithError(("the event did not run straight through: " + std::to_string(rt.lines) +
                         " lines").c_str());
  }
}

void LinesPerSecond(benchmark::State& state) {
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                 benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ns/line"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

// Its first run: the lines are read and parsed as they are reached, into the memory the
// cache before it gave back (as when a map's events replace the last map's).
void BM_StraightEventFirstRun(benchmark::State& state) {
  BenchRuntime rt;
  rt.Event("straight", StraightEvent(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    rt.ctx->Interpreter.EventLines.clear();
    state.ResumeTiming();
    RunStraight(state, rt);
  }
  LinesPerSecond(state);
}
BENCHMARK(BM_StraightEventFirstRun)->Arg(1008)->Arg(100002)->Unit(benchmark::kMicrosecond);

// The same with no memory given back: every page of the cache is new to the process, the
// cost of the first event run after start-up.
void BM_StraightEventFirstRunFreshMemory(benchmark::State& state) {
  BenchRuntime rt;
  rt.Event("straight", StraightEvent(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    rt.ctx->Interpreter.EventLines.clear();
    rt.ctx->Interpreter.SpareLineMemory = std::make_shared<LineMemory>();
    state.ResumeTiming();
    RunStraight(state, rt);
  }
  LinesPerSecond(state);
}
BENCHMARK(BM_StraightEventFirstRunFreshMemory)->Arg(1008)->Arg(100002)->Unit(benchmark::kMicrosecond);

// The same event run again and again, as a timer or a contact runs it.
void BM_StraightEvent(benchmark::State& state) {
  BenchRuntime rt;
  rt.Event("straight", StraightEvent(state.range(0)));
  for (auto _ : state) RunStraight(state, rt);
  LinesPerSecond(state);
}
BENCHMARK(BM_StraightEvent)->Arg(1008)->Arg(100002)->Unit(benchmark::kMicrosecond);

// The baseline: the validator checks the same text.
void BM_ValidateStraightEvent(benchmark::State& state) {
  const std::string script = StraightEvent(state.range(0));
  std::vector<int32_t> depths;
  int32_t start = 0, end = 0;
  if (script::ValidateScript(script, depths, start, end) != script::kScriptOk ||
      static_cast<int64_t>(depths.size()) != state.range(0)) {
    state.SkipWithError("the straight event does not validate");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(script::ValidateScript(script, depths, start, end));
  LinesPerSecond(state);
}
BENCHMARK(BM_ValidateStraightEvent)->Arg(1008)->Arg(100002)->Unit(benchmark::kMicrosecond);

// A first run beside a check of the same text, taken in turns within each iteration, so that
// a machine shared with others slows both alike: the ratio of their thread CPU times (at
// most 1 is the target). Reported beside the first run's own time.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_StraightEventFirstRunPerCheck(benchmark::State& state) {
  BenchRuntime rt;
  const std::string script = StraightEvent(state.range(0));
  rt.Event("straight", script);
  std::vector<int32_t> depths;
  int32_t start = 0, end = 0;
  double run = 0, check = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt.ctx->Interpreter.EventLines.clear();
    state.ResumeTiming();
    const double t0 = ThreadCpuSeconds();
    RunStraight(state, rt);
    const double t1 = ThreadCpuSeconds();
    benchmark::DoNotOptimize(script::ValidateScript(script, depths, start, end));
    run += t1 - t0;
    check += ThreadCpuSeconds() - t1;
  }
  state.counters["run/check"] = check > 0 ? run / check : 0;
}
BENCHMARK(BM_StraightEventFirstRunPerCheck)->Arg(1008)->Arg(100002)->Unit(benchmark::kMicrosecond);

// An event that registers `n` labels of new names in a loop, one a pass: each label line
// looks its name up among those registered before. Reported: the cost of a pass (label,
// CNTOPS, IF, GOTO); target: the same at 1,000 and 30,000 labels (a lookup that compared
// each name with every earlier one grew with their number).
void BM_ManyLabels(benchmark::State& state) {
  BenchRuntime rt;
  const int64_t n = state.range(0);
  rt.Event("labels", "; top\r\n; n%L1\r\nCNTOPS L1, +1\r\nIF GETCNT(L1) < " + std::to_string(n) +
                         " THEN\r\nGOTO top\r\nENDIF");
  for (auto _ : state) {
    rt.ctx->ScriptTexts.Keep(rt.ctx->Map.LocalCounters[1], "0", "a local counter");
    rt.lines = 0;
    benchmark::DoNotOptimize(RunEvent(*rt.ctx, "labels", {}));
    if (rt.ctx->Map.LocalCounters[1] != std::to_string(n)) {
      state.SkipWithError("the labels were not all registered");
      break;
    }
  }
  state.counters["ns/pass"] = benchmark::Counter(static_cast<double>(n),
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert,
                                                 benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ManyLabels)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

// A 61 KB event whose lines end in a lone CR, run once: each line holds every line before it.
// Kind 0: comments; kind 1: a command whose one argument grows with every line. Reported:
// the most memory the run held at once beyond what was held before, and what the event
// keeps for its next run.
void BM_LoneCrEventMemory(benchmark::State& state) {
  std::string script = state.range(0) == 0 ? "" : "SETCNT P12, 마을 입구\r";
  const std::string line = state.range(0) == 0 ? "' 상점 주인의 셈 %L1\r" : "CNTOPS L1 +1\r";
  while (script.size() < 61 * 1024) script += line;
  int64_t lines = 0;
  for (char c : script) lines += c == '\r';
  int64_t peak = 0, kept = 0;
  for (auto _ : state) {
    BenchRuntime rt;
    rt.Event("lone", script);
    g_live = g_peak = 0;
    g_counting = true;
    benchmark::DoNotOptimize(RunEvent(*rt.ctx, "lone", {}));
    g_counting = false;
    peak = g_peak;
    kept = g_live;
    if (rt.lines != lines) state.SkipWithError("the event did not run through");
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["kept_MB"] = static_cast<double>(kept) / (1 << 20);
}
BENCHMARK(BM_LoneCrEventMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
