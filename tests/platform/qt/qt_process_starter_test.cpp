// Waiting for a program: the wait sleeps until an event comes (the program's end is one), a
// wait that is given up ends the program waited for, also one that ignores SIGTERM and would
// never end by itself.
#include <gtest/gtest.h>

#include <QSocketNotifier>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/qt/qt_desktop.h"
#include "tests/support/temp_dir.h"

namespace velna::qt {
namespace {

// A FIFO whose reading end the loop watches: what a program writes to it reaches the loop as
// an event, as a termination signal reaches the editor's loop through its socket.
class WatchedFifo {
 public:
  explicit WatchedFifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
      char bytes[64];
      ssize_t n;
      while ((n = ::read(fd_, bytes, sizeof bytes)) > 0) text_.append(bytes, static_cast<size_t>(n));
      // At the writer's end the FIFO stays readable: one note is all it brings.
      if (n == 0) notifier_->setEnabled(false);
    });
  }
  ~WatchedFifo() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
  }
  bool Open() const { return notifier_ != nullptr; }
  const std::string& Text() const { return text_; }

 private:
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::string text_;
};

TEST(QtProcessStarter, AWaitGivenUpEndsTheProgramWaitedFor) {
  struct Row {
    const char* what;
    const char* script;  // writes its process id to the FIFO named by $1, then never ends
  } const rows[] = {
      {"one that ends on SIGTERM", "trap 'echo asked > \"$1.term\"; exit' TERM; echo $$ > \"$1\"; read x"},
      {"one that ignores SIGTERM", "trap '' TERM; echo $$ > \"$1\"; read x"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir dir;
    const std::filesystem::path pid_file = dir / "pid";
    WatchedFifo pid(pid_file);
    ASSERT_TRUE(pid.Open());
    QtEventPump pump;
    QtProcessStarter starter(&pump);
    // Given up once the program runs: its id has come.
    const auto give_up = [&] { return pid.Text().find('\n') != std::string::npos; };
    std::string error;
    ASSERT_TRUE(starter.RunAndWait("/bin/sh", {"-c", r.script, "sh", pid_file.string()}, dir.Path(), error, give_up))
        << error;
    ASSERT_TRUE(give_up());
    EXPECT_EQ(::kill(static_cast<pid_t>(std::stol(pid.Text())), 0), -1) << "the program is gone";
    EXPECT_EQ(errno, ESRCH);
    // Asked first: a program that ends on SIGTERM gets to end by itself.
    if (std::string(r.what) == "one that ends on SIGTERM") {
      EXPECT_TRUE(std::filesystem::exists(dir / "pid.term"));
    }
  }
}

TEST(QtProcessStarter, AWaitNotGivenUpLastsUntilTheProgramEnds) {
  testsupport::TempDir dir;
  QtEventPump pump;
  QtProcessStarter starter(&pump);
  int asked = 0;
  std::string error;
  ASSERT_TRUE(starter.RunAndWait("/bin/sh", {"-c", "echo done > out"}, dir.Path(), error, [&] {
    ++asked;
    return false;
  }));
  const auto out = dir.Read("out");
  EXPECT_EQ(std::string(out.begin(), out.end()), "done\n");
  std::string none;
  EXPECT_FALSE(starter.RunAndWait(dir / "missing", {}, dir.Path(), none, {}));
  EXPECT_FALSE(none.empty());
}

// The Qt pump, counting its passes.
class CountingPump final : public ui::EventPump {
 public:
  void DoEvents() override {
    ++passes;
    qt_.DoEvents();
  }
  void WaitEvents(int max_wait_ms) override {
    ++passes;
    qt_.WaitEvents(max_wait_ms);
  }
  void WaitForEvents() override {
    ++passes;
    qt_.WaitForEvents();
  }
  std::atomic<int> passes{0};

 private:
  QtEventPump qt_;
};

// Whether the thread `tid` of this process sleeps in a poll with no time limit now, as /proc
// shows its call: such a thread wakes only when one of the things it watches is ready.
bool SleepsWithoutTimeLimit(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  std::string args[3];
  if (!(in >> number >> args[0] >> args[1] >> args[2])) return false;
  const uint64_t limit = std::stoull(args[2], nullptr, 16);
#ifdef SYS_poll
  if (number == SYS_poll) return static_cast<int32_t>(limit) == -1;  // timeout in ms
#endif
  return number == SYS_ppoll && limit == 0;  // no timespec
}

// While the program runs, the waiting thread sleeps until the program ends: its pump passes do
// not grow with the time the program takes. The program waits for a line the test writes only
// once the waiting thread was seen asleep with no time limit; a wait that wakes by itself is
// let go after a few passes, and fails.
TEST(QtProcessStarter, TheWaitSleepsUntilTheProgramEnds) {
  testsupport::TempDir dir;
  const std::filesystem::path fifo = dir / "go";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Held open, so the program's open returns at once and its read waits for the line.
  const int go = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(go, 0);
  CountingPump pump;
  QtProcessStarter starter(&pump);
  constexpr int kWokenByItself = 20;
  const pid_t waiter = ::gettid();
  int passes_asleep = -1;
  std::atomic<bool> returned{false};
  std::thread releaser([&] {
    // Seen twice in a row with no pass between: asleep, not passing through.
    int seen_at = -1;
    while (pump.passes < kWokenByItself && !returned) {
      const int before = pump.passes;
      if (!SleepsWithoutTimeLimit(waiter)) {
        seen_at = -1;
      } else if (seen_at == before) {
        passes_asleep = before;
        break;
      } else {
        seen_at = before;
      }
      std::this_thread::yield();
    }
    [[maybe_unused]] const ssize_t n = ::write(go, "go\n", 3);
  });
  std::string error;
  const bool ran = starter.RunAndWait("/bin/sh", {"-c", "read x < \"$1\"", "sh", fifo.string()}, dir.Path(), error,
                                      [] { return false; });
  returned = true;
  releaser.join();
  ::close(go);
  ASSERT_TRUE(ran) << error;
  ASSERT_GE(passes_asleep, 1) << "not seen asleep in a pass of its pump (" << pump.passes << " passes)";
  EXPECT_LE(pump.passes - passes_asleep, 2) << "woken by the program's end, not by the time it took";
}

// A field of a /proc status text ("SigIgn", say).
std::string Field(const std::string& status, const std::string& name) {
  std::istringstream in(status);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) return line.substr(line.find_first_not_of(" \t", name.size() + 1));
  return {};
}

