// Preloaded into a program under test: a termination signal sent to the process the first time
// it opens a file of a given name, just before the open. So a test stops a program at a step
// it names by the file that step opens, without a clock: the signal is there before the step's
// read, whatever the machine's load.
//
// VELNA_SIGNAL_AT_OPEN names the file (its last name, letter for letter); VELNA_SIGNAL_NUMBER
// the signal (SIGTERM when unset). As raise_at_load does, it is sent to the process (kill), as
// another sender's would be.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> g_sent{false};

void SignalAtOpen(const char* path) {
  const char* name = getenv("VELNA_SIGNAL_AT_OPEN");
  if (path == nullptr || name == nullptr || *name == '\0' || g_sent.load()) return;
  const char* slash = strrchr(path, '/');
  const char* last = slash ? slash + 1 : path;
  if (strcmp(last, name) != 0 || g_sent.exchange(true)) return;
  const char* number = getenv("VELNA_SIGNAL_NUMBER");
  kill(getpid(), number ? atoi(number) : SIGTERM);
}

template <typename F>
F Next(const char* symbol) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

#define VELNA_OPEN(name)                                            \
  int name(const char* path, int flags, ...) {                      \
    va_list args;                                                   \
    va_start(args, flags);                                          \
    const mode_t mode = ModeOf(flags, args);                        \
    va_end(args);                                                   \
    SignalAtOpen(path);                                             \
    static const auto next = Next<int (*)(const char*, int, ...)>(#name); \
    return next(path, flags, mode);                                 \
  }
#define VELNA_OPENAT(name)                                                   \
  int name(int at, const char* path, int flags, ...) {                       \
    va_list args;                                                            \
    va_start(args, flags);                                                   \
    const mode_t mode = ModeOf(flags, args);                                 \
    va_end(args);                                                            \
    SignalAtOpen(path);                                                      \
    static const auto next = Next<int (*)(int, const char*, int, ...)>(#name); \
    return next(at, path, flags, mode);                                      \
  }
#define VELNA_FOPEN(name)                                                       \
  FILE* name(const char* path, const char* how) {                               \
    SignalAtOpen(path);                                                         \
    static const auto next = Next<FILE* (*)(const char*, const char*)>(#name); \
    return next(path, how);                                                     \
  }

VELNA_OPEN(open)
VELNA_OPEN(open64)
VELNA_OPENAT(openat)
VELNA_OPENAT(openat64)
VELNA_FOPEN(fopen)
VELNA_FOPEN(fopen64)

}  // extern "C"
