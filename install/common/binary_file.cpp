/*
 * Opens a regular file, notes its size once and serves reads at given offsets within that size.
 */
#include "install/common/binary_file.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"

namespace velna::install {

int BinaryOpen(const char* path, BinaryFile* file) {
  file->fd = OpenForRead(path);
  file->size = 0;
  struct stat st;
  if (file->fd < 0) return 0;
  if (fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    BinaryClose(file);
    return 0;
  }
  file->size = static_cast<uint64_t>(st.st_size);
  return 1;
}

void BinaryClose(BinaryFile* file) {
  CloseFile(file->fd);
  // Makes a second close harmless, as CloseFile ignores negative descriptors.
  file->fd = -1;
}

int BinaryReadAt(const BinaryFile* file, uint64_t offset, void* buf, uint32_t count) {
  // Subtracting avoids a wrapping offset + count: with size 100 and offset 90, up to 10 bytes
  // pass.
  if (offset > file->size || count > file->size - offset) return 0;
  char* at = static_cast<char*>(buf);
  uint32_t left = count;
  while (left > 0) {
    const ssize_t n = KernelReadAt(file->fd, at, left, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // Zero is an early end of file, which fails too.
    if (n <= 0) return 0;
    at += n;
    offset += static_cast<uint64_t>(n);
    left -= static_cast<uint32_t>(n);
  }
  return 1;
}

}  // namespace velna::install
