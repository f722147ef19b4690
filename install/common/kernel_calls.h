#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

namespace velna::install {

// Calls the installer stub makes straight to the kernel through syscall(): each libc wrapper
// would cost the stub a dynamic symbol, its relocation and table slot, and for some a version
// entry (60 to 140 bytes each), and the setup format leaves the stub 51200 bytes in all. They
// return and set errno as the wrappers do.
inline int KernelLink(const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_link, from, to));
}
// Renames only when nothing holds the new name (EEXIST otherwise).
inline int KernelRenameNoReplace(const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}
inline long KernelReadLink(const char* path, char* out, unsigned long size) {
  return syscall(SYS_readlink, path, out, size);
}
inline int KernelAccess(const char* path, int mode) {
  return static_cast<int>(syscall(SYS_access, path, mode));
}
inline int KernelMakeFolder(const char* path, mode_t mode) {
  return static_cast<int>(syscall(SYS_mkdir, path, mode));
}
inline int KernelRemoveFolder(const char* path) {
  return static_cast<int>(syscall(SYS_rmdir, path));
}
// Renames `from` to `to`, both in the folder open as `folder`.
inline int KernelRenameAt(int folder, const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat, folder, from, folder, to));
}
// Removes the file `name` (never a folder) from the folder open as `folder`.
inline int KernelUnlinkAt(int folder, const char* name) {
  return static_cast<int>(syscall(SYS_unlinkat, folder, name, 0));
}
inline int KernelOpenAt(int folder, const char* name, int flags) {
  return static_cast<int>(syscall(SYS_openat, folder, name, flags, 0));
}
inline long KernelReadFolder(int folder, void* out, unsigned long size) {
  return syscall(SYS_getdents64, folder, out, size);
}
inline int KernelSocket(int domain, int type) {
  return static_cast<int>(syscall(SYS_socket, domain, type, 0));
}
inline int KernelConnect(int fd, const void* address, unsigned length) {
  return static_cast<int>(syscall(SYS_connect, fd, address, length));
}
// Sends without the pipe signal: a peer gone gives EPIPE.
inline long KernelSend(int fd, const void* data, size_t size) {
  return syscall(SYS_sendto, fd, data, size, MSG_NOSIGNAL, nullptr, 0);
}
inline int KernelPoll(struct pollfd* fds, unsigned long count, int ms) {
  return static_cast<int>(syscall(SYS_poll, fds, count, ms));
}
inline int KernelMachineNames(struct utsname* out) {
  return static_cast<int>(syscall(SYS_uname, out));
}
// The monotonic clock, in milliseconds.
inline long long KernelMilliseconds() {
  struct timespec now = {};
  syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}
inline int KernelPipe(int fds[2], int flags) {
  return static_cast<int>(syscall(SYS_pipe2, fds, flags));
}
// A copy of the descriptor, closed on exec.
inline int KernelDuplicate(int fd) {
  return static_cast<int>(syscall(SYS_fcntl, fd, F_DUPFD_CLOEXEC, 0));
}
inline int KernelTruncate(int fd, off_t length) {
  return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}
inline int KernelChangeMode(int fd, mode_t mode) {
  return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}
inline int KernelLock(int fd, int operation) {
  return static_cast<int>(syscall(SYS_flock, fd, operation));
}
// The file's data and facts on disk (fsync).
inline int KernelFlushFile(int fd) { return static_cast<int>(syscall(SYS_fsync, fd)); }
inline uid_t KernelOwnUser() { return static_cast<uid_t>(syscall(SYS_geteuid)); }
inline off_t KernelSeek(int fd, off_t offset, int whence) {
  return static_cast<off_t>(syscall(SYS_lseek, fd, offset, whence));
}
inline ssize_t KernelReadAt(int fd, void* out, size_t size, off_t offset) {
  return static_cast<ssize_t>(syscall(SYS_pread64, fd, out, size, offset));
}
inline pid_t KernelWaitChild(pid_t child, int* status, int options) {
  return static_cast<pid_t>(syscall(SYS_wait4, child, status, options, nullptr));
}
// Runs the program in place of this one, with this one's environment; returns only on failure.
inline void KernelExecute(const char* path, char* const argv[]) {
  syscall(SYS_execve, path, argv, __environ);
}
// What statvfs tells, in the kernel's own form (f_frsize, f_bavail alike).
inline int KernelFileSystemFacts(const char* path, struct statfs* out) {
  return static_cast<int>(syscall(SYS_statfs, path, out));
}
inline ssize_t KernelRead(int fd, void* out, size_t size) {
  return static_cast<ssize_t>(syscall(SYS_read, fd, out, size));
}
inline ssize_t KernelWrite(int fd, const void* data, size_t size) {
  return static_cast<ssize_t>(syscall(SYS_write, fd, data, size));
}
// stat and lstat (the kernel's struct stat is the C library's on x86-64).
inline int KernelStat(const char* path, struct stat* out) {
  return static_cast<int>(syscall(SYS_stat, path, out));
}
inline int KernelLinkStat(const char* path, struct stat* out) {
  return static_cast<int>(syscall(SYS_lstat, path, out));
}
// Sets the file's times (both given, or UTIME_OMIT).
inline int KernelSetTimes(int fd, const struct timespec times[2]) {
  return static_cast<int>(syscall(SYS_utimensat, fd, nullptr, times, 0));
}
inline int KernelStatx(int folder, const char* path, int flags, unsigned mask, struct statx* out) {
  return static_cast<int>(syscall(SYS_statx, folder, path, flags, mask, out));
}
// Flushes the file system that holds the file open as `fd`: 0, or -1 with errno when the file
// system reports that something written to it since the descriptor was opened never reached
// the disk. (No flush of every file system: sync() cannot report one.)
inline int KernelSyncFileSystem(int fd) { return static_cast<int>(syscall(SYS_syncfs, fd)); }
// Takes one of the signals (blocked) when it is pending or arrives within `wait`: its number, or
// -1 (EAGAIN when none came).
inline int KernelWaitSignals(const sigset_t* set, const struct timespec* wait) {
  return static_cast<int>(syscall(SYS_rt_sigtimedwait, set, nullptr, wait, 8));
}
// Adds the signals to those blocked (the kernel's signal set is 64 bits).
inline void KernelBlockSignals(const sigset_t* set) {
  syscall(SYS_rt_sigprocmask, SIG_BLOCK, set, nullptr, 8);
}

}  // namespace velna::install
