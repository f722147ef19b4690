#include "platform/fs/checked_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velna::fs {
namespace {

OpenedFile OpenChecked(const std::filesystem::path& path, int flags, mode_t mode) {
  OpenedFile opened;
  // Without O_NONBLOCK a FIFO's open waits for its other end, for ever.
  opened.File = FileHandle(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode));
  if (!opened.File.IsOpen()) {
    opened.Status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    return opened;
  }
  struct stat st {};
  const int fd = opened.File.Fd();
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    opened.File = FileHandle();
    return opened;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    opened.File = FileHandle();
    return opened;
  }
  opened.Status = ReadStatus::Ok;
  opened.Size = static_cast<uint64_t>(st.st_size);
  return opened;
}

}  // namespace

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

OpenedFile OpenForReading(const std::filesystem::path& path) { return OpenChecked(path, O_RDONLY, 0); }

OpenedFile OpenForAppending(const std::filesystem::path& path) {
  // A FIFO with no reader fails here (ENXIO) instead of waiting for one.
  return OpenChecked(path, O_WRONLY | O_APPEND | O_CREAT, 0666);
}

}  // namespace velna::fs
