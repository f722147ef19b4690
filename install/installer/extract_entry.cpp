#include "install/installer/extract_entry.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/ini_file.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/drives.h"
#include "install/installer/engine_texts.h"
#include "install/installer/install_log.h"

namespace velna::install {
namespace {

bool IsProgramData(const unsigned char* data, int32_t count) {
  return (count >= 4 && memcmp(data,
                               "\x7F"
                               "ELF",
                               4) == 0) ||
         (count >= 2 && data[0] == '#' && data[1] == '!');
}

// The temporary file "_qbXXXXXX" in the target's folder; -1 when it cannot be made.
int MakeSiblingTemp(const char* sys_target, char* sys_temp, size_t size) {
  const char* slash = strrchr(sys_target, '/');
  const size_t folder_length = slash != nullptr ? static_cast<size_t>(slash - sys_target) + 1 : 0;
  if (folder_length + sizeof "_qbXXXXXX" > size) return -1;
  memcpy(sys_temp, sys_target, folder_length);
  memcpy(sys_temp + folder_length, "_qbXXXXXX", sizeof "_qbXXXXXX");
  return mkstemp(sys_temp);
}

// Puts the new file in place; with `backup`, an existing regular file moves aside first.
bool PutInPlace(const char* sys_temp, const char* sys_target, char* backup) {
  struct stat facts;
  if (backup == nullptr || lstat(sys_target, &facts) != 0 || !S_ISREG(facts.st_mode))
    return rename(sys_temp, sys_target) == 0;
  char sys_backup[kSystemPathSize];
  const int fd = MakeSiblingTemp(sys_target, sys_backup, sizeof sys_backup);
  if (fd < 0) return false;
  close(fd);
  if (!FromSystemPath(sys_backup, backup) || rename(sys_target, sys_backup) != 0) {
    unlink(sys_backup);
    backup[0] = '\0';
    return false;
  }
  if (rename(sys_temp, sys_target) != 0) {
    rename(sys_backup, sys_target);
    backup[0] = '\0';
    return false;
  }
  return true;
}

// The target is in use: the new content stays in its "_qb" file, recorded so that a rollback
// removes it, and replaces the target at the next start when the user may schedule that.
bool DeferReplacement(InstallerState* state, const char* target, const char* sys_temp) {
  char temp[kPathSize];
  if (!FromSystemPath(sys_temp, temp) || !InstallLogAdd(state, kLogSourceFile, temp)) return false;
  state->extract_deferred = true;
  if (IsAdmin(state)) {
    char wininit[kPathSize], record[2 * kPathSize + 2];
    JoinPath(state->variables[kWinDir], "WININIT.INI", wininit);
    snprintf(record, sizeof record, "%s\x1F%s", target, temp);
    if (!InstallLogAdd(state, kLogRename, record) ||
        !IniWriteString("Rename", target, temp, wininit))
      return false;
    state->restart_needed = true;
  } else if (!state->abort_requested && state->reports.ask != nullptr) {
    char text[2 * kSystemPathSize];
    state->reports.ask(state->reports.user,
                       FormatWithPath(EngineTextOf(state, EngineText::AdminWarning), target, text),
                       false);
  }
  return true;
}

}  // namespace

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

int64_t ExtractEntryToFile(InstallerState* state, const char* target, char* backup) {
  if (backup != nullptr) backup[0] = '\0';
  state->extract_deferred = false;
  char sys_target[kSystemPathSize], sys_temp[kSystemPathSize];
  if (!ToSystemPath(target, sys_target, sizeof sys_target)) {
    if (state->messages_enabled) ShowInstallFileError(state, target);
    return -1;
  }
  const int fd = MakeSiblingTemp(sys_target, sys_temp, sizeof sys_temp);
  if (fd < 0) {
    if (state->messages_enabled) ShowInstallFileError(state, target);
    return -1;
  }
  // Every failure from here on removes the temporary file and leaves the target alone.
  bool archive_failed = false, write_failed = false;
  int64_t total = 0;
  mode_t mode = 0644;
  if (ArchiveBeginExtract(state->reader) != 0) {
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
      if (total == 0 && IsProgramData(state->buffer, count)) mode = 0755;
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
    if (fchmod(fd, mode) != 0 || futimens(fd, times) != 0) write_failed = true;
  }
  if (close(fd) != 0) write_failed = true;
  if (!archive_failed && !write_failed) {
    const bool in_use =
        state->reports.in_use != nullptr && state->reports.in_use(state->reports.user, target);
    if (in_use ? !DeferReplacement(state, target, sys_temp)
               : !PutInPlace(sys_temp, sys_target, backup))
      write_failed = true;
  }
  if (archive_failed || write_failed) {
    unlink(sys_temp);
    if (state->messages_enabled) {
      if (archive_failed) {
        ShowArchiveError(state);
      } else {
        ShowInstallFileError(state, target);
      }
    }
    return -1;
  }
  return total;
}

}  // namespace velna::install
