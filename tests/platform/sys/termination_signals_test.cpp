// The end signals noted for the program's waits, and ending a process at once where it
// waits on something that cannot look.
#include "platform/sys/termination_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/support/signal_defaults.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

bool SameHandler(int signal, const struct sigaction& before) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler == before.sa_handler;
}

// Runs `body` in a child process; its exit code (-1 when it did not exit).
template <class Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    testsupport::DefaultSignalDispositions();
    body();
    _exit(100);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminationSignals, EachSignalIsNotedAndTheOldHandlersComeBack) {
  struct sigaction before[std::size(TerminationSignals::kHandledSignals)] {};
  for (size_t i = 0; i < std::size(before); ++i) sigaction(TerminationSignals::kHandledSignals[i], nullptr, &before[i]);
  // A hang-up (a closed terminal, a log-out) and Ctrl-\ end the program as a termination does.
  for (int signal : TerminationSignals::kEndSignals) {
    SCOPED_TRACE(signal);
    TerminationSignals watch;
    ASSERT_TRUE(watch.Installed());
    TerminationSignals second;
    EXPECT_FALSE(second.Installed()) << "one at a time";
    EXPECT_FALSE(second.Requested());
    EXPECT_FALSE(watch.Requested()) << "a new watch starts unasked";
    EXPECT_FALSE(TerminationSignals::Arrived());
    EXPECT_EQ(TerminationSignals::Received(), 0);
    std::raise(signal);
    EXPECT_TRUE(watch.Requested());
    EXPECT_TRUE(TerminationSignals::Arrived()) << "seen where no object reaches";
    // The first that came is the one the program ends by (a log-out sends SIGTERM and SIGHUP
    // back to back).
    std::raise(signal == SIGTERM ? SIGHUP : SIGTERM);
    EXPECT_EQ(TerminationSignals::Received(), signal);
  }
  EXPECT_EQ(TerminationSignals::Received(), 0) << "none installed";
  EXPECT_FALSE(TerminationSignals::Arrived()) << "none installed";
  for (size_t i = 0; i < std::size(before); ++i)
    EXPECT_TRUE(SameHandler(TerminationSignals::kHandledSignals[i], before[i])) << TerminationSignals::kHandledSignals[i];
}

// A program started under nohup was told to outlive its terminal, one started as a shell's
// background job (`velnamk &` from a script) to let its terminal's Ctrl-C and Ctrl-\ pass: the
// signal ignored at the start stays ignored, whether the handlers went in at the load or with
// the watch, and the other signals still end it.
TEST(TerminationSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT}) {
    for (const bool at_load : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (at_load ? ", handlers put in at the load" : ""));
      struct sigaction saved {};
      ASSERT_EQ(sigaction(signal, &ignore, &saved), 0);
      {
        if (at_load) TerminationSignals::InstallAtLoad();
        TerminationSignals watch;
        ASSERT_TRUE(watch.Installed());
        std::raise(signal);
        EXPECT_FALSE(watch.Requested());
        std::raise(SIGTERM);
        EXPECT_TRUE(watch.Requested());
        EXPECT_EQ(TerminationSignals::Received(), SIGTERM);
      }
      struct sigaction now {};
      sigaction(signal, &saved, &now);
      EXPECT_EQ(now.sa_handler, SIG_IGN) << "ignored again once the watch went";
    }
  }
}

// A write to a pipe whose reader went (`velnamk 2>&1 | tee log`, the terminal closed) fails
// instead of ending the program amid its end steps.
TEST(TerminationSignals, AWriteToAPipeWithoutAReaderFailsInsteadOfKilling) {
  const int code = InChild([] {
    int p[2];
    if (pipe(p) != 0) _exit(4);
    close(p[0]);
    TerminationSignals watch;
    const bool failed = write(p[1], "x", 1) == -1 && errno == EPIPE;
    _exit(failed && !watch.Requested() ? 0 : 3);
  });
  EXPECT_EQ(code, 0) << (code == -1 ? "killed by SIGPIPE" : "");
}

