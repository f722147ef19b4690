/*
 * Holds one duplicated descriptor per file system written to, so that one sync of each covers the
 * files noted there. NoteWrittenFile fills the state's parallel arrays of devices and descriptors;
 * ReleaseWrittenFiles syncs through them, closes them and empties the list. The result of a
 * flushing release decides whether CommitInstall may mark the run whole.
 */
#include "install/installer/written_file_systems.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/kernel_calls.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/drives.h"
#include "install/installer/engine_texts.h"

namespace velna::install {
namespace {

// Unless an abort was asked for, the box naming the flush that failed and the folder its file
// system is mounted at (the file held for it when that is not known).
void ShowFlushError(const InstallerState* state, int fd) {
  if (state->abort_requested || state->reports.error == nullptr) return;
  char link[32], sys[kSystemPathSize], path[kPathSize], mount[kPathSize];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const long n = KernelReadLink(link, sys, sizeof sys - 1);
  // The link's text comes without an end, hence the byte kept free above; a failed read leaves an
  // empty path.
  sys[n > 0 ? n : 0] = '\0';
  if (!FromSystemPath(sys, path)) path[0] = '\0';
  if (!GetMountFolder(path, mount)) CopyBounded(kPathSize, mount, path);
  char text[2 * kSystemPathSize];
  state->reports.error(state->reports.user,
                       FormatWithPath(EngineTextOf(state, EngineText::FlushFailed), mount, text));
}

}  // namespace

int NoteWrittenFile(InstallerState* state, int fd) {
  struct stat facts;
  const int count = state->written_count;
  if (fstat(fd, &facts) == 0) {
    for (int i = 0; i < count; ++i) {
      if (state->written_devices[i] == facts.st_dev) return 1;
    }
    // The duplicate stays open when the caller closes `fd`. The count rises only once it is made,
    // so a failed one is never synced or closed, and the file is flushed below instead.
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
    if (flush && KernelSyncFileSystem(state->written_fds[i]) != 0) {
      // Shown before the close, since the box reads the path through this descriptor. The loop
      // goes on after a failure: the others still need their sync and close.
      if (flushed) ShowFlushError(state, state->written_fds[i]);
      flushed = 0;
    }
    close(state->written_fds[i]);
  }
  state->written_count = 0;
  return flushed;
}

}  // namespace velna::install
