#include "install/installer/extract_entry.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/ini_file.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/drives.h"
#include "install/installer/engine_texts.h"
#include "install/installer/install_log.h"
#include "install/installer/listed_folder.h"
#include "install/installer/run_files.h"
#include "install/installer/written_file_systems.h"

namespace velna::install {
namespace {

bool IsProgramData(const unsigned char* data, int32_t count) {
  return (count >= 4 && memcmp(data,
                               "\x7F"
                               "ELF",
                               4) == 0) ||
         (count >= 2 && data[0] == '#' && data[1] == '!');
}

// The temporary file "_qb…" in the target's folder, opened for writing; -1 when it cannot be
// made. A name another file holds is passed over. With `record`, the list names it before it is
// made, as not yet made (and forgets it again when the name was another's), and then with what
// it is: a kill between the two leaves an empty file that the next start finds.
int MakeSiblingTemp(InstallerState* state, const char* sys_target, bool record, char* sys_temp,
                    size_t size, uint64_t* made) {
  const off_t serial = state->log_list_size;
  char temp[kPathSize];
  for (int tag = 0; tag < 100; ++tag) {
    const off_t at = state->log_list_size;
    if (!RunSiblingName(sys_target, serial, tag, sys_temp, size) ||
        (record && (!FromSystemPath(sys_temp, temp) ||
                    !InstallLogAddFile(state, temp, kNoRecord, false))))
      return -1;
    const int fd = open(sys_temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST && (!record || KernelTruncate(state->log_list_fd, at) == 0)) {
        state->log_list_size = at;
        continue;
      }
      return -1;
    }
    *made = IdentityOf(fd, "");
    if (*made != 0 && (!record || InstallLogAddFile(state, temp, {*made, 0, 0}, false))) return fd;
    close(fd);
    unlink(sys_temp);
    return -1;
  }
  return -1;
}

// How the new file (identity `made`) takes the target's place: whether something is there (a
// file, a link) and the "_qb…" name that keeps it for the rollback (a name nothing holds).
struct Placement {
  bool exists, backed;
  char sys_backup[kSystemPathSize];
};

// The log learns of the backup that keeps what stands at the target now, marked "*" with the old
// file's identity so that only that backup is ever put back, and the list reaches the disk
// before the old file is moved; the backup's name (a name nothing holds, in `p`) holds the
// offset of the target's record.
bool PlanBackup(InstallerState* state, const char* target, const char* sys_target, uint64_t made,
                Placement* p) {
  FileRecord r = {made, IdentityAt(sys_target), kBackupTag};
  const off_t serial = state->log_list_size;
  state->backups_kept = true;
  while (!RunSiblingName(sys_target, serial, r.tag, p->sys_backup, sizeof p->sys_backup) ||
         IdentityAt(p->sys_backup) != 0) {
    if (++r.tag == kBackupTag + 100) return false;
  }
  return InstallLogAddFile(state, target, r, true, '*');
}

// Before any data is written, the log learns what the run will change: with `record` the target,
// marked "*" when it replaces something (PlanBackup) (the temporary file is in it already). The
// list reaches the disk before an old file is moved or a rename is scheduled: a kill or a power
// loss never leaves a change to the player's files that the log does not know. (A new file the
// log lost to a power loss only stays.)
bool PlanPlacement(InstallerState* state, const char* target, const char* sys_target,
                   ExtractRecord record, uint64_t made, bool in_use, Placement* p) {
  struct stat facts;
  p->exists = KernelLinkStat(sys_target, &facts) == 0;
  if (p->exists && S_ISDIR(facts.st_mode)) return false;
  p->backed = p->exists && record != ExtractRecord::None && !in_use;
  const bool target_logged = !in_use && (p->backed || (!p->exists && record == ExtractRecord::All));
  if (record == ExtractRecord::None) return true;
  if (!target_logged) return !in_use || InstallLogFlush(state);
  if (p->backed) return PlanBackup(state, target, sys_target, made, p);
  return InstallLogAddFile(state, target, {made, 0, kBackupTag}, false);
}

// Puts the new file (identity `made`) in place as planned: the old one kept as a second name (a
// link to it), so the target holds the old or the new content whole at every moment. A target
// that was free when planned is looked at again at the rename: something that appeared there
// meanwhile is kept as a backup too (the log learns of it first), never replaced unseen. (Its
// data need no flush first: until the installation is flushed whole and marked finished, a
// rollback puts the backup back.)
bool PutInPlace(InstallerState* state, const char* target, uint64_t made, ExtractRecord record,
                Placement* p, const char* sys_temp, const char* sys_target) {
  if (!p->exists && record != ExtractRecord::None) {
    if (KernelRenameNoReplace(sys_temp, sys_target) == 0) return true;
    // A file system without it (EINVAL) renames as it can below, where any other failure
    // shows again.
    if (errno == EEXIST) {
      if (!PlanBackup(state, target, sys_target, made, p)) return false;
      p->exists = p->backed = true;
    }
  }
  if (p->backed && KernelLink(sys_target, p->sys_backup) != 0 &&
      (errno == EEXIST || rename(sys_target, p->sys_backup) != 0))
    return false;
  if (rename(sys_temp, sys_target) == 0) return true;
  if (p->backed) RestoreReplacedFile(p->sys_backup, sys_target);
  return false;
}

// The file the target replaces under another spelling leaves its name for the backup planned
// for it: linked there first, so that a kill between the two leaves two names of the old file.
// A name that is the new file itself (`made`: the volume took the two names for one entry) stays
// with it: moved, it would take the file just written.
bool MoveAside(const Placement& p, const char* sys_other, uint64_t made = 0) {
  if (made != 0 && IdentityAt(sys_other) == made) return true;
  if (KernelLink(sys_other, p.sys_backup) == 0) return unlink(sys_other) == 0;
  return errno != EEXIST && rename(sys_other, p.sys_backup) == 0;
}

// The target is in use: the new content stays in its "_qb" file, which the log already names
// so that a rollback removes it, and replaces the target at the next start when the user may
// schedule that.
bool DeferReplacement(InstallerState* state, const char* target, const char* sys_temp) {
  char temp[kPathSize];
  if (!FromSystemPath(sys_temp, temp)) return false;
  state->extract_deferred = true;
  if (IsAdmin(state)) {
    char wininit[kPathSize], record[2 * kPathSize + 2];
    JoinPath(state->variables[kWinDir], "WININIT.INI", wininit);
    snprintf(record, sizeof record, "%s\x1F%s", target, temp);
    if (!InstallLogAdd(state, kLogRename, record) ||
        !IniWriteString("Rename", target, temp, wininit))
      return false;
    state->restart_needed = true;
  } else {
    WarnWithPath(state, EngineText::AdminWarning, target);
  }
  return true;
}

}  // namespace

