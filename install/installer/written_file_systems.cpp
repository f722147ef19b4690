#include "install/installer/written_file_systems.h"

#include <sys/stat.h>
#include <unistd.h>

#include "install/common/kernel_calls.h"

namespace velna::install {

void NoteWrittenFile(InstallerState* state, int fd) {
  struct stat facts;
  const int count = state->written_count;
  if (state->flush_everything) return;
  if (fstat(fd, &facts) == 0) {
    for (int i = 0; i < count; ++i) {
      if (state->written_devices[i] == facts.st_dev) return;
    }
    if (count < kWrittenFileSystems &&
        (state->written_fds[count] = KernelDuplicate(fd)) >= 0) {
      state->written_devices[count] = facts.st_dev;
      state->written_count = count + 1;
      return;
    }
  }
  state->flush_everything = true;
}

void ReleaseWrittenFiles(InstallerState* state, bool flush) {
  if (flush && state->flush_everything) KernelSyncAll();
  for (int i = 0; i < state->written_count; ++i) {
    if (flush) KernelSyncFileSystem(state->written_fds[i]);
    close(state->written_fds[i]);
  }
  state->written_count = 0;
  state->flush_everything = false;
}

}  // namespace velna::install
