/*
 * Opens and closes /dev/null to learn its descriptor number, or -1 on failure.
 */
#include "tests/support/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace velna::testsupport {

int LowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd;
}

}  // namespace velna::testsupport
