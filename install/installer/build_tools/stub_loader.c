/* The installer stub as every setup file starts: the installer itself lies deflated behind this
 * loader, which inflates it into an anonymous file and runs it in this process's place. That
 * leaves the 51200 bytes of the stub for more installer than fits them unpacked.
 * The inflated program has no file of its own, so it is told of the setup file, as
 *   <its name> <the file held: "/proc/self/fd/N", or the number of the error that refused it>
 *   [<the line the setup was started with> [<what followed it>]]
 * The setup is read through that descriptor to the end: its name may name another file by the
 * time the installer looks (replaced or deleted while it starts). */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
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
  static char own[PATH_MAX + 1], held[32];
  /* A standard descriptor left closed would be the next file opened: the setup read as the
   * player's answers, or the output written into a file. */
  int fd;
  while ((fd = open("/dev/null", O_RDWR)) >= 0 && fd <= 2) {
  }
  if (fd > 2) close(fd);
  /* A file-size limit then fails the write that passes it, which says why, rather than killing
   * the run without a word. The installer keeps this. */
  signal(SIGXFSZ, SIG_IGN);
  /* Held open across the exec below: not close-on-exec. */
  const int setup = open("/proc/self/exe", O_RDONLY);
  if (setup >= 0)
    snprintf(held, sizeof held, "/proc/self/fd/%d", setup);
  else
    snprintf(held, sizeof held, "%d", errno);
  /* Past the link's bound the installer is given no name and says it cannot start. */
  const ssize_t n = readlink("/proc/self/exe", own, PATH_MAX);
  own[n > 0 ? n : 0] = '\0';
  /* Without arguments (argc 0) argv holds none to pass on. */
  char* args[] = {own, held, argc > 1 ? argv[1] : NULL, argc > 2 ? argv[2] : NULL, NULL};
  /* Where anonymous files run only when asked to, ask; kernels that know no such flag refuse it. */
  fd = memfd_create("vlninst10", MFD_CLOEXEC | MFD_EXEC);
  if (fd < 0 && errno == EINVAL) fd = memfd_create("vlninst10", MFD_CLOEXEC);
  uLongf size = sizeof program;
  const char* why = NULL;
  if (fd >= 0 && uncompress(program, &size, kPackedProgram, sizeof kPackedProgram) != Z_OK)
    why = "this setup file is damaged; get a new copy";
  for (uLongf done = 0; fd >= 0 && why == NULL;) {
    if (done == size) {
      fexecve(fd, args, envp);
      break;
    }
    /* A short write is followed by one that fails and says why (past a file-size limit). */
    const ssize_t wrote = write(fd, program + done, size - done);
    if (wrote <= 0) break;
    done += (uLongf)wrote;
  }
  fprintf(stderr, "[error] vlninst10: the installer cannot start: %s\n",
          why != NULL ? why : strerror(errno));
  return 255;
}
