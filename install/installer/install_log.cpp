#include "install/installer/install_log.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/ini_file.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

constexpr char kLogBackup[] = "Backup";
constexpr size_t kMaxListName = 255;

const char* CountKey(const char* section) {
  if (strcmp(section, kLogFolder) == 0) return "FolderCount";
  if (strcmp(section, kLogSourceFile) == 0) return "SourceFileCount";
  return "DLLFileCount";
}

int32_t* CountOf(InstallerState* state, const char* section) {
  if (strcmp(section, kLogFolder) == 0) return &state->folder_count;
  if (strcmp(section, kLogSourceFile) == 0) return &state->source_count;
  return &state->library_count;
}

void NumberKey(int32_t number, char* out) { snprintf(out, 16, "%d", number); }

// Reads the list's record at `offset` into `buf` (kPathSize); the offset of the next record,
// or -1 when none could be read.
off_t ReadListRecord(int fd, off_t offset, char* buf) {
  unsigned char length = 0;
  if (pread(fd, &length, 1, offset) != 1) return -1;
  if (pread(fd, buf, length, offset + 1) != static_cast<ssize_t>(length)) return -1;
  buf[length] = '\0';
  return offset + 1 + length;
}

void RollbackSourceFiles(InstallerState* state, int32_t count) {
  if (count <= 0 || state->log_list_fd < 0) return;
  off_t* offsets = static_cast<off_t*>(malloc(sizeof(off_t) * static_cast<size_t>(count)));
  if (offsets == nullptr) return;
  char name[kPathSize];
  int32_t found = 0;
  off_t at = 0;
  while (found < count) {
    const off_t next = ReadListRecord(state->log_list_fd, at, name);
    if (next < 0) break;
    offsets[found++] = at;
    at = next;
  }
  // Newest first: a file written twice gets its first content back last.
  for (int32_t i = found; i > 0; --i) {
    if (ReadListRecord(state->log_list_fd, offsets[i - 1], name) < 0) continue;
    TrimRight(name);
    if (IsBlank(name) || !IsFullPath(name)) continue;
    const size_t length = strlen(name);
    if (name[length - 1] != '*') {
      RemoveFile(name);
      continue;
    }
    name[length - 1] = '\0';
    char key[16], backup[kPathSize];
    NumberKey(i, key);
    if (IniReadString(kLogBackup, key, "", backup, kPathSize, state->log_file) != nullptr &&
        !IsBlank(backup))
      RestoreReplacedFile(backup, name);
  }
  free(offsets);
}

void RollbackLibraries(InstallerState* state) {
  if (state->library_count > 0)
    fputs("vlninst10: undoing library installation is not built yet\n", stderr);
}

}  // namespace

int InstallLogOpen(InstallerState* state) {
  char sys[kSystemPathSize];
  state->folder_count = state->source_count = state->library_count = 0;
  state->log_list_fd = -1;
  if (!ToSystemPath(state->log_list, sys, sizeof sys)) return 0;
  state->log_list_fd = open(sys, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  return state->log_list_fd >= 0 ? 1 : 0;
}

int InstallLogAdd(InstallerState* state, const char* section, const char* text) {
  int32_t* count = CountOf(state, section);
  if (strcmp(section, kLogSourceFile) == 0) {
    // The length is one byte: a longer name is refused, never cut.
    const size_t length = strlen(text);
    if (length > kMaxListName || state->log_list_fd < 0) return 0;
    if (!IniWriteInt(section, CountKey(section), *count + 1, state->log_file)) return 0;
    unsigned char record[1 + kMaxListName];
    record[0] = static_cast<unsigned char>(length);
    memcpy(record + 1, text, length);
    if (lseek(state->log_list_fd, 0, SEEK_END) < 0 ||
        !WriteExact(state->log_list_fd, record, static_cast<uint32_t>(length + 1)))
      return 0;
    ++*count;
    return 1;
  }
  char key[16];
  NumberKey(*count + 1, key);
  if (!IniWriteInt(section, CountKey(section), *count + 1, state->log_file)) return 0;
  ++*count;
  return IniWriteString(section, key, text, state->log_file);
}

int InstallLogAddReplaced(InstallerState* state, const char* path, const char* backup) {
  char marked[kPathSize + 1];
  snprintf(marked, sizeof marked, "%s*", path);
  if (!InstallLogAdd(state, kLogSourceFile, marked)) return 0;
  char key[16];
  NumberKey(state->source_count, key);
  return IniWriteString(kLogBackup, key, backup, state->log_file);
}

int InstallLogNext(InstallerState* state, const char* section, char* buf) {
  int32_t* count = CountOf(state, section);
  if (*count <= 0) return 0;
  if (strcmp(section, kLogSourceFile) == 0) {
    const off_t at = lseek(state->log_list_fd, 0, SEEK_CUR);
    const off_t next = at < 0 ? -1 : ReadListRecord(state->log_list_fd, at, buf);
    if (next < 0 || lseek(state->log_list_fd, next, SEEK_SET) < 0) return 0;
    --*count;
    return 1;
  }
  char key[16];
  NumberKey(*count, key);
  IniReadString(section, key, "", buf, kPathSize + 10, state->log_file);
  --*count;
  return 1;
}

void InstallLogDiscardBackups(InstallerState* state) {
  char key[16], backup[kPathSize];
  for (int32_t i = 1; i <= state->source_count; ++i) {
    NumberKey(i, key);
    if (IniReadString(kLogBackup, key, "", backup, kPathSize, state->log_file) != nullptr &&
        !IsBlank(backup))
      RemoveFile(backup);
  }
}

void InstallLogClose(InstallerState* state) {
  IniFlush(state->log_file);
  RemoveFile(state->log_file);
  if (state->log_list_fd >= 0) close(state->log_list_fd);
  state->log_list_fd = -1;
  RemoveFile(state->log_list);
}

int RestoreReplacedFile(const char* backup, const char* path) {
  char sys_from[kSystemPathSize], sys_to[kSystemPathSize];
  return ToSystemPath(backup, sys_from, sizeof sys_from) &&
                 ToSystemPath(path, sys_to, sizeof sys_to) && rename(sys_from, sys_to) == 0
             ? 1
             : 0;
}

int RemoveEmptyFolder(const char* path) {
  if (IsBlank(path) || !IsFullPath(path) || !FolderExists(path)) return 1;
  char sys[kSystemPathSize];
  if (!ToSystemPath(path, sys, sizeof sys)) return 0;
  return rmdir(sys) == 0 ? 1 : 0;
}

void RollbackWorker(InstallerState* state) {
  state->source_count = IniReadInt(kLogSourceFile, "SourceFileCount", 0, state->log_file);
  state->library_count = IniReadInt(kLogLibraries, "DLLFileCount", 0, state->log_file);
  state->folder_count = IniReadInt(kLogFolder, "FolderCount", 0, state->log_file);
  RollbackSourceFiles(state, state->source_count);
  RollbackLibraries(state);
  char folder[kPathSize + 10];
  while (InstallLogNext(state, kLogFolder, folder)) RemoveEmptyFolder(folder);
  state->restart_needed = false;
}

}  // namespace velna::install