// Handlers put in as the program loads note a signal that comes before main has anything to
// look with; the first watch main makes takes them over with that signal and wakes its loop.
TEST(TerminationSignals, TheFirstWatchTakesOverTheHandlersOfTheLoadWithTheirSignal) {
  struct sigaction term_before {};
  sigaction(SIGTERM, nullptr, &term_before);
  TerminationSignals::InstallAtLoad();
  std::raise(SIGINT);  // noted: the test lives on
  int wake[2];
  ASSERT_EQ(pipe2(wake, O_NONBLOCK | O_CLOEXEC), 0);
  {
    TerminationSignals watch(wake[1]);
    ASSERT_TRUE(watch.Installed());
    EXPECT_TRUE(watch.Requested()) << "the signal of the load is kept";
    EXPECT_EQ(TerminationSignals::Received(), SIGINT) << "and which it was";
    char byte = 0;
    EXPECT_EQ(read(wake[0], &byte, 1), 1) << "the loop is woken for it";
    TerminationSignals second;
    EXPECT_FALSE(second.Installed()) << "one at a time";
  }
  EXPECT_TRUE(SameHandler(SIGTERM, term_before)) << "the handlers found at load come back";
  TerminationSignals later;
  EXPECT_TRUE(later.Installed());
  EXPECT_FALSE(later.Requested());
  close(wake[0]);
  close(wake[1]);
}

TEST(TerminationSignals, WhereTheProgramCannotLookASignalEndsItAtOnce) {
  // Inside the scope: the signal ends the process with the scope's code.
  EXPECT_EQ(InChild([] {
              TerminationSignals watch;
              TerminationSignals::EndAtOnce at_once(&watch, 7);
              std::raise(SIGTERM);
            }),
            7);
  // A signal that came before the scope ends the process as the scope begins.
  EXPECT_EQ(InChild([] {
              TerminationSignals watch;
              std::raise(SIGINT);
              TerminationSignals::EndAtOnce at_once(&watch, 9);
            }),
            9);
  // After the scope the signal waits for the program to look.
  EXPECT_EQ(InChild([] {
              TerminationSignals watch;
              { TerminationSignals::EndAtOnce at_once(&watch, 7); }
              std::raise(SIGTERM);
              _exit(watch.Requested() ? 3 : 4);
            }),
            3);
  // Without a watch a scope changes nothing.
  EXPECT_EQ(InChild([] { TerminationSignals::EndAtOnce at_once(nullptr, 7); }), 100);
}

// A loop that sleeps on a descriptor (the editor's toolkit loop) is woken by the signal.
TEST(TerminationSignals, TheHandlerWakesALoopThroughItsDescriptor) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
  {
    TerminationSignals watch(fds[1]);
    ASSERT_TRUE(watch.Installed());
    char byte = 0;
    EXPECT_EQ(read(fds[0], &byte, 1), -1) << "nothing before a signal";
    std::raise(SIGINT);
    EXPECT_EQ(read(fds[0], &byte, 1), 1);
    EXPECT_TRUE(watch.Requested());
  }
  {
    TerminationSignals next;  // no descriptor: nothing is written to the old one
    std::raise(SIGTERM);
    char byte = 0;
    EXPECT_EQ(read(fds[0], &byte, 1), -1);
  }
  close(fds[0]);
  close(fds[1]);
}

// A call that waits for ever (the open of a FIFO nobody writes to) gives way to the signal
// instead of being restarted by it, so the program can end.
TEST(TerminationSignals, ASignalInterruptsACallThatWouldWaitForEver) {
  testsupport::TempDir dir;
  const std::string fifo = (dir / "items.dat").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    testsupport::DefaultSignalDispositions();
    TerminationSignals watch;
    if (write(ready[1], "r", 1) != 1) _exit(4);
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    _exit(fd < 0 && errno == EINTR && watch.Requested() ? 0 : 3);
  }
  close(ready[1]);
  char r = 0;
  ASSERT_EQ(read(ready[0], &r, 1), 1);
  close(ready[0]);
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  ASSERT_GE(ended, 0);
  // The signal may come before the child waits in open(): it is sent until the child ends,
  // for two minutes at most (a child slow to get to its open on a busy machine).
  bool done = false;
  for (int i = 0; i < 2400 && !done; ++i) {
    kill(child, SIGTERM);
    pollfd p{ended, POLLIN, 0};
    done = poll(&p, 1, 50) == 1;
  }
  close(ended);
  if (!done) kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(done) << "the child did not end in two minutes of signals: the open was restarted after them";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace velna::sys
