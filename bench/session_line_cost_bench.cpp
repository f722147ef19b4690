// The master's own cost as links on their way in pile up: its real line and placing code on
// links in memory and its fake clock (bench/line_search_run.h), against a crowd of 7 links an
// address that answer their greeting 4.5 s late and come back as soon as they are ended. So the
// line stays full, thousands of links wait to answer, and every newcomer is weighed against the
// line. 30 s of the master's clock, 1,750 to 14,000 links. Reported: the wall time, the links
// made, and the real time of the master's polls for each link made.
// Target: a newcomer's poll time grows with the links only as each poll's pass over them does:
// at 14,000 links at most 5 times what it is at 1,750 (weighed against every link held, 15).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/line_search_attack.h"
#include "bench/line_search_run.h"
#include "tools/demo/demo_game.h"

namespace {

using namespace velna::bench::search;
namespace stdfs = std::filesystem;

constexpr int64_t kRunMs = 30000;

// The demo game, made once in a folder of its own that goes at the end.
struct DemoFolder {
  DemoFolder() {
    char folder[] = "/tmp/velna-line-cost-XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    root = folder;
    game = root / "demo";
    if (!velna::demo::MakeDemoGame(game)) std::abort();
  }
  ~DemoFolder() {
    std::error_code ec;
    stdfs::remove_all(root, ec);
  }
  stdfs::path root, game;
};

const stdfs::path& Game() {
  static const DemoFolder folder;
  return folder.game;
}

void BM_LateGreetingCrowd(benchmark::State& state) {
  const auto links = static_cast<uint32_t>(state.range(0));
  const Attack attack{.addresses = links / 7, .per = 7, .way = {Kind::Quiet, 4500}};
  for (auto _ : state) {
    MemoryMaster master(Game(), MasterPace{});
    Attacker crowd(master.Transport(), attack, kHonestAddress, master.Now());
    const int64_t end = master.Now() + kRunMs;
    const auto start = std::chrono::steady_clock::now();
    while (master.Now() < end) master.Tick([&](int64_t now) { crowd.Step(now); });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    const auto made = static_cast<double>(crowd.Links());
    state.counters["links_made"] = made;
    state.counters["poll_us_a_newcomer"] = master.PollSeconds() * 1e6 / made;
  }
}
BENCHMARK(BM_LateGreetingCrowd)
    ->Arg(1750)->Arg(3500)->Arg(7000)->Arg(14000)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
