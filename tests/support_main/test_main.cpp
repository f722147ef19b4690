// The test programs' main: GoogleTest's, with a watchdog that ends a test running past its
// bound (VELNA_TEST_BOUND seconds, 600 by default) and names it, so that a hung test fails in
// bounded time whatever the load, while a slow machine only makes tests slower.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::chrono::seconds BoundFromEnvironment() {
  const char* text = std::getenv("VELNA_TEST_BOUND");
  if (text != nullptr) {
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && seconds > 0) return std::chrono::seconds(seconds);
  }
  return std::chrono::seconds(600);
}

// Ends what `pid` forked from its main thread, and what those forked, deepest first: a hung
// test's children would hold its output open, and keep ctest waiting, after the program ended.
// Stopped before their own children are read, so none forks meanwhile. No allocation: the
// hung thread may hold the allocator's lock.
void KillForkedBelow(pid_t pid) {
  char path[64], list[4096];
  std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", pid, pid);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  const ssize_t n = ::read(fd, list, sizeof list - 1);
  ::close(fd);
  list[n > 0 ? n : 0] = '\0';
  for (char* at = list; *at != '\0';) {
    char* end = nullptr;
    const long child = std::strtol(at, &end, 10);
    if (end == at) break;
    at = end;
    ::kill(static_cast<pid_t>(child), SIGSTOP);
    KillForkedBelow(static_cast<pid_t>(child));
    ::kill(static_cast<pid_t>(child), SIGKILL);
  }
}

// Armed at each test's start, disarmed at its end; its thread waits on a deadline, never polls.
class Watchdog : public ::testing::EmptyTestEventListener {
 public:
  // Returns once the thread waits: a thread still starting may be in the allocator (its
  // first thread-local blocks), and a test that forks then would leave its child a lock that
  // no thread of the child will ever let go.
  explicit Watchdog(std::chrono::seconds bound) : bound_(bound), thread_([this] { Watch(); }) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_; });
  }
  ~Watchdog() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_one();
    thread_.join();
  }

  void OnTestStart(const ::testing::TestInfo& info) override {
    {
      std::lock_guard lock(mutex_);
      name_ = std::string(info.test_suite_name()) + "." + info.name();
      deadline_ = std::chrono::steady_clock::now() + bound_;
      armed_ = true;
    }
    changed_.notify_one();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    {
      std::lock_guard lock(mutex_);
      armed_ = false;
    }
    changed_.notify_one();
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    waiting_ = true;
    changed_.notify_all();
    while (!stop_) {
      if (!armed_) {
        changed_.wait(lock);
        continue;
      }
      const auto deadline = deadline_;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && armed_ &&
          deadline_ == deadline) {
        std::fprintf(stderr, "\n[  HUNG    ] %s ran past its bound of %lld s\n", name_.c_str(),
                     static_cast<long long>(bound_.count()));
        std::fflush(stderr);
        KillForkedBelow(::getpid());
        std::_Exit(124);
      }
    }
  }

  const std::chrono::seconds bound_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string name_;
  std::chrono::steady_clock::time_point deadline_{};
  bool armed_ = false;
  bool stop_ = false;
  bool waiting_ = false;
  std::thread thread_;
};

void PassOver(int) {}

// Started in the background (a shell's `&` ignores SIGINT and SIGQUIT, nohup SIGHUP), the
// program still passes over those signals, but by a handler of its own: the code under test
// keeps an ignored signal ignored, and its tests raise them to see them handled. Unblocked too.
void HandleIgnoredEndingSignals() {
  sigset_t ending;
  ::sigemptyset(&ending);
  for (const int number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) {
    ::sigaddset(&ending, number);
    struct sigaction now {};
    if (::sigaction(number, nullptr, &now) != 0 || now.sa_handler != SIG_IGN) continue;
    struct sigaction pass {};
    pass.sa_handler = PassOver;
    pass.sa_flags = SA_RESTART;
    ::sigemptyset(&pass.sa_mask);
    ::sigaction(number, &pass, nullptr);
  }
  ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  HandleIgnoredEndingSignals();
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests starts none: no watchdog then.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
  auto* watchdog = new Watchdog(BoundFromEnvironment());
  listeners.Append(watchdog);
  const int result = RUN_ALL_TESTS();
  delete listeners.Release(watchdog);
  return result;
}
