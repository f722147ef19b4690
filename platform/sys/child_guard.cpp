#include "platform/sys/child_guard.h"

#include <pthread.h>
#include <unistd.h>

#include "platform/sys/clean_start.h"
#include "platform/sys/starter_end.h"

namespace velna::sys {

namespace {

// The forking process, noted just before each fork: a fork handler takes no argument, and a
// child must tell whether its parent died before the child asked to die with it. Copied into
// the child with the forking thread.
thread_local pid_t t_forking_process = 0;

extern "C" void NoteForkingProcess() { t_forking_process = getpid(); }

// The process that asked for the guard. Only its own forks are guarded: a child that forks
// again to start a program and leave it running must not see it killed.
pid_t GuardedProcess() {
  static const pid_t process = getpid();
  return process;
}

// Runs in the child right after the fork: only async-signal-safe calls.
extern "C" void GuardChild() {
  if (t_forking_process != GuardedProcess()) return;
  if (!EndWithStarter(t_forking_process)) _exit(127);
  // The program's handlers (SIGTERM's and SIGINT's write to its own pipe) are not the child's.
  StartClean();
}

}  // namespace

bool GuardForkedChildren() {
  GuardedProcess();
  static const bool installed = ::pthread_atfork(NoteForkingProcess, nullptr, GuardChild) == 0;
  return installed;
}

}  // namespace velna::sys
