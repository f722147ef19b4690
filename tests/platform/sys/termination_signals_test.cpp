// SIGTERM and SIGINT noted for the program's waits, and ending a process at once where it
// waits on something that cannot look.
#include "platform/sys/termination_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace velna::sys {
namespace {

bool SameHandler(int signal, const struct sigaction& before) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler == before.sa_handler;
}

TEST(TerminationSignals, EachSignalIsNotedAndTheOldHandlersComeBack) {
  struct sigaction term_before {}, int_before {};
  sigaction(SIGTERM, nullptr, &term_before);
  sigaction(SIGINT, nullptr, &int_before);
  for (int signal : {SIGTERM, SIGINT}) {
    TerminationSignals watch;
    ASSERT_TRUE(watch.Installed());
    TerminationSignals second;
    EXPECT_FALSE(second.Installed()) << "one at a time";
    EXPECT_FALSE(second.Requested());
    EXPECT_FALSE(watch.Requested()) << "a new watch starts unasked";
    std::raise(signal);
    EXPECT_TRUE(watch.Requested()) << signal;
  }
  EXPECT_TRUE(SameHandler(SIGTERM, term_before));
  EXPECT_TRUE(SameHandler(SIGINT, int_before));
}

// Runs `body` in a child process; its exit code (-1 when it did not exit).
template <class Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(100);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

}  // namespace
}  // namespace velna::sys
