// A joiner downloading a 20 MB game folder from a master over loopback, both runtimes in
// this process. Target: at least 50 MB/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "bench/session_runtime.h"
#include "platform/sys/clock.h"
#include "runtime/session/master_start.h"

namespace {

using namespace velna;
using namespace velna::runtime;
namespace stdfs = std::filesystem;

constexpr size_t kFiles = 20;
constexpr size_t kFileBytes = 1 << 20;

void BM_DownloadGame(benchmark::State& state) {
  const stdfs::path root = stdfs::temp_directory_path() / "velna-bench-session";
  bench::SessionRuntime master(bench::MakeMasterGame(root, kFiles, kFileBytes), std::make_unique<sys::FakeClock>(1000));
  StartMaster(*master.ctx);
  for (auto _ : state) bench::TimeOneJoin(state, master, root / "joiner", std::make_unique<sys::FakeClock>(1000));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFiles * kFileBytes));
  stdfs::remove_all(root);
}
BENCHMARK(BM_DownloadGame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
