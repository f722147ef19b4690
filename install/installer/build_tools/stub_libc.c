/* The few C library functions the installer stub keeps to itself: each of the library's costs
 * the stub a symbol, its name, a relocation and a table slot, more than these small loops (the
 * stub's strings are short). The file calls go straight to the kernel. Hidden: the libraries the
 * stub loads keep the C library's own. */
#include <errno.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdarg.h>
#include <stddef.h>
#include <sys/stat.h>
#include <sys/syscall.h>

long syscall(long number, ...);
extern char** __environ;

/* Kept out of the dynamic symbol table: nothing outside the stub binds to them. */
#pragma GCC visibility push(hidden)

size_t strlen(const char* s) {
  size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

void* memchr(const void* s, int c, size_t n) {
  for (const unsigned char* p = s; n > 0; --n, ++p) {
    if (*p == (unsigned char)c) return (void*)p;
  }
  return NULL;
}

void* memmove(void* to, const void* from, size_t n) {
  unsigned char* d = to;
  const unsigned char* f = from;
  if (d < f) {
    for (size_t i = 0; i < n; ++i) d[i] = f[i];
  } else {
    while (n-- > 0) d[n] = f[n];
  }
  return to;
}

char* strchr(const char* s, int c) {
  for (;; ++s) {
    if (*s == (char)c) return (char*)s;
    if (*s == '\0') return NULL;
  }
}

char* strrchr(const char* s, int c) {
  const char* found = NULL;
  for (;; ++s) {
    if (*s == (char)c) found = s;
    if (*s == '\0') return (char*)found;
  }
}

int strncmp(const char* a, const char* b, size_t n) {
  for (; n > 0; --n, ++a, ++b) {
    if (*a != *b) return (unsigned char)*a - (unsigned char)*b;
    if (*a == '\0') break;
  }
  return 0;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, (size_t)-1); }

size_t strcspn(const char* s, const char* reject) {
  size_t n = 0;
  while (s[n] != '\0' && strchr(reject, s[n]) == NULL) ++n;
  return n;
}

int memcmp(const void* a, const void* b, size_t n) {
  const unsigned char *x = a, *y = b;
  for (; n > 0; --n, ++x, ++y) {
    if (*x != *y) return *x - *y;
  }
  return 0;
}

char* getenv(const char* name) {
  size_t n = strlen(name);
  for (char** e = __environ; *e != NULL; ++e) {
    if (strncmp(*e, name, n) == 0 && (*e)[n] == '=') return *e + n + 1;
  }
  return NULL;
}

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int mode = (flags & O_CREAT) != 0 ? va_arg(rest, int) : 0;
  va_end(rest);
  return (int)syscall(SYS_open, path, flags, mode);
}

int close(int fd) { return (int)syscall(SYS_close, fd); }
int unlink(const char* path) { return (int)syscall(SYS_unlink, path); }
int rename(const char* from, const char* to) { return (int)syscall(SYS_rename, from, to); }
int fstat(int fd, struct stat* out) { return (int)syscall(SYS_fstat, fd, out); }

/* Programs are started the way the stub starts them: a few descriptors put in place, at most a
 * working folder. The actions keep them in the fields of the C library's type: the count of
 * descriptors in `__used`, each with its place in `__pad`, the folder in `__actions`. */
int posix_spawn_file_actions_init(posix_spawn_file_actions_t* actions) {
  actions->__used = 0;
  actions->__actions = NULL;
  return 0;
}

int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t* actions) {
  (void)actions;
  return 0;
}

int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t* actions, int fd, int to) {
  int* at = actions->__pad + 2 * actions->__used;
  if (at == actions->__pad + 16) return ENOMEM;
  at[0] = fd;
  at[1] = to;
  ++actions->__used;
  return 0;
}

int posix_spawn_file_actions_addchdir_np(posix_spawn_file_actions_t* actions, const char* path) {
  actions->__actions = (struct __spawn_action*)path;
  return 0;
}

/* A program that cannot be started (its descriptors, its folder or the program itself) is
 * reported as the C library reports it: the error, and no process left. The child tells it
 * through a pipe closed on exec: nothing read means the program runs. */
int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  (void)attributes;
  int report[2], failure = 0;
  if (syscall(SYS_pipe2, report, O_CLOEXEC) != 0) return errno;
  const long child = syscall(SYS_fork);
  if (child == 0) {
    /* The stub ignores the file-size signal for its own writes (stub_loader.c); the program
     * started has it as it would have had it. */
    static const unsigned long default_action[4] = {0, 0, 0, 0};
    long r = syscall(SYS_rt_sigaction, SIGXFSZ, default_action, NULL, 8);
    for (int i = 0; actions != NULL && r >= 0 && i < actions->__used; ++i)
      r = syscall(SYS_dup2, actions->__pad[2 * i], actions->__pad[2 * i + 1]);
    if (r >= 0 && actions != NULL && actions->__actions != NULL)
      r = syscall(SYS_chdir, actions->__actions);
    if (r >= 0) syscall(SYS_execve, path, argv, envp);
    failure = errno;
    syscall(SYS_write, report[1], &failure, sizeof failure);
    syscall(SYS_exit_group, 127);
  }
  if (child < 0) failure = errno;
  syscall(SYS_close, report[1]);
  while (child > 0 && syscall(SYS_read, report[0], &failure, sizeof failure) < 0 && errno == EINTR) {
  }
  syscall(SYS_close, report[0]);
  if (failure != 0 && child > 0) syscall(SYS_wait4, child, NULL, 0, NULL);
  if (failure == 0) *pid = (pid_t)child;
  return failure;
}

#pragma GCC visibility pop
