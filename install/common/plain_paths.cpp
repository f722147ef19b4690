/*
 * Rewrites an absolute path part by part into a local buffer and copies it out only at the end, so
 * a failure leaves out untouched. Ordinary parts are appended as they stand, links included; only
 * ".." consults the file system.
 */
#include "install/common/plain_paths.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "install/common/install_limits.h"
#include "install/common/kernel_calls.h"

namespace velna::install {

int PlainSystemPath(const char* path, char* out, size_t size) {
  if (path[0] != '/') return 0;
  // The plain path so far, without its root's "/": empty for the root.
  char work[kSystemPathSize];
  size_t length = 0;
  for (const char* p = path; *p != '\0';) {
    while (*p == '/') ++p;
    const char* end = p;
    while (*end != '\0' && *end != '/') ++end;
    const size_t n = static_cast<size_t>(end - p);
    if (n == 2 && p[0] == '.' && p[1] == '.') {
      if (length + 4 > sizeof work) return 0;
      memcpy(work + length, "/..", 4);
      // Where it leads is asked of the system, through the folder it opens.
      const int fd = open(work[0] != '\0' ? work : "/", O_PATH | O_DIRECTORY | O_CLOEXEC);
      char proc[32], found[kSystemPathSize];
      long got = -1;
      if (fd >= 0) {
        // If /a/l is a link to /x/y, "/a/l/.." opens /x, and this entry's link text names it.
        snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
        got = KernelReadLink(proc, found, sizeof found);
        close(fd);
      }
      if (got > 0 && got < static_cast<long>(sizeof found) && found[0] == '/') {
        // The root comes back as "/" but is kept as length 0, since each part brings its own
        // slash.
        length = got == 1 ? 0 : static_cast<size_t>(got);
        memcpy(work, found, length);
      } else {
        // Cuts back to the slash in front of the last part, "/a/b" to "/a"; at the root there is
        // nothing to drop.
        while (length > 0 && work[--length] != '/') {
        }
      }
    } else if (n > 0 && !(n == 1 && p[0] == '.')) {
      if (length + 1 + n >= sizeof work) return 0;
      work[length++] = '/';
      memcpy(work + length, p, n);
      length += n;
    }
    p = end;
  }
  if (length == 0) work[length++] = '/';
  if (length >= size) return 0;
  memcpy(out, work, length);
  out[length] = '\0';
  return 1;
}

}  // namespace velna::install
