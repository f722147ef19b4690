// An honest joiner downloading a game of 400 files from a master over loopback, alone and while
// other threads churn the master's listener: 125,000 connections a minute that are reset at
// once, and as many links that answer the greeting, read one header and close. Target: a
// join under churn takes at most twice as long as alone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
constexpr int kLinksPerMinute = 125000;
constexpr int kHeaderReaders = 4;

int ConnectFrom(const std::string& from, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  const timeval wait{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

void Reset(int fd) {
  const linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(fd);
}

// Reads until `count` frames ended (zero bytes) or the link ends.
bool ReadFrames(int fd, int count) {
  char c[256];
  while (count > 0) {
    const ssize_t n = ::recv(fd, c, sizeof c, 0);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) count -= c[i] == '\0';
  }
  return true;
}

// Threads that churn the listener until stopped, each from its own run of addresses.
class Churn {
 public:
  Churn(uint16_t port, bool resets, bool headers) {
    if (resets) threads_.emplace_back([this, port] { Resets(port); });
    for (int k = 0; headers && k < kHeaderReaders; ++k) threads_.emplace_back([this, port, k] { Headers(port, k); });
  }
  ~Churn() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }
  uint64_t Links() const { return links_; }

 private:
  void Resets(uint16_t port) {
    const auto step = std::chrono::microseconds(60'000'000 / kLinksPerMinute);
    auto next = std::chrono::steady_clock::now();
    for (unsigned n = 0; !stop_; ++n) {
      const int fd = ConnectFrom("127.0.1." + std::to_string(1 + n % 250), port);
      if (fd >= 0) Reset(fd);
      ++links_;
      next += step;
      std::this_thread::sleep_until(next);
    }
  }
  // Each reader takes its share of kLinksPerMinute.
  void Headers(uint16_t port, int k) {
    const std::string ready = *BuildFrame("%CON_READY_OK", "21");
    const auto step = std::chrono::microseconds(60'000'000LL * kHeaderReaders / kLinksPerMinute);
    auto next = std::chrono::steady_clock::now();
    for (unsigned n = 0; !stop_; ++n) {
      next += step;
      std::this_thread::sleep_until(next);
      const int fd = ConnectFrom("127.0.2." + std::to_string(1 + k * 60 + n % 60), port);
      if (fd < 0) continue;
      if (ReadFrames(fd, 1)) {
        ::send(fd, ready.data(), ready.size(), MSG_NOSIGNAL);
        ReadFrames(fd, 1);
      }
      ::close(fd);
      ++links_;
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> links_{0};
  std::vector<std::thread> threads_;
};

void RunJoins(benchmark::State& state, bool resets, bool headers) {
  const stdfs::path root = stdfs::temp_directory_path() / "velna-bench-churn";
  bench::SessionRuntime master(bench::MakeMasterGame(root, kFiles, kFileBytes), std::make_unique<sys::SteadyClock>());
  StartMaster(*master.ctx);
  uint64_t links = 0;
  {
    Churn churn(master.ctx->Session.Link->Transport.ListenPort(), resets, headers);
    for (auto _ : state) bench::TimeOneJoin(state, master, root / "joiner", std::make_unique<sys::SteadyClock>());
    links = churn.Links();
  }
  state.counters["churn_links"] = static_cast<double>(links);
  stdfs::remove_all(root);
}

void BM_JoinAlone(benchmark::State& state) { RunJoins(state, false, false); }
void BM_JoinUnderResets(benchmark::State& state) { RunJoins(state, true, false); }
void BM_JoinUnderHeaderReaders(benchmark::State& state) { RunJoins(state, false, true); }
void BM_JoinUnderBoth(benchmark::State& state) { RunJoins(state, true, true); }
BENCHMARK(BM_JoinAlone)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_JoinUnderResets)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_JoinUnderHeaderReaders)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_JoinUnderBoth)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
