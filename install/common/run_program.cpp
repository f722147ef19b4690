/*
 * Starts another program by fork and exec and learns at once whether that failed. RunProgram
 * checks and converts the Windows-form path, arguments and folder, then hands system text to
 * StartProgram, which makes the child and reads its report. A process id comes back only when no
 * failure was reported, and waiting for that process is then up to the caller.
 */
#include "install/common/run_program.h"

#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "platform/sys/clean_start.h"
#include "platform/sys/starter_end.h"

namespace velna::install {

pid_t StartProgram(const char* path, char* const argv[], char* const envp[], const int standard[3],
                   const char* folder, bool ends_with_this) {
  // The child tells a failure through a pipe closed on exec: nothing read means it runs.
  int report[2], failure = 0;
  if (KernelPipe(report, O_CLOEXEC) != 0) return -1;
  const pid_t starter = static_cast<pid_t>(syscall(SYS_getpid));
  const pid_t child = static_cast<pid_t>(syscall(SYS_fork));
  if (child == 0) {
    // This program gone already: nobody waits for the child or reads its report.
    if (ends_with_this && !sys::EndWithStarter(starter)) syscall(SYS_exit_group, 127);
    long r = 0;
    for (int fd = 0; fd < 3 && r >= 0; ++fd) {
      // A negative entry leaves that stream as inherited. dup2 clears close-on-exec on the copy,
      // but a descriptor already in place needs the flag cleared by hand, or exec would close it.
      if (standard[fd] >= 0)
        r = standard[fd] == fd ? syscall(SYS_fcntl, fd, F_SETFD, 0) : syscall(SYS_dup2, standard[fd], fd);
    }
    // What this program's own starter had it ignore goes on; SIGXFSZ it ignores for itself.
    sys::StartClean(~sys::SignalBit(SIGXFSZ));
    if (r >= 0 && folder != nullptr) r = syscall(SYS_chdir, folder);
    if (r >= 0) syscall(SYS_execve, path, argv, envp);
    failure = errno;
    KernelWrite(report[1], &failure, sizeof failure);
    syscall(SYS_exit_group, 127);
  }
  if (child < 0) failure = errno;
  // This copy of the write end must go before the read: while it is open, the pipe has no end and
  // the read would hang after a successful exec.
  close(report[1]);
  while (child > 0 && KernelRead(report[0], &failure, sizeof failure) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (failure == 0) return child;
  if (child > 0) {
    // The failed child is collected here, as the caller gets no id to wait for.
    while (KernelWaitChild(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  // The calls above may have changed errno.
  errno = failure;
  return -1;
}

int RunProgram(const char* path, const char* arguments, bool wait) {
  char program[kPathSize];
  CopyBounded(kPathSize, program, path);
  TrimBlanks(program);
  char sys_program[kSystemPathSize];
  if (!FileExists(program) || !ToSystemPath(program, sys_program, sizeof sys_program)) return 0;
  char sys_arguments[kSystemPathSize * 2];
  const bool has_arguments = !IsBlank(arguments);
  if (has_arguments && !Cp949ToUtf8(arguments, sys_arguments, sizeof sys_arguments)) return 0;
  char folder[kPathSize];
  GetPathFolder(program, folder);
  char sys_folder[kSystemPathSize];
  const bool in_folder = FolderExists(folder) && ToSystemPath(folder, sys_folder, sizeof sys_folder);
  // The arguments go over as one argv entry, not split at blanks: "/s /q" arrives as a single
  // argument.
  char* argv[3] = {sys_program, has_arguments ? sys_arguments : nullptr, nullptr};
  const int standard[3] = {-1, -1, -1};
  const pid_t pid = StartProgram(sys_program, argv, __environ, standard, in_folder ? sys_folder : nullptr);
  if (pid < 0) return 0;
  if (wait) {
    int status = 0;
    while (KernelWaitChild(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // 1 says the program started; how it ended is not reported, even after a wait.
  return 1;
}

}  // namespace velna::install
