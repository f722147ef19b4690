// An honest joiner downloading a game of 400 files from a master over loopback, alone and while
// other threads churn the master's listener: 125,000 connections a minute that are reset at
// once, and as many links that answer the greeting, read one header and close. Target: a
// join under churn takes at most twice as long as alone.
// Then an honest joiner reading the whole game at a steady 100 or 200 KiB/s, alone and beside
// eight links from fresh addresses that take the information file, cancel every other file
// and stall at their end, or that read twice as fast, join and come back. Target: at most
// three times as long as alone.
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bench/session_links.h"
#include "bench/session_runtime.h"
#include "platform/sys/clock.h"
#include "platform/net/frame_reader.h"
#include "runtime/session/current_users_file.h"
#include "runtime/session/master_start.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"

namespace {

using namespace velna;
using namespace velna::runtime;
namespace stdfs = std::filesystem;
using bench::ConnectFrom;
using bench::ReadFrames;

constexpr size_t kFiles = 400;
constexpr size_t kFileBytes = 16 << 10;
constexpr int kLinksPerMinute = 125000;
constexpr int kHeaderReaders = 4;

void Reset(int fd) {
  const linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(fd);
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

// The steady-rate game: 64 maps of 16 KiB.
constexpr size_t kSteadyFiles = 64;
constexpr size_t kSteadyFileBytes = 16 << 10;
constexpr int kSteadyLinks = 8;

void Say(int fd, const std::string& word, const std::string& parameter) {
  const std::string frame = *BuildFrame(word, parameter);
  ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
}

bool IsHeader(const std::string& command) {
  return command.size() > 15 && command.front() == '%' && command.find('\\') != std::string::npos;
}

enum class Way { Honest, Cheap };

// One join read at `rate` bytes a second from `from` (0: as fast as it comes). Honest: it
// answers everything and returns true at "JOINOK"; Cheap: it takes the information file,
// cancels every other file and stalls at its end until the master closes it. False when
// the link was refused or closed, or `stop` was set.
bool ReadJoin(uint16_t port, const std::string& from, size_t rate, Way way, const std::atomic<bool>& stop) {
  const int fd = ConnectFrom(from, port);
  if (fd < 0) return false;
  const timeval wait{0, 20000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  net::FrameReader reader;
  const auto start = std::chrono::steady_clock::now();
  uint64_t got = 0;
  int headers = 0;
  bool joined = false;
  std::vector<uint8_t> in(64 << 10);
  while (!stop && !joined) {
    size_t may = in.size();
    if (rate > 0) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const uint64_t allowed = static_cast<uint64_t>(seconds * static_cast<double>(rate));
      may = static_cast<size_t>(std::min<uint64_t>(in.size(), allowed > got ? allowed - got : 0));
      if (may == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
    }
    const ssize_t n = ::recv(fd, in.data(), may, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
    if (n < 0) continue;
    got += static_cast<uint64_t>(n);
    reader.Append(std::span(in.data(), static_cast<size_t>(n)));
    for (auto item = reader.Next(); item.kind != net::FrameReader::Kind::None; item = reader.Next()) {
      if (item.kind == net::FrameReader::Kind::Raw) {
        if (!reader.InRawMode()) Say(fd, "%RECEIVEOK", "9");
        continue;
      }
      const auto f = ParseFrame(std::string_view(reinterpret_cast<const char*>(item.Data.data()), item.Data.size()));
      if (!f) continue;
      if (f->Command == "%CON_WITH_HOST") Say(fd, "%CON_READY_OK", "21");
      if (f->Command == "%Proc1") Say(fd, "%PROC_2", "1");
      if (f->Command == "JOINOK") joined = true;
      if (!IsHeader(f->Command)) continue;
      ++headers;
      if (way == Way::Cheap && f->Command.ends_with(std::string(kCurrentUsersFile))) continue;
      if (way == Way::Cheap && headers > 1) {
        Say(fd, "%SENDCANCEL", "29");
        continue;
      }
      const uint64_t size = std::stoull(f->Parameter);
      Say(fd, "%RECEIVEOK", "9");
      if (size > 0) reader.ExpectRaw(size);
    }
  }
  ::close(fd);
  return joined;
}

// Eight threads, each joining again and again from fresh addresses in its own way.
class Links {
 public:
  // `count` links; with `spread`, link k reads at (1 + k % 4) times `rate`.
  Links(uint16_t port, Way way, size_t rate, int count = kSteadyLinks, bool spread = false) {
    for (int k = 0; k < count; ++k)
      threads_.emplace_back([this, port, way, rate, k, spread] {
        const size_t own = spread ? rate * (1 + k % 4) : rate;
        for (unsigned n = 0; !stop_; ++n) {
          ReadJoin(port, std::string(k < 8 ? "127.0.3." : "127.0.5.") + std::to_string(1 + k % 8 * 30 + n % 30), own, way,
                   stop_);
          ++joins_;
        }
      });
  }
  ~Links() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }
  uint64_t Joins() const { return joins_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> joins_{0};
  std::vector<std::thread> threads_;
};

enum class Beside { Nothing, CheapLinks, FasterReaders, SlowReaders };

// Honest joins at `rate` bytes a second, each timed from its first try to "JOINOK" (a refused
// try is made again), while the master is polled every millisecond as a runtime's pumps do.
void RunSteadyJoins(benchmark::State& state, size_t rate, Beside beside) {
  const stdfs::path root = stdfs::temp_directory_path() / "velna-bench-steady";
  bench::SessionRuntime master(bench::MakeMasterGame(root, kSteadyFiles, kSteadyFileBytes),
                               std::make_unique<sys::SteadyClock>());
  StartMaster(*master.ctx);
  const uint16_t port = master.ctx->Session.Link->Transport.ListenPort();
  std::unique_ptr<Links> links;
  if (beside == Beside::CheapLinks) links = std::make_unique<Links>(port, Way::Cheap, 0);
  if (beside == Beside::FasterReaders) links = std::make_unique<Links>(port, Way::Honest, 2 * rate);
  // Sixteen links reading 1 to 4 KiB a second, coming back whenever they are closed.
  if (beside == Beside::SlowReaders) links = std::make_unique<Links>(port, Way::Honest, 1 << 10, 16, true);
  std::atomic<bool> stop{false};
  for (auto _ : state) {
    std::atomic<bool> done{false};
    const auto start = std::chrono::steady_clock::now();
    std::thread honest([&] {
      for (unsigned n = 0; !done && !stop; ++n) done = ReadJoin(port, "127.0.4." + std::to_string(1 + n % 200), rate, Way::Honest, stop);
    });
    while (!done) {
      PollSession(*master.ctx);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    honest.join();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The honest player leaves; the master sees it go before the next join.
    for (int i = 0; i < 2000; ++i) {
      PollSession(*master.ctx);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  state.counters["other_joins"] = links ? static_cast<double>(links->Joins()) : 0;
  links.reset();
  stdfs::remove_all(root);
}

void BM_SteadyJoinAlone200(benchmark::State& state) { RunSteadyJoins(state, 200 << 10, Beside::Nothing); }
void BM_SteadyJoinBesideCheapLinks200(benchmark::State& state) { RunSteadyJoins(state, 200 << 10, Beside::CheapLinks); }
void BM_SteadyJoinAlone100(benchmark::State& state) { RunSteadyJoins(state, 100 << 10, Beside::Nothing); }
void BM_SteadyJoinBesideFasterReaders100(benchmark::State& state) {
  RunSteadyJoins(state, 100 << 10, Beside::FasterReaders);
}
void BM_SteadyJoinBesideSlowReaders200(benchmark::State& state) { RunSteadyJoins(state, 200 << 10, Beside::SlowReaders); }
void BM_SteadyJoinBesideSlowReaders100(benchmark::State& state) { RunSteadyJoins(state, 100 << 10, Beside::SlowReaders); }
BENCHMARK(BM_SteadyJoinAlone200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SteadyJoinBesideCheapLinks200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SteadyJoinAlone100)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SteadyJoinBesideFasterReaders100)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SteadyJoinBesideSlowReaders200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SteadyJoinBesideSlowReaders100)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_JoinAlone(benchmark::State& state) { RunJoins(state, false, false); }
void BM_JoinUnderResets(benchmark::State& state) { RunJoins(state, true, false); }
void BM_JoinUnderHeaderReaders(benchmark::State& state) { RunJoins(state, false, true); }
void BM_JoinUnderBoth(benchmark::State& state) { RunJoins(state, true, true); }
BENCHMARK(BM_JoinAlone)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_JoinUnderResets)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_JoinUnderHeaderReaders)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_JoinUnderBoth)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
