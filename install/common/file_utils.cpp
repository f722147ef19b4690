/*
 * File helpers that report failure through their return value: -1 for a descriptor, 0 or null
 * elsewhere. Most take a path that ToSystemPath converts first, while OpenRegularOrSetAside,
 * IsHeldDescriptorPath and ReadWholeFile expect the system form already. The exact read and write
 * loops carry on after interrupted or partial calls.
 */
#include "install/common/file_utils.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

// Works on a copy because RemoveBackslash edits its argument in place.
int SystemPathOf(const char* path, char* out) {
  char work[kPathSize];
  CopyBounded(kPathSize, work, path);
  RemoveBackslash(work);
  return ToSystemPath(work, out, kSystemPathSize);
}

}  // namespace

uint32_t GetPathAttributes(const char* path) {
  char sys[kSystemPathSize];
  struct stat st;
  if (!SystemPathOf(path, sys) || sys[0] == '\0' || KernelStat(sys, &st) != 0) return kInvalidAttributes;
  if (S_ISDIR(st.st_mode)) return kAttributeDirectory;
  return KernelAccess(sys, W_OK) == 0 ? kAttributeNormal : kAttributeReadOnly;
}

int FileExists(const char* path) {
  const uint32_t a = GetPathAttributes(path);
  return a != kInvalidAttributes && (a & kAttributeDirectory) == 0 ? 1 : 0;
}

int FolderExists(const char* path) {
  const uint32_t a = GetPathAttributes(path);
  return a != kInvalidAttributes && (a & kAttributeDirectory) != 0 ? 1 : 0;
}

FileFacts GetFileFacts(const char* path, bool follow_links) {
  FileFacts facts = {FileKind::Missing, 0, 0};
  char sys[kSystemPathSize];
  struct stat st;
  if (!SystemPathOf(path, sys) || sys[0] == '\0') return facts;
  // When links are followed, the kind is that of the target, so Link can only come from the other
  // branch.
  if ((follow_links ? KernelStat(sys, &st) : KernelLinkStat(sys, &st)) != 0) return facts;
  if (S_ISREG(st.st_mode)) {
    facts.kind = FileKind::File;
  } else if (S_ISDIR(st.st_mode)) {
    facts.kind = FileKind::Folder;
  } else if (S_ISLNK(st.st_mode)) {
    facts.kind = FileKind::Link;
  } else {
    facts.kind = FileKind::Other;
  }
  facts.size = static_cast<uint64_t>(st.st_size);
  facts.last_write = st.st_mtime;
  return facts;
}

