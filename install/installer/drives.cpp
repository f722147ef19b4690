/*
 * Answers questions about the drive under a path from kernel facts, and gets the user to supply a
 * missing archive volume. The path queries first climb to the nearest existing folder, so a target
 * not yet created still gets an answer, and a failed climb gives 0. AskForVolume picks its wording
 * by the removable test, then repeats its question through the state's callback until the file
 * appears or the user declines, which raises the shared abort flag.
 */
#include "install/installer/drives.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "install/archive/archive_format.h"
#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/engine_texts.h"

namespace velna::install {
namespace {

// "1" in a /sys attribute file.
bool SysFlagSet(const char* file) {
  const int fd = open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char c = 0;
  const bool set = KernelRead(fd, &c, 1) == 1 && c == '1';
  close(fd);
  return set;
}

// The nearest existing folder of the path, in the system's form.
bool ExistingSystemFolder(const char* path, char* sys, size_t size) {
  char folder[kPathSize];
  CopyBounded(kPathSize, folder, path);
  // With just C:\Games present, C:\Games\New\Data succeeds on the third try. The climb ends when a
  // folder is its own parent or has none, and 64 steps bound it in any case.
  for (int depth = 0; depth < 64; ++depth) {
    if (ToSystemPath(folder, sys, size) && KernelAccess(sys, F_OK) == 0) return true;
    char parent[kPathSize];
    GetPathFolder(folder, parent);
    if (strcmp(parent, folder) == 0 || parent[0] == '\0') return false;
    CopyBounded(kPathSize, folder, parent);
  }
  return false;
}

// The volume text with its two values in the language's order: Korean names the place first.
// `out` holds 2 * kSystemPathSize.
void VolumeText(const InstallerState* state, EngineText which, const char* place,
                const char* volume, char* out) {
  const bool korean = state->language == 0;
  FormatWithPaths(EngineTextOf(state, which), korean ? place : volume, korean ? volume : place,
                  out);
}

int Ask(const InstallerState* state, const char* text, bool retry_cancel) {
  // Without a callback the answer is 0, which the retry loops take as Cancel, so they end instead
  // of spinning.
  if (state->reports.ask == nullptr) return 0;
  return state->reports.ask(state->reports.user, text, retry_cancel);
}

}  // namespace

int IsRemovableDrive(const char* path) {
  char sys[kSystemPathSize];
  struct stat facts;
  if (!ExistingSystemFolder(path, sys, sizeof sys) || KernelStat(sys, &facts) != 0) return 0;
  char attribute[96];
  // The device numbers as the kernel splits them (what major() and minor() compute).
  const uint64_t dev = facts.st_dev;
  // Each number is stored in two pieces. 0x801 gives 8:1; 0x100800 gives major 8 and minor 256,
  // whose upper bits sit from bit 20 on.
  const unsigned dev_major =
      static_cast<unsigned>(((dev >> 8) & 0xFFF) | ((dev >> 32) & ~0xFFFull));
  const unsigned dev_minor = static_cast<unsigned>((dev & 0xFF) | ((dev >> 12) & ~0xFFull));
  // The device's own flag, then (a partition's flag is its disk's) its parent's.
  for (int up = 0; up < 2; ++up) {
    // The numbered entry is a link into the device tree, so "../" leads from a partition's folder
    // to its disk's. For 8:1 the first open finds no such file and the second reads the disk's
    // flag.
    snprintf(attribute, sizeof attribute, "/sys/dev/block/%u:%u/%sremovable", dev_major,
             dev_minor, up != 0 ? "../" : "");
    if (SysFlagSet(attribute)) return 1;
  }
  return 0;
}

uint32_t GetFreeBytes(const char* path) {
  char sys[kSystemPathSize];
  struct statfs facts;
  if (!ExistingSystemFolder(path, sys, sizeof sys) || KernelFileSystemFacts(sys, &facts) != 0)
    return 0;
  // Clipped to 32 bits; checked by division so the product never overflows.
  const uint64_t blocks = facts.f_bavail, block_size = facts.f_frsize;
  // With 4096-byte blocks the limit is 1048575: one block more is 4 GiB and gives the clipped
  // value. The zero test guards the division.
  if (block_size != 0 && blocks > 0xFFFFFFFFull / block_size) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(blocks * block_size);
}

int GetMountFolder(const char* path, char* out) {
  char sys[kSystemPathSize], above[kSystemPathSize];
  struct stat facts, up;
  out[0] = '\0';
  if (!ExistingSystemFolder(path, sys, sizeof sys) || KernelStat(sys, &facts) != 0) return 0;
  for (;;) {
    // `sys` stays the highest folder known to be on the starting device. From /mnt/a/b with a
    // mount at /mnt/a, it moves up to /mnt/a, sees another device at /mnt and stops there. The
    // root ends the loop by being equal to its own parent.
    CopyBounded(sizeof above, above, sys);
    char* slash = strrchr(above, '/');
    if (slash == nullptr) return 0;
    slash[slash == above ? 1 : 0] = '\0';  // the root above a folder in it
    if (strcmp(above, sys) == 0 || KernelStat(above, &up) != 0 || up.st_dev != facts.st_dev) break;
    CopyBounded(sizeof sys, sys, above);
  }
  return FromSystemPath(sys, out);
}

int IsWindowsNT() { return 1; }

int IsAdmin(const InstallerState* state) {
  if (KernelOwnUser() == 0) return 1;
  char sys[kSystemPathSize];
  return ToSystemPath(state->variables[kWinDir], sys, sizeof sys) && KernelAccess(sys, W_OK) == 0 ? 1 : 0;
}

int AskForVolume(void* user, uint32_t number) {
  InstallerState* state = static_cast<InstallerState*>(user);
  char volume[kPathSize];
  // A number that yields no path fails without a box and leaves the abort flag as it was.
  if (!ArchiveVolumePath(state->setup_path, number, volume)) return -1;
  if (FileExists(volume)) return 0;
  char text[3 * kSystemPathSize], place[kPathSize], name[kPathSize];
  GetPathFileName(volume, name);
  if (IsRemovableDrive(volume)) {
    GetPathRoot(volume, place);
    VolumeText(state, EngineText::InsertVolume, place, name, text);
    // This answer is ignored: the box has no Cancel, and the loop below looks for the file before
    // it asks again.
    Ask(state, text, false);
    VolumeText(state, EngineText::VolumeMissingOnDrive, place, name, text);
    for (;;) {
      if (FileExists(volume)) return 0;
      if (!Ask(state, text, true)) break;
    }
  } else {
    GetPathFolder(volume, place);
    VolumeText(state, EngineText::VolumeMissingInFolder, place, name, text);
    for (;;) {
      // Here the question comes first, as the file was found missing just above and nobody has
      // been prompted since.
      if (!Ask(state, text, true)) break;
      if (FileExists(volume)) return 0;
    }
  }
  // Set before returning, so that ShowArchiveError stays quiet about the failed open and does not
  // mark the setup damaged.
  state->abort_requested = true;
  return -1;
}

}  // namespace velna::install
