/* The few C library functions the installer stub keeps to itself: each of the library's costs
 * the stub a symbol, its name, a relocation and a table slot, more than these small loops (the
 * stub's strings are short). The file calls go straight to the kernel. Hidden: the libraries the
 * stub loads keep the C library's own. */
#include <fcntl.h>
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

#pragma GCC visibility pop