int OpenForRead(const char* path) {
  char sys[kSystemPathSize];
  if (!ToSystemPath(path, sys, sizeof sys)) return -1;
  // O_NOFOLLOW refuses a link as the last part of the path; links among the folders before it are
  // still followed.
  return open(sys, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

// Creates a missing file. Without `empty` the old contents stay, which ArchiveCreate and PatchAt
// depend on.
int OpenForWrite(const char* path, bool empty, unsigned mode) {
  char sys[kSystemPathSize];
  if (!ToSystemPath(path, sys, sizeof sys)) return -1;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (empty ? O_TRUNC : 0);
  return open(sys, flags, static_cast<mode_t>(mode));
}

// Tests whether the group and other write bits mean anything by taking them away. Mode 0664 is set
// to 0644: if that reads back, the bits were real, the old mode is restored and the answer is
// true. If 0664 still reads back, the volume only reports fixed modes and the answer is false.
bool OthersMayWrite(int fd, const struct stat& st) {
  if ((st.st_mode & 022) == 0) return false;
  // A volume without modes refuses the change (EPERM) or takes it and keeps none.
  if (KernelChangeMode(fd, st.st_mode & 07755) != 0) return errno != EPERM;
  struct stat now;
  const bool kept = fstat(fd, &now) != 0 || (now.st_mode & 022) == 0;
  if (kept) KernelChangeMode(fd, st.st_mode & 07777);
  return kept;
}

namespace {

// Whether the folder that holds `sys_path` is the user's.
bool InOwnFolder(const char* sys_path) {
  char folder[kSystemPathSize];
  CopyBounded(sizeof folder, folder, sys_path);
  char* slash = strrchr(folder, '/');
  if (slash == nullptr) return false;
  // For "/x" the slash itself is kept, leaving "/"; "/a/b" is cut to "/a".
  slash[slash == folder ? 1 : 0] = '\0';
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  const bool own = fd >= 0 && fstat(fd, &st) == 0 && st.st_uid == KernelOwnUser();
  CloseFile(fd);
  return own;
}

}  // namespace

int OpenRegularOrSetAside(const char* sys_path, int flags, bool own) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no other end.
  const int fd = open(sys_path, flags | O_CLOEXEC | O_NONBLOCK | (own ? O_NOFOLLOW : 0));
  struct stat st;
  // ELOOP is what O_NOFOLLOW reports for a link, which is set aside below; other errors return
  // with errno untouched.
  if (fd < 0 && errno != ELOOP) return -1;
  // The owner is checked before OthersMayWrite, since changing the mode of another user's file
  // also gives EPERM, which that function takes for a volume without modes.
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      (!own || (st.st_uid == KernelOwnUser() && !OthersMayWrite(fd, st) && InOwnFolder(sys_path))))
    return fd;
  CloseFile(fd);
  // Said, never read.
  if (KernelWrite(2, "[set aside] ", 12) < 0 || KernelWrite(2, sys_path, strlen(sys_path)) < 0 ||
      KernelWrite(2, "\n", 1) < 0) {
  }
  // Set last, as the calls above may change errno; to the caller a refused file looks like a
  // missing one.
  errno = ENOENT;
  return -1;
}

bool IsHeldDescriptorPath(const char* sys_path) {
  return strncmp(sys_path, "/proc/self/fd/", 14) == 0 && strchr(sys_path + 14, '/') == nullptr;
}

void CloseFile(int fd) {
  if (fd >= 0) close(fd);
}

int RemoveFile(const char* path) {
  char sys[kSystemPathSize];
  if (!ToSystemPath(path, sys, sizeof sys)) return 0;
  // A file that was already gone counts as removed.
  return unlink(sys) == 0 || errno == ENOENT ? 1 : 0;
}

// Returns a terminated buffer the caller must free. At most `limit` bytes are read, so a longer
// file comes back cut, with *length equal to `limit`.
char* ReadWholeFile(const char* sys_path, size_t limit, size_t* length) {
  const int fd = open(sys_path, O_RDONLY | O_CLOEXEC);
  char* text = fd >= 0 ? static_cast<char*>(malloc(limit + 1)) : nullptr;
  size_t got = 0;
  ssize_t n = 0;
  while (text != nullptr && got < limit &&
         ((n = KernelRead(fd, text + got, limit - got)) > 0 || (n < 0 && errno == EINTR)))
    got += n > 0 ? static_cast<size_t>(n) : 0;
  CloseFile(fd);
  // A read error discards what was read so far, so a partial text is not taken for the whole.
  if (n < 0 && text != nullptr) {
    free(text);
    text = nullptr;
  }
  if (text != nullptr) text[got] = '\0';
  *length = got;
  return text;
}

// On failure, which includes the file ending early, part of the buffer may be filled and the
// descriptor's offset has moved.
int ReadExact(int fd, void* buf, uint32_t count) {
  char* at = static_cast<char*>(buf);
  uint32_t left = count;
  while (left > 0) {
    const ssize_t n = KernelRead(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    at += n;
    left -= static_cast<uint32_t>(n);
  }
  return 1;
}

int WriteExact(int fd, const void* buf, uint32_t count) {
  const char* at = static_cast<const char*>(buf);
  uint32_t left = count;
  while (left > 0) {
    const ssize_t n = KernelWrite(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    at += n;
    left -= static_cast<uint32_t>(n);
  }
  return 1;
}

}  // namespace velna::install
