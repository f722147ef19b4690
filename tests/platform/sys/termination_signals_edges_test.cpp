// The termination handler's edges: an end taken up, a watch that is not the installed one,
// the errno a handler finds, and an end at once with exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/sys/termination_signals.h"

namespace velna::sys {
namespace {

TEST(TerminationSignalEdges, AnEndTakenUpIsNoLongerArrivedAndANewWatchStartsAfresh) {
  {
    TerminationSignals watch;
    ASSERT_TRUE(watch.Installed());
    std::raise(SIGTERM);
    EXPECT_TRUE(TerminationSignals::Arrived());
    TerminationSignals::EndTakenUp();
    EXPECT_FALSE(TerminationSignals::Arrived()) << "the end steps may read";
    EXPECT_TRUE(watch.Requested());
  }
  TerminationSignals next;
  ASSERT_TRUE(next.Installed());
  EXPECT_FALSE(TerminationSignals::Arrived());
  std::raise(SIGINT);
  EXPECT_TRUE(TerminationSignals::Arrived()) << "an end taken up before is not this one";
}

// The handlers found before come back when the watch goes, whatever they were.
TEST(TerminationSignalEdges, TheHandlersFoundBeforeComeBack) {
  struct sigaction ignore {}, term_saved {}, int_saved {}, now {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTERM, &ignore, &term_saved);
  ::sigaction(SIGINT, &ignore, &int_saved);
  { TerminationSignals watch; }
  ::sigaction(SIGTERM, &term_saved, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  ::sigaction(SIGINT, &int_saved, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
}

TEST(TerminationSignalEdges, OnlyTheInstalledWatchReportsASignal) {
  TerminationSignals watch;
  TerminationSignals second;
  ASSERT_FALSE(second.Installed());
  std::raise(SIGTERM);
  EXPECT_TRUE(watch.Requested());
  EXPECT_FALSE(second.Requested());
}

// The handler may come between a failed call and its errno being read: it leaves errno as it
// found it, also when its own wake write fails (a full pipe).
TEST(TerminationSignalEdges, TheHandlerLeavesErrnoAsItFoundIt) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
  const char byte = 0;
  while (::write(fds[1], &byte, 1) == 1) {
  }
  {
    TerminationSignals watch(fds[1]);
    ASSERT_TRUE(watch.Installed());
    errno = ERANGE;
    std::raise(SIGTERM);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_TRUE(watch.Requested());
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

// An end at once with exit code 0 (the program's quit) ends with 0.
TEST(TerminationSignalEdges, AnEndAtOnceMayEndWithZero) {
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before ? "signal before the scope" : "signal in the scope");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TerminationSignals watch;
      if (before) std::raise(SIGTERM);
      TerminationSignals::EndAtOnce at_once(&watch, 0);
      std::raise(SIGTERM);
      ::_exit(100);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
}  // namespace velna::sys
