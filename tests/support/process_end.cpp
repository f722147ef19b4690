/*
 * Waits on a pidfd, which turns readable when the process ends, without reaping it.
 */
#include "tests/support/process_end.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace velna::testsupport {

bool EndsWithin(pid_t pid, int ms) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // ESRCH means no such process is left, so it has ended.
  if (fd < 0) return errno == ESRCH;
  pollfd ended{fd, POLLIN, 0};
  const bool done = ::poll(&ended, 1, ms) == 1;
  ::close(fd);
  return done;
}

}  // namespace velna::testsupport