// The program waited for (the install builder the game disk command runs) starts clean, as
// every other program the kit starts does: none of the editor's descriptors, nothing blocked,
// no signal ignored that the editor's own starter had it ignore (a terminal's nohup, say).
// Caught before: it was handed the descriptors the editor held without close-on-exec, its
// blocked signals and the signals its starter ignored.
TEST(QtProcessStarter, TheProgramWaitedForStartsClean) {
  for (const int ignored : {SIGHUP, SIGUSR2}) {
    SCOPED_TRACE(ignored);
    testsupport::TempDir dir;
    const int held = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);  // no close-on-exec
    ASSERT_GE(held, 3);
    struct sigaction ignore {}, was {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(ignored, &ignore, &was), 0);
    sigset_t blocked, mask_was;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &mask_was), 0);
    QtEventPump pump;
    QtProcessStarter starter(&pump);
    std::string error;
    const std::string fd = std::to_string(held);
    const bool ran = starter.RunAndWait(
        "/bin/sh",
        {"-c", "if [ -e /proc/self/fd/" + fd + " ]; then echo held > said; else echo clean > said; fi; "
               "exec cat /proc/self/status >> said"},
        dir.Path(), error, [] { return false; });
    ::pthread_sigmask(SIG_SETMASK, &mask_was, nullptr);
    ::sigaction(ignored, &was, nullptr);
    ::close(held);
    ASSERT_TRUE(ran) << error;
    const std::vector<uint8_t> bytes = dir.Read("said");
    const std::string said(bytes.begin(), bytes.end());
    EXPECT_EQ(said.substr(0, said.find('\n')), "clean") << "the editor's descriptor handed on";
    EXPECT_EQ(Field(said, "SigBlk"), "0000000000000000") << "a signal blocked";
    const unsigned long long ignoring = std::stoull(Field(said, "SigIgn"), nullptr, 16);
    EXPECT_EQ(ignoring & (1ull << (ignored - 1)), 0u) << "the editor's ignored signal still ignored";
  }
}

}  // namespace
}  // namespace velna::qt
