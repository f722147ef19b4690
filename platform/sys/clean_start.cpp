#include "platform/sys/clean_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

namespace velna::sys {

namespace {

// The kernel's own sigaction (the C library's is laid out otherwise): all zero is SIG_DFL.
struct KernelAction {
  unsigned long handler, flags, restorer, mask;
};
constexpr unsigned long kIgnored = 1;  // SIG_IGN
constexpr int kLastSignal = 64;

void MarkCloseOnExec(long fd) {
  if (fd > 2) syscall(SYS_fcntl, fd, F_SETFD, FD_CLOEXEC);
}

// A directory entry as getdents64 lays it out.
struct ListedEntry {
  uint64_t inode;
  int64_t next;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// Every open descriptor as /proc lists it; false when /proc cannot be read to the end of its
// list.
bool MarkListed() {
  const long list = syscall(SYS_openat, AT_FDCWD, "/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (list < 0) return false;
  alignas(ListedEntry) char buffer[4096];
  long n;
  while ((n = syscall(SYS_getdents64, list, buffer, sizeof buffer)) > 0) {
    for (long at = 0; at < n;) {
      const ListedEntry* e = reinterpret_cast<const ListedEntry*>(buffer + at);
      long fd = 0;
      bool number = e->name[0] != '\0';
      for (const char* c = e->name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') number = false;
        fd = fd * 10 + (*c - '0');
      }
      if (number) MarkCloseOnExec(fd);
      at += e->length;
    }
  }
  syscall(SYS_close, list);
  // A list cut short by a failed read leaves some unmarked.
  return n == 0;
}

// Kernels before 5.11 cannot mark them at once: /proc lists them, or, without it, every
// number below the descriptor limit is tried.
void MarkAboveStandard() {
  if (syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
  if (MarkListed()) return;
  struct rlimit limit {};
  // An unlimited limit is tried as far as the kernel's own ceiling goes.
  constexpr long kCeiling = 1 << 20;
  long last = syscall(SYS_getrlimit, RLIMIT_NOFILE, &limit) == 0 ? static_cast<long>(limit.rlim_cur) : 1024;
  if (last < 0 || last > kCeiling) last = kCeiling;
  for (long fd = 3; fd < last; ++fd) MarkCloseOnExec(fd);
}

// The C library's own signals (between the classic ones and the first it hands out) keep its
// handlers: a child that runs on without starting a program may still need them.
bool LibrarysOwn(int signal) { return signal > 31 && signal < SIGRTMIN; }

void DefaultSignals(uint64_t kept_ignores) {
  for (int s = 1; s <= kLastSignal; ++s) {
    if (s == SIGKILL || s == SIGSTOP || LibrarysOwn(s)) continue;
    KernelAction was{};
    if (syscall(SYS_rt_sigaction, s, nullptr, &was, sizeof was.mask) != 0 || was.handler == 0) continue;
    if (was.handler == kIgnored && (kept_ignores & SignalBit(s))) continue;
    static const KernelAction kDefault = {};
    syscall(SYS_rt_sigaction, s, &kDefault, nullptr, sizeof kDefault.mask);
  }
  const uint64_t none = 0;
  syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, sizeof none);
}

}  // namespace

void StartClean(uint64_t kept_ignores) {
  const int saved = errno;
  MarkAboveStandard();
  // The handlers first: once nothing is blocked, a signal the starter's handler would take
  // finds the default.
  DefaultSignals(kept_ignores);
  errno = saved;
}

}  // namespace velna::sys
