// Preloaded into a program under test: as the program calls exit() or _exit(), before any of
// exit's own steps (its hooks, the destructors of static objects), it tells on standard error
// what the paths named in VELNA_FILES_AT_EXIT (':' between them) are at that moment:
//   "<program> at exit(<status>): <path> is there" (a file; "is there, locked" where another
//   open of it could not take a lock with flock), "... holds <n> entries" (a folder), or
//   "... is missing"; "at _exit(<status>)" for _exit(), which only the process it was loaded
//   into tells of (a child forked by a threaded program ends with _exit where stdio may be
//   locked).
// So a test sees whether steps meant to run before a library's exit(), or a process's end at
// once, did: a lock flock holds is dropped by the kernel only as the process ends.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const pid_t loaded_into = getpid();

// Whether a lock flock holds on `path`: another open of it cannot take one.
bool Locked(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return locked;
}

void Tell(const char* call, const char* path, int status) {
  struct stat st {};
  char what[64];
  if (stat(path, &st) != 0) {
    snprintf(what, sizeof what, "is missing");
  } else if (S_ISDIR(st.st_mode)) {
    int n = 0;
    if (DIR* dir = opendir(path)) {
      while (const dirent* e = readdir(dir))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) ++n;
      closedir(dir);
    }
    snprintf(what, sizeof what, "holds %d entries", n);
  } else {
    snprintf(what, sizeof what, Locked(path) ? "is there, locked" : "is there");
  }
  fprintf(stderr, "%s at %s(%d): %s %s\n", program_invocation_short_name, call, status, path, what);
}

void TellAll(const char* call, int status) {
  if (const char* list = getenv("VELNA_FILES_AT_EXIT")) {
    char paths[4096];
    snprintf(paths, sizeof paths, "%s", list);
    char* rest = paths;
    while (char* path = strsep(&rest, ":"))
      if (*path) Tell(call, path, status);
    fflush(stderr);
  }
}

}  // namespace

extern "C" [[noreturn]] void exit(int status) {
  TellAll("exit", status);
  static const auto next = reinterpret_cast<void (*)(int)>(dlsym(RTLD_NEXT, "exit"));
  next(status);
  __builtin_unreachable();
}

extern "C" [[noreturn]] void _exit(int status) {
  if (getpid() == loaded_into) TellAll("_exit", status);
  static const auto next = reinterpret_cast<void (*)(int)>(dlsym(RTLD_NEXT, "_exit"));
  next(status);
  __builtin_unreachable();
}
