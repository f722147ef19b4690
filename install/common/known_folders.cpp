/*
 * Derives two per-user locations from environment variables and returns them as Windows-form
 * paths. A candidate is made plain in system form first and converted afterwards, so the checks on
 * room and blankness see the final text. The temporary folder search falls back on the Windows
 * folder and creates what is missing, while the Windows folder lookup itself touches nothing on
 * disk.
 */
#include "install/common/known_folders.h"

#include <stdlib.h>
#include <string.h>

#include "install/common/file_utils.h"
#include "install/common/folder_walk.h"
#include "install/common/path_utils.h"
#include "install/common/plain_paths.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {

int GetWindowsFolder(char* out) {
  out[0] = '\0';
  char sys[kSystemPathSize];
  const char* data = getenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  if (data != nullptr && data[0] == '/') {
    CopyBounded(sizeof sys, sys, data);
  } else if (home != nullptr && home[0] == '/') {
    CopyBounded(sizeof sys, sys, home);
    AppendBounded(sizeof sys, sys, "/.local/share");
  } else {
    return 0;
  }
  AppendBounded(sizeof sys, sys, "/velna/windows");
  // Recorded plain: every folder judged below it (what a rollback may touch among them) is
  // the one the system finds.
  if (PlainSystemPath(sys, sys, sizeof sys) && FromSystemPath(sys, out) &&
      strlen(out) + kWindowsFolderRoom < kPathSize)
    return 1;
  // The conversion may have filled the buffer before the room test failed, so it is emptied again.
  out[0] = '\0';
  return 0;
}

int GetTempFolder(char* out) {
  const char* const names[] = {"TEMP", "TMP", "TMPDIR"};
  char candidate[kPathSize], plain[kSystemPathSize];
  // Rounds 0 to 2 take the variables in order; round 3, past the end of names, is the Windows
  // folder.
  for (int i = 0; i <= 3; ++i) {
    if (i < 3) {
      const char* value = getenv(names[i]);
      // The environment holds system paths; a relative one would move with the working folder.
      if (value == nullptr || !PlainSystemPath(value, plain, sizeof plain) ||
          !FromSystemPath(plain, candidate))
        continue;
    } else if (!GetWindowsFolder(candidate)) {
      continue;
    }
    RemoveBackslash(candidate);
    if (IsBlank(candidate)) continue;
    if (!FolderExists(candidate)) {
      FolderWalk walk;
      const char* made = CreateNextFolder(&walk, candidate);
      while (made != nullptr) made = CreateNextFolder(&walk, nullptr);
    }
    // Existence decides, not what the walk reported, so a failed creation just moves on to the
    // next candidate.
    if (FolderExists(candidate)) {
      CopyBounded(kPathSize, out, candidate);
      return 1;
    }
  }
  out[0] = '\0';
  return 0;
}

}  // namespace velna::install
