#include "platform/fs/checked_create.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velna::fs {
namespace {

// Something put back in the name's place between the removal and the open is removed again,
// a few times at most: a racer that keeps at it gets a failure, never its file.
constexpr int kCreateTries = 3;

}  // namespace

FileHandle OpenFolder(const std::filesystem::path& path) {
  return FileHandle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FileHandle OpenSubfolder(int dir, const std::string& name, bool make) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  FileHandle folder(::openat(dir, name.c_str(), kFlags));
  if (folder.IsOpen() || errno != ENOENT || !make) return folder;
  if (::mkdirat(dir, name.c_str(), 0777) != 0 && errno != EEXIST) return folder;
  return FileHandle(::openat(dir, name.c_str(), kFlags));
}

FileHandle CreateFreshAt(int dir, const std::string& name, mode_t mode) {
  for (int i = 0; i < kCreateTries; ++i) {
    // O_EXCL fails on anything there, a link or FIFO included, without following or opening it.
    FileHandle file(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file.IsOpen() || errno != EEXIST) return file;
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) return file;
  }
  errno = EEXIST;
  return FileHandle();
}

FileHandle CreateFresh(const std::filesystem::path& path, mode_t mode) {
  const std::filesystem::path parent = path.parent_path();
  const FileHandle dir = OpenFolder(parent.empty() ? std::filesystem::path(".") : parent);
  if (!dir.IsOpen()) return FileHandle();
  return CreateFreshAt(dir.Fd(), path.filename().string(), mode);
}

}  // namespace velna::fs
