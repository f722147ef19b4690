// A library's exit() from under the program (the toolkit's when its display goes) runs the
// program's end steps first; the program's own end after the watch went runs nothing.
#include "platform/sys/steps_before_exit.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace velna::sys {
namespace {

struct ChildEnd {
  int status = -1;     // its exit status; -1 when it did not exit
  std::string steps;   // what its steps wrote
};

// Runs `body` in a child whose steps may write to the descriptor it is given.
template <class Body>
ChildEnd ExitOfChild(Body body) {
  int p[2];
  if (pipe(p) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(p[0]);
    body(p[1]);
    _exit(100);
  }
  close(p[1]);
  ChildEnd end;
  char buffer[64];
  for (ssize_t n; (n = read(p[0], buffer, sizeof buffer)) > 0;) end.steps.append(buffer, static_cast<size_t>(n));
  close(p[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) end.status = WEXITSTATUS(status);
  return end;
}

void TellParent(int fd, const char* what) {
  if (write(fd, what, 1) != 1) _exit(101);
}

// The last of exit's hooks (put in first): says "e" and ends the child with the status exit
// was given, before the test program's own end steps, which are not for a forked child.
extern "C" void LastExitHook(int status, void* fd) {
  TellParent(static_cast<int>(reinterpret_cast<intptr_t>(fd)), "e");
  _exit(status);
}

void PutInLastExitHook(int fd) {
  if (on_exit(LastExitHook, reinterpret_cast<void*>(static_cast<intptr_t>(fd))) != 0) _exit(102);
}

TEST(StepsBeforeExit, AnExitFromUnderTheProgramRunsTheStepsOnceAndKeepsItsStatus) {
  const ChildEnd end = ExitOfChild([](int fd) {
    PutInLastExitHook(fd);
    StepsBeforeExit steps([fd] { TellParent(fd, "s"); });
    if (!steps.Armed()) _exit(103);
    std::exit(1);  // as the toolkit does when its display goes
  });
  EXPECT_EQ(end.steps, "se") << "the steps, then the rest of exit";
  EXPECT_EQ(end.status, 1);
}

TEST(StepsBeforeExit, TheProgramsOwnEndAfterTheWatchWentRunsNothing) {
  const ChildEnd end = ExitOfChild([](int fd) {
    PutInLastExitHook(fd);
    { StepsBeforeExit steps([fd] { TellParent(fd, "s"); }); }
    std::exit(0);
  });
  EXPECT_EQ(end.steps, "e");
  EXPECT_EQ(end.status, 0);
}

TEST(StepsBeforeExit, AStepThatThrowsLetsTheExitGoOn) {
  const ChildEnd end = ExitOfChild([](int fd) {
    PutInLastExitHook(fd);
    StepsBeforeExit steps([fd] {
      TellParent(fd, "s");
      throw std::runtime_error("a step failed");
    });
    std::exit(3);
  });
  EXPECT_EQ(end.steps, "se");
  EXPECT_EQ(end.status, 3);
}

}  // namespace
}  // namespace velna::sys
