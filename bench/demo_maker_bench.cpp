// Making the whole demo game into a fresh folder (target: under 2 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tools/demo/demo_game.h"

namespace {

namespace stdfs = std::filesystem;

void BM_MakeDemoGame(benchmark::State& state) {
  const stdfs::path folder = stdfs::temp_directory_path() / ("velna_demo_bench_" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    stdfs::remove_all(folder);  // every run writes every file anew
    state.ResumeTiming();
    const auto made = velna::demo::MakeDemoGame(folder);
    if (!made) state.SkipWithError(made.Errors.front().c_str());
  }
  stdfs::remove_all(folder);
}
BENCHMARK(BM_MakeDemoGame)->Unit(benchmark::kMillisecond);

}  // namespace
