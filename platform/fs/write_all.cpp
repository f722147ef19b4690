/*
 * Loops over write(2), shrinking the span by what each call accepted.
 */
#include "platform/fs/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace velna::fs {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero ends it too: retrying without progress could loop forever.
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace velna::fs
