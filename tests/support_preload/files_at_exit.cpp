// Preloaded into a program under test: as the program calls exit(), before any of exit's own
// steps (its hooks, the destructors of static objects), it tells on standard error what the
// paths named in VELNA_FILES_AT_EXIT (':' between them) are at that moment:
//   "<program> at exit(<status>): <path> is there" (a file), "... holds <n> entries" (a
//   folder), or "... is missing".
// So a test sees whether steps meant to run before a library's exit() did.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

namespace {

void Tell(const char* path, int status) {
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
    snprintf(what, sizeof what, "is there");
  }
  fprintf(stderr, "%s at exit(%d): %s %s\n", program_invocation_short_name, status, path, what);
}

}  // namespace

extern "C" [[noreturn]] void exit(int status) {
  if (const char* list = getenv("VELNA_FILES_AT_EXIT")) {
    char paths[4096];
    snprintf(paths, sizeof paths, "%s", list);
    char* rest = paths;
    while (char* path = strsep(&rest, ":"))
      if (*path) Tell(path, status);
    fflush(stderr);
  }
  static const auto next = reinterpret_cast<void (*)(int)>(dlsym(RTLD_NEXT, "exit"));
  next(status);
  __builtin_unreachable();
}
