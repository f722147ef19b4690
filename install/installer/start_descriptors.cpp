#include "install/installer/start_descriptors.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/file_utils.h"

namespace velna::install {

void KeepStandardDescriptors() {
  // Each open takes the lowest free number: the closed ones first, then one above 2 that goes.
  int fd;
  while ((fd = open("/dev/null", O_RDWR)) >= 0 && fd <= 2) {
  }
  if (fd > 2) close(fd);
}

int HeldDescriptor(const char* sys_path) {
  if (!IsHeldDescriptorPath(sys_path) || sys_path[14] < '0' || sys_path[14] > '9') return -1;
  char* end = nullptr;
  const long fd = strtol(sys_path + 14, &end, 10);
  return *end == '\0' && fd <= 0x7FFFFFFF ? static_cast<int>(fd) : -1;
}

void HoldSetup(const char* sys_path, char* out) {
  out[0] = '\0';
  const int fd = HeldDescriptor(sys_path);
  const size_t length = strlen(sys_path);
  struct stat facts;
  // The standard descriptors are never the setup's, whatever the line says.
  if (fd <= 2) return;
  if (fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode) || length >= 32 ||
      fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
    close(fd);
    return;
  }
  memcpy(out, sys_path, length + 1);
}

}  // namespace velna::install
