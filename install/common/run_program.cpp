#include "install/common/run_program.h"

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"



namespace velna::install {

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
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  if (FolderExists(folder) && ToSystemPath(folder, sys_folder, sizeof sys_folder)) {
    posix_spawn_file_actions_addchdir_np(&actions, sys_folder);
  }
  char* argv[3] = {sys_program, has_arguments ? sys_arguments : nullptr, nullptr};
  pid_t pid = 0;
  const int r = posix_spawn(&pid, sys_program, &actions, nullptr, argv, __environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return 0;
  if (wait) {
    int status = 0;
    while (KernelWaitChild(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return 1;
}

}  // namespace velna::install
