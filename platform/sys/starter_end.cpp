#include "platform/sys/starter_end.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velna::sys {

bool EndWithStarter(pid_t starter) {
  syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  // The starter may have died between the fork and the line above: its child is then another's.
  return syscall(SYS_getppid) == starter;
}

}  // namespace velna::sys
