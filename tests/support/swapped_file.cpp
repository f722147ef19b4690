/*
 * Lists the swaps a test can try and carries one out on a path.
 */
#include "tests/support/swapped_file.h"

#include <sys/stat.h>

#include <system_error>

namespace velna::testsupport {

std::vector<Swap> Swaps() {
  return {{SwapKind::Link, "a link to a file outside", "it is a link now"},
          {SwapKind::Fifo, "a FIFO", "it is no regular file now"},
          {SwapKind::OtherFile, "another file renamed over it", "another file stands in its place now"}};
}

bool SwapFile(const std::filesystem::path& path, SwapKind kind, const std::filesystem::path& other) {
  std::error_code ec;
  if (kind == SwapKind::OtherFile) {
    // Copied into the same folder, so the rename stays on one file system and `other` is kept. A
    // "new.tmp" already there makes the copy fail.
    const std::filesystem::path beside = path.parent_path() / "new.tmp";
    std::filesystem::copy_file(other, beside, ec);
    if (!ec) std::filesystem::rename(beside, path, ec);
    return !ec;
  }
  // Neither symlink nor mkfifo replaces an existing name, so `path` must go first. A missing
  // `path` gives false too.
  if (!std::filesystem::remove(path, ec)) return false;
  if (kind == SwapKind::Link) {
    std::filesystem::create_symlink(other, path, ec);
    return !ec;
  }
  return ::mkfifo(path.c_str(), 0644) == 0;
}

}  // namespace velna::testsupport
