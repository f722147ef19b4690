#include "platform/fs/checked_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velna::fs {
namespace {

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size)};
}

// Opened without waiting, the file is read and written as any other once checked.
bool MakeBlocking(int fd) {
  const int fl = ::fcntl(fd, F_GETFL);
  return fl >= 0 && ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0;
}

// `alone`: a file known by other names too (a hard link) is refused, as a write to it would
// reach a file that may lie anywhere.
OpenedFile OpenRegularWithoutWaiting(const std::filesystem::path& path, int flags, mode_t mode, bool alone = false) {
  OpenedFile opened;
  // Without O_NONBLOCK a FIFO's open waits for its other end, for ever.
  opened.File = FileHandle(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode));
  if (!opened.File.IsOpen()) {
    opened.Status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    return opened;
  }
  struct stat st {};
  const int fd = opened.File.Fd();
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (alone && st.st_nlink > 1) || !MakeBlocking(fd)) {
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

OpenedFile OpenForReading(const std::filesystem::path& path) { return OpenRegularWithoutWaiting(path, O_RDONLY, 0); }

OpenedFile OpenForAppending(const std::filesystem::path& path) {
  // A FIFO with no reader fails here (ENXIO) instead of waiting for one; a link in the file's
  // place fails (ELOOP), as the other writes never write through one.
  return OpenRegularWithoutWaiting(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0666, true);
}

std::optional<FileIdentity> RegularFileIdentity(const std::filesystem::path& path) {
  return RegularFileIdentityAt(AT_FDCWD, path);
}

std::optional<FileIdentity> RegularFileIdentityAt(int at, const std::filesystem::path& path) {
  struct stat st {};
  if (::fstatat(at, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return IdentityOf(st);
}

ListedFile OpenListedFile(const std::filesystem::path& path, const FileIdentity& listed) {
  return OpenListedFileAt(AT_FDCWD, path, listed);
}

ListedFile OpenListedFileAt(int at, const std::filesystem::path& path, const FileIdentity& listed) {
  ListedFile out;
  // O_NOFOLLOW: a link put in the file's place fails the open (ELOOP) instead of reading
  // what it names; O_NONBLOCK: a FIFO there never holds the open.
  FileHandle file(::openat(at, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.IsOpen()) {
    const int error = errno;
    out.Why = error == ELOOP ? ListedProblem::Link : error == ENOENT ? ListedProblem::Gone : ListedProblem::Unopenable;
    out.Problem = error == ELOOP     ? "it is a link now"
                  : error == ENOENT  ? "it is gone"
                                     : std::string("it cannot be opened (") + std::strerror(error) + ")";
    return out;
  }
  struct stat st {};
  if (::fstat(file.Fd(), &st) != 0) {
    out.Why = ListedProblem::Unreadable;
    out.Problem = "it cannot be read";
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.Why = ListedProblem::NotRegular;
    out.Problem = "it is no regular file now";
    return out;
  }
  const FileIdentity now = IdentityOf(st);
  if (now.Device != listed.Device || now.Inode != listed.Inode) {
    out.Why = ListedProblem::Replaced;
    out.Problem = "another file stands in its place now";
    return out;
  }
  if (now.Size != listed.Size) {
    out.Why = ListedProblem::Resized;
    out.Problem = "its size changed from " + std::to_string(listed.Size) + " to " + std::to_string(now.Size) + " bytes";
    return out;
  }
  if (!MakeBlocking(file.Fd())) {
    out.Why = ListedProblem::Unreadable;
    out.Problem = "it cannot be read";
    return out;
  }
  out.File = std::move(file);
  return out;
}

}  // namespace velna::fs
