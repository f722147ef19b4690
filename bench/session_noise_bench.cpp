// A runtime joining a master over loopback (a game of 400 maps of 16 KiB, as in the churn
// bench), alone and beside 32 or 64 links from fresh addresses that answer the greeting and
// then send nothing but empty frames, or ";" frames, as fast as the master reads them, coming
// back as soon as they are closed (or, to tell the noise from the churn of new links, a tenth
// of a second later). The master logs as a runtime does, to a file. Target: a join beside them
// takes at most three times as long as alone.
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/session_links.h"
#include "bench/session_runtime.h"
#include "platform/sys/clock.h"
#include "runtime/session/master_start.h"
#include "runtime/session/net_frames.h"

namespace {

using namespace velna;
using namespace velna::runtime;
namespace stdfs = std::filesystem;

constexpr size_t kFiles = 400;
constexpr size_t kFileBytes = 16 << 10;

// Threads, each keeping one noisy link open from its own run of addresses until stopped.
class NoiseLinks {
 public:
  NoiseLinks(uint16_t port, int count, const std::string& frame, int rest_ms) {
    std::string noise;
    while (noise.size() < 4096) noise += frame;
    for (int k = 0; k < count; ++k)
      threads_.emplace_back([this, port, k, noise, rest_ms] { Run(port, k, noise, rest_ms); });
  }
  ~NoiseLinks() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }
  uint64_t Links() const { return links_; }

 private:
  void Run(uint16_t port, int k, const std::string& noise, int rest_ms) {
    const std::string ready = *BuildFrame("%CON_READY_OK", "21");
    const timeval wait{0, 20000};
    for (unsigned n = 0; !stop_; ++n) {
      const int fd = bench::ConnectFrom(
          "127.0." + std::to_string(6 + k / 8) + "." + std::to_string(1 + k % 8 * 30 + n % 30), port);
      if (fd < 0) continue;
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
      // As a stranger behind a line does: its frames wait on its side, not by the megabyte in
      // this machine's buffers, which would cost the machine more than the master.
      const int buffer = 4096;
      ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
      if (bench::ReadFrames(fd, 1) && ::send(fd, ready.data(), ready.size(), MSG_NOSIGNAL) > 0) {
        while (!stop_) {
          const ssize_t sent = ::send(fd, noise.data(), noise.size(), MSG_NOSIGNAL);
          if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
        }
      }
      ::close(fd);
      ++links_;
      std::this_thread::sleep_for(std::chrono::milliseconds(rest_ms));
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> links_{0};
  std::vector<std::thread> threads_;
};

void RunJoins(benchmark::State& state, int noisy, const std::string& frame, int rest_ms = 0) {
  const stdfs::path root = stdfs::temp_directory_path() / "velna-bench-noise";
  bench::SessionRuntime master(bench::MakeMasterGame(root, kFiles, kFileBytes), std::make_unique<sys::SteadyClock>());
  std::ofstream log("/dev/null");
  master.ctx->LogStream = &log;
  StartMaster(*master.ctx);
  uint64_t links = 0;
  {
    NoiseLinks noise(master.ctx->Session.Link->Transport.ListenPort(), noisy, frame, rest_ms);
    for (auto _ : state) bench::TimeOneJoin(state, master, root / "joiner", std::make_unique<sys::SteadyClock>());
    links = noise.Links();
  }
  state.counters["noise_links"] = static_cast<double>(links);
  stdfs::remove_all(root);
}

const std::string kEmpty(1, '\0');
const std::string kSemicolon = std::string(";") + '\0';

void BM_JoinAlone(benchmark::State& state) { RunJoins(state, 0, kEmpty); }
void BM_JoinBeside32EmptyFrameLinks(benchmark::State& state) { RunJoins(state, 32, kEmpty); }
void BM_JoinBeside32SemicolonLinks(benchmark::State& state) { RunJoins(state, 32, kSemicolon); }
void BM_JoinBeside64EmptyFrameLinks(benchmark::State& state) { RunJoins(state, 64, kEmpty); }
void BM_JoinBeside32EmptyFrameLinksBackLater(benchmark::State& state) { RunJoins(state, 32, kEmpty, 100); }
BENCHMARK(BM_JoinAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_JoinBeside32EmptyFrameLinks)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_JoinBeside32SemicolonLinks)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_JoinBeside64EmptyFrameLinks)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_JoinBeside32EmptyFrameLinksBackLater)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