int SetAsideReplacedFile(InstallerState* state, const char* path) {
  char sys[kSystemPathSize];
  Placement aside;
  aside.exists = true;
  return ToSystemPath(path, sys, sizeof sys) && PlanBackup(state, path, sys, 0, &aside) && MoveAside(aside, sys)
             ? 1
             : 0;
}

time_t DosTimeToLocal(uint32_t stamp) {
  struct tm moment;
  memset(&moment, 0, sizeof moment);
  const uint32_t date = stamp >> 16, time_of_day = stamp & 0xFFFF;
  moment.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
  moment.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  moment.tm_mday = static_cast<int>(date & 0x1F);
  moment.tm_hour = static_cast<int>(time_of_day >> 11);
  moment.tm_min = static_cast<int>((time_of_day >> 5) & 0x3F);
  moment.tm_sec = static_cast<int>(time_of_day & 0x1F) * 2;
  moment.tm_isdst = -1;
  return mktime(&moment);
}

int64_t ExtractEntryToFile(InstallerState* state, const char* target, ExtractRecord record,
                           bool* replaced, const char (*others)[kPathSize], int other_count) {
  bool replaced_here = false;
  if (replaced == nullptr) replaced = &replaced_here;
  *replaced = false;
  state->extract_deferred = false;
  char sys_target[kSystemPathSize], sys_temp[kSystemPathSize];
  uint64_t made = 0;
  const bool in_use =
      state->reports.in_use != nullptr && state->reports.in_use(state->reports.user, target);
  Placement placement;
  const int fd = ToSystemPath(target, sys_target, sizeof sys_target)
                     ? MakeSiblingTemp(state, sys_target, record != ExtractRecord::None,
                                       sys_temp, sizeof sys_temp, &made)
                     : -1;
  if (fd < 0) {
    if (state->messages_enabled) ShowInstallFileError(state, target);
    return kNotWritten;
  }
  // Every failure from here on removes the temporary file and leaves the target alone.
  bool archive_failed = false,
       write_failed =
           !PlanPlacement(state, target, sys_target, record, made, in_use, &placement);
  // The old files under other names are backed up as a replaced target is (the log knows each
  // first); a file in use is replaced at the next start, under the very name only.
  char sys_others[kMostSpellings][kSystemPathSize];
  Placement moved[kMostSpellings];
  const char* moved_names[kMostSpellings];
  int moving = 0;
  for (int i = 0; i < other_count && i < kMostSpellings && !write_failed && !in_use && record != ExtractRecord::None;
       ++i) {
    if (!ToSystemPath(others[i], sys_others[moving], sizeof sys_others[moving]) ||
        IdentityAt(sys_others[moving]) == 0)
      continue;
    moved[moving].exists = true;
    moved_names[moving] = others[i];
    if (!PlanBackup(state, others[i], sys_others[moving], made, &moved[moving])) write_failed = true;
    ++moving;
  }
  int64_t total = 0;
  // As the umask allows, as tar makes files (no thread of the setup makes a file meanwhile).
  const mode_t mask = umask(0);
  umask(mask);
  mode_t mode = 0666 & ~mask;
  if (write_failed) {
  } else if (ArchiveBeginExtract(state->reader) != 0) {
    archive_failed = true;
  } else {
    for (;;) {
      const int32_t count = ArchiveRead(state->reader, state->buffer, kArchiveBufferSize);
      if (count < 0) {
        ArchiveEndExtract(state->reader);
        archive_failed = true;
        break;
      }
      if (count == 0) {
        if (ArchiveEndExtract(state->reader) != 0) archive_failed = true;
        break;
      }
      if (total == 0 && IsProgramData(state->buffer, count)) mode = 0777 & ~mask;
      if (!WriteExact(fd, state->buffer, static_cast<uint32_t>(count))) {
        ArchiveEndExtract(state->reader);
        write_failed = true;
        break;
      }
      total += count;
      if (!state->abort_requested && state->reports.bytes_done != nullptr)
        state->reports.bytes_done(state->reports.user, static_cast<uint32_t>(count));
    }
  }
  if (!archive_failed && !write_failed) {
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {DosTimeToLocal(state->reader->time_stamp), 0}};
    // The data of a file that replaces another reach the disk before its name does: a power
    // loss never leaves a replaced file empty. A new file is in the log before it is in place,
    // so a power loss that leaves it half-written leaves it to the rollback; the installation
    // is flushed whole before it is marked finished.
    if (KernelChangeMode(fd, mode) != 0 || KernelSetTimes(fd, times) != 0 ||
        ((placement.exists || moving > 0) && KernelFlushFile(fd) != 0))
      write_failed = true;
    if (!NoteWrittenFile(state, fd)) write_failed = true;
  }
  if (close(fd) != 0) write_failed = true;
  if (!archive_failed && !write_failed &&
      (in_use ? !DeferReplacement(state, target, sys_temp)
              : !PutInPlace(state, target, made, record, &placement, sys_temp, sys_target)))
    write_failed = true;
  // Past the rename a failure leaves the new file to the rollback, which the caller starts.
  for (int i = 0; i < moving && !archive_failed && !write_failed; ++i) {
    if (MoveAside(moved[i], sys_others[i], made)) continue;
    if (state->messages_enabled) ShowInstallFileError(state, moved_names[i]);
    return kNotWritten;
  }
  *replaced = placement.exists || moving > 0;
  if (archive_failed || write_failed) {
    unlink(sys_temp);
    if (state->messages_enabled) {
      if (archive_failed) {
        ShowArchiveError(state);
      } else {
        ShowInstallFileError(state, target);
      }
    }
    return archive_failed ? -1 : kNotWritten;
  }
  return total;
}

}  // namespace velna::install
