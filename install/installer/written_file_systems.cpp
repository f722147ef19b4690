#include "install/installer/written_file_systems.h"

#include <sys/stat.h>
#include <unistd.h>

#include "install/common/kernel_calls.h"

namespace velna::install {

int NoteWrittenFile(InstallerState* state, int fd) {
  struct stat facts;
  const int count = state->written_count;
  if (fstat(fd, &facts) == 0) {
    for (int i = 0; i < count; ++i) {
      if (state->written_devices[i] == facts.st_dev) return 1;
    }
    if (count < kWrittenFileSystems &&
        (state->written_fds[count] = KernelDuplicate(fd)) >= 0) {
      state->written_devices[count] = facts.st_dev;
      state->written_count = count + 1;
      return 1;
    }
  }
  return KernelFlushFile(fd) == 0 ? 1 : 0;
}

int ReleaseWrittenFiles(InstallerState* state, bool flush) {
  int flushed = 1;
  for (int i = 0; i < state->written_count; ++i) {
    if (flush && KernelSyncFileSystem(state->written_fds[i]) != 0) flushed = 0;
    close(state->written_fds[i]);
  }
  state->written_count = 0;
  return flushed;
}

}  // namespace velna::install
