/* The installer stub as every setup file starts: the installer itself lies deflated behind this
 * loader, which inflates it into an anonymous file and runs it in this process's place. That
 * leaves the 51200 bytes of the stub for more installer than fits them unpacked. The inflated
 * program has no file of its own, so its first argument names the setup file instead. */
#define _GNU_SOURCE
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include "install/installer/packed_program.inc"

#ifndef MFD_EXEC
#define MFD_EXEC 0x10U
#endif

int main(int argc, char** argv, char** envp) {
  static unsigned char program[kProgramSize];
  static char own[PATH_MAX + 1];
  char* alone[] = {own, NULL};
  char** args = argc > 0 ? argv : alone;
  /* Past the link's bound the installer is given no name and says it cannot start. */
  const ssize_t n = readlink("/proc/self/exe", own, PATH_MAX);
  own[n > 0 ? n : 0] = '\0';
  args[0] = own;
  /* Where anonymous files run only when asked to, ask; kernels that know no such flag refuse it. */
  int fd = memfd_create("vlninst10", MFD_CLOEXEC | MFD_EXEC);
  if (fd < 0 && errno == EINVAL) fd = memfd_create("vlninst10", MFD_CLOEXEC);
  uLongf size = sizeof program;
  if (fd >= 0 && uncompress(program, &size, kPackedProgram, sizeof kPackedProgram) != Z_OK)
    errno = ENOEXEC;  /* the stub's own bytes are damaged */
  else if (fd >= 0 && write(fd, program, size) == (ssize_t)size)
    fexecve(fd, args, envp);
  fprintf(stderr, "[error] vlninst10: the installer cannot start: %s\n", strerror(errno));
  return 255;
}
