// The preloaded library that stands in for a termination signal at a program's start answers
// as a signal from another process does.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace velna::sys {
namespace {

// Run in a forked child: what it returns becomes its exit status.
int WaitStatusOf(int (*work)()) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return status;
}

volatile sig_atomic_t g_code = 0;
volatile sig_atomic_t g_signal = 0;

void Note(int signal, siginfo_t* info, void*) {
  g_signal = signal;
  g_code = info->si_code;
}

void NoteTermination() {
  struct sigaction action {};
  action.sa_sigaction = Note;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
}

// 10 + the signal's code as the handler saw it (0 when none came) from another process.
int FromAnotherProcess() {
  NoteTermination();
  const pid_t sender = ::fork();
  if (sender == 0) ::_exit(::kill(::getppid(), SIGTERM) == 0 ? 0 : 1);
  int status = 0;
  while (::waitpid(sender, &status, 0) < 0) {
  }
  return g_signal == SIGTERM ? 10 + g_code : 0;
}

// The same for the preloaded library, loaded here: the signal has come when the load returns.
int FromTheStandIn() {
  NoteTermination();
  if (!::dlopen(VELNA_RAISE_AT_LOAD, RTLD_NOW)) return 1;
  return g_signal == SIGTERM ? 10 + g_code : 0;
}

int LoadStandIn() {
  ::dlopen(VELNA_RAISE_AT_LOAD, RTLD_NOW);
  return 0;
}

int KilledByAnotherProcess() {
  const pid_t sender = ::fork();
  if (sender == 0) ::_exit(::kill(::getppid(), SIGTERM) == 0 ? 0 : 1);
  int status = 0;
  ::waitpid(sender, &status, 0);
  for (;;) ::pause();  // the signal ends this; SIGKILL of a hung test would too
}

TEST(PreloadedSignal, ArrivesAsAnotherProcesssSignalDoes) {
  const int real = WaitStatusOf(FromAnotherProcess);
  ASSERT_TRUE(WIFEXITED(real)) << real;
  ASSERT_EQ(WEXITSTATUS(real), 10 + SI_USER) << "a signal from another process";
  const int stand_in = WaitStatusOf(FromTheStandIn);
  ASSERT_TRUE(WIFEXITED(stand_in)) << stand_in;
  EXPECT_EQ(WEXITSTATUS(stand_in), WEXITSTATUS(real)) << "handled before the load ended, as sent by another";

  // Without a handler both end the program by the signal.
  const int killed = WaitStatusOf(KilledByAnotherProcess);
  const int loaded = WaitStatusOf(LoadStandIn);
  ASSERT_TRUE(WIFSIGNALED(killed)) << killed;
  EXPECT_EQ(WTERMSIG(killed), SIGTERM);
  ASSERT_TRUE(WIFSIGNALED(loaded)) << loaded;
  EXPECT_EQ(WTERMSIG(loaded), WTERMSIG(killed));
}

}  // namespace
}  // namespace velna::sys
