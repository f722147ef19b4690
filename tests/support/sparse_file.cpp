/*
 * Creates or empties a file, writes its head and then sets its length, throwing when a step fails.
 */
#include "tests/support/sparse_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace velna::testsupport {

void MakeSparseFile(const std::filesystem::path& path, std::span<const uint8_t> head, uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  // A short write counts as a failure. ftruncate also shrinks, so a `size` below the head's length
  // would cut the head.
  const bool ok = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                  ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace velna::testsupport
