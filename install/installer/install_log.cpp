#include "install/installer/install_log.h"

#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "install/common/file_utils.h"
#include "install/common/folder_names.h"
#include "install/common/ini_file.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/engine_texts.h"
#include "install/installer/entry_checks.h"
#include "install/installer/registry_store.h"
#include "install/installer/run_files.h"

namespace velna::install {
namespace {

// The bytes of a FileRecord behind each name of the list: the two identities and the tag.
constexpr size_t kRecordSize = 17;
static_assert(offsetof(FileRecord, tag) == kRecordSize - 1);
// Behind them, the CRC-32 of the record up to there: damage anywhere in a whole record shows.
constexpr size_t kCheckSize = 4;
// A list begins with a record of no name: one without it (emptied, cut, of an older shape) is
// not read.
constexpr off_t kListHeadSize = 1 + kRecordSize + kCheckSize;

// The sections and their count keys, in the order of InstallerState::log_counts.
constexpr char kSections[] = "Folder\0SourceFile\0DLLFiles\0Store\0Rename\0";
constexpr char kCountKeys[] =
    "FolderCount\0SourceFileCount\0DLLFileCount\0StoreCount\0RenameCount\0";
constexpr int kSectionCount = sizeof(InstallerState::log_counts) / sizeof(int32_t);
constexpr int NameCount(const char* names) {
  int n = 0;
  for (const char* c = names; *c != '\0'; ++n) {
    while (*c != '\0') ++c;
    ++c;
  }
  return n;
}
static_assert(NameCount(kSections) == kSectionCount && NameCount(kCountKeys) == kSectionCount);
constexpr int kStoreIndex = 3, kRenameIndex = 4;

int SectionIndex(const char* section) {
  int i = 0;
  while (i < kSectionCount - 1 && strcmp(NthText(kSections, i), section) != 0) ++i;
  return i;
}

const char* CountKey(const char* section) { return NthText(kCountKeys, SectionIndex(section)); }

int32_t* CountOf(InstallerState* state, const char* section) {
  return &state->log_counts[SectionIndex(section)];
}

void NumberKey(int32_t number, char* out) { snprintf(out, 16, "%d", number); }

// The check of a record's first `size` bytes.
uint32_t RecordCheck(const unsigned char* bytes, size_t size) {
  return static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(size)));
}

// Reads the list's record at `offset`: its name into `buf` (kPathSize) and what follows it; the
// offset of the next record; -1 when the list ends before the record does (its end, or a record
// a power loss cut), -2 when the record is there whole but damaged.
off_t ReadListRecord(int fd, off_t offset, char* buf, FileRecord* record) {
  // One read a record, of the most it can be.
  unsigned char bytes[1 + kMaxListName + kRecordSize + kCheckSize];
  bytes[0] = 0;
  const ssize_t got = KernelReadAt(fd, bytes, sizeof bytes, offset);
  const size_t length = bytes[0], checked = 1 + length + kRecordSize;
  if (got < static_cast<ssize_t>(checked + kCheckSize)) return -1;
  uint32_t check;
  memcpy(&check, bytes + checked, kCheckSize);
  if (check != RecordCheck(bytes, checked)) return -2;
  memcpy(buf, bytes + 1, length);
  buf[length] = '\0';
  memcpy(record, bytes + 1 + length, kRecordSize);
  return static_cast<off_t>(offset + checked + kCheckSize);
}

// A replaced target's name without its "*" (in place); whether it had one.
bool TakeMark(char* name) {
  const size_t length = strlen(name);
  if (length == 0 || name[length - 1] != '*') return false;
  name[length - 1] = '\0';
  return true;
}

// After the rollback of a killed run: the "_qb<serial>_<tag>" files below a folder (its
// subfolders too, no link followed). A backup left there means the game stays half updated
// (its record lost to a damaged or cut list): 1. The empty temporary file named by the record
// a power loss cut at the list's end (`user`) goes (a player's file of such a name is not
// empty).
int SweepLostSibling(void* user, int folder, const char* name, bool is_folder) {
  unsigned long serial, tag;
  // A folder kept aside for a file that replaced it is a backup too.
  if (is_folder && ReadRunSiblingName(name, &serial, &tag) && tag >= kBackupTag) return 1;
  if (is_folder) {
    if (name[0] == '.') return 0;
    // None opened lists nothing.
    const int sub = KernelOpenAt(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int mixed = ForEachName(sub, SweepLostSibling, user);
    CloseFile(sub);
    return mixed;
  }
  if (!ReadRunSiblingName(name, &serial, &tag)) return 0;
  struct statx facts;
  if (tag >= kBackupTag) return 1;
  if (serial == static_cast<unsigned long>(*static_cast<off_t*>(user)) &&
      KernelStatx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_SIZE, &facts) == 0 && facts.stx_size == 0)
    KernelUnlinkAt(folder, name);
  return 0;
}

// Every record of the list, to its end, newest first (a file written twice gets its first
// content back last; a folder goes after what was made in it): a run that was killed never
// wrote its count, and a record cut by the kill ends the list. A name is undone only while it
// still holds what the run made; a folder (its name ends in "\\") only while it is empty. With
// `folders_only`, the files stay. 1 when the game is left half updated: a replaced file not
// put back (its folder moved, say), a name it may not touch, or, for a `killed` run, a backup
// left that the list (damaged, cut) no longer names.
int RollbackSourceFiles(InstallerState* state, bool folders_only, bool killed = false) {
  const off_t size = state->log_list_fd >= 0 ? KernelSeek(state->log_list_fd, 0, SEEK_END) : 0;
  // An offset for each record and one behind the last; the shortest record (no name) is as
  // long as the head.
  const size_t most = static_cast<size_t>(size) / kListHeadSize + 1;
  off_t* offsets = static_cast<off_t*>(malloc(sizeof(off_t) * most));
  if (size < 0 || offsets == nullptr) {
    free(offsets);
    return 0;
  }
  char name[kPathSize], sys[kSystemPathSize], backup[kSystemPathSize];
  FileRecord r;
  size_t found = 0;
  off_t at = kListHeadSize;
  for (; at >= 0; at = ReadListRecord(state->log_list_fd, at, name, &r)) offsets[found++] = at;
  --found;  // the last offset holds no whole record
  // A killed run whose list is damaged, or has no head (cut, of an older shape), is undone in
  // nothing: it is kept as it is.
  int mixed =
      killed && (at < -1 || ReadListRecord(state->log_list_fd, 0, name, &r) != kListHeadSize);
  if (mixed) found = 0;
  for (size_t i = found; i > 0; --i) {
    ReadListRecord(state->log_list_fd, offsets[i - 1], name, &r);
    const size_t length = strlen(name);
    if (length > 0 && name[length - 1] == '\\') {
      name[length - 1] = '\0';
      if (MayUndo(state, name)) RemoveEmptyFolder(name);
      continue;
    }
    const bool replaced = TakeMark(name);
    if (folders_only) continue;
    // A name it may not touch stays, and the game with it: a killed run's log or list is not
    // what it wrote, or something was put on the way of what this run made.
    if (!MayUndo(state, name) || !ToSystemPath(name, sys, sizeof sys)) {
      mixed = 1;
      continue;
    }
    const uint64_t now = IdentityAt(sys);
    if (!replaced) {
      // A name the list holds as not yet made goes while it is what the exclusive create made:
      // an empty file (the run was killed before it recorded the file).
      if (now == r.made || (r.made == 0 && GetFileFacts(name).size == 0)) unlink(sys);
    } else if (RunSiblingName(sys, offsets[i - 1], r.tag, backup, sizeof backup) &&
               IdentityAt(backup) == r.old && (now == 0 || now == r.made || now == r.old)) {
      RestoreReplacedFile(backup, sys);
    } else {
      // Not put back, nor the old file still in place: the game stays half updated. (A name
      // that holds what the run made is the target's own on a volume that took the two names
      // for one entry: undone with the target.)
      mixed |= now != r.old && now != r.made;
    }
  }
  // What a power loss cut from the list's end may still have made.
  const int folder =
      killed && !mixed && ToSystemPath(state->variables[kInstallDir], sys, sizeof sys)
          ? open(sys, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
          : -1;
  if (folder >= 0) {
    mixed |= ForEachName(folder, SweepLostSibling, &offsets[found]);
    close(folder);
  }
  free(offsets);
  return mixed;
}

// Puts back the store values (newest first) and withdraws the renames this run scheduled. Each
// record is "key\x1Fname\x1Fold form" or "target\x1Ftemporary file". Only the records there
// are read, whatever the counts say: the numbers run from 1 without a gap.
void RollbackStoreAndRenames(InstallerState* state) {
  char record[3 * kLineSize], store[kPathSize], wininit[kPathSize], key[16], pending[kLineSize];
  StorePath(state, store);
  JoinPath(state->variables[kWinDir], "WININIT.INI", wininit);
  for (int section = kRenameIndex; section >= kStoreIndex; --section) {
    const char* name_of = NthText(kSections, section);
    int32_t n = 0;
    do NumberKey(++n, key);
    while (IniKeyExists(name_of, key, state->log_file));
    --n;
    for (; n > 0; --n) {
      NumberKey(n, key);
      IniReadString(name_of, key, "", record, sizeof record, state->log_file);
      char* name = strchr(record, '\x1F');
      char* old = name != nullptr ? strchr(++name, '\x1F') : nullptr;
      if (old != nullptr) *old++ = '\0';
      if (section == kStoreIndex && old != nullptr) {
        name[-1] = '\0';
        // The values are written raw: the old form goes back exactly.
        IniWriteString(record, name, old[0] != '\0' ? old : nullptr, store);
      } else if (section == kRenameIndex && name != nullptr) {
        name[-1] = '\0';
        if (IniReadString("Rename", record, nullptr, pending, sizeof pending, wininit) !=
                nullptr &&
            strcmp(pending, name) == 0)
          IniWriteString("Rename", record, nullptr, wininit);
      }
    }
  }
}

}  // namespace

int InstallLogOpen(InstallerState* state) {
  char sys[kSystemPathSize];
  memset(state->log_counts, 0, sizeof state->log_counts);
  state->log_list_fd = -1;
  state->log_list_size = 0;
  if (!ToSystemPath(state->log_list, sys, sizeof sys)) return 0;
  // The folder that holds it, through which the run's files are renamed and removed.
  char* slash = strrchr(sys, '/');
  *slash = '\0';
  state->run_folder_fd = open(sys, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  *slash = '/';
  if (state->run_folder_fd < 0) return 0;
  // Written only at its end, behind its head.
  state->log_list_fd = open(sys, O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  // The folder is held while this run lives, to the end of its clean-up: a later run that gets
  // the lock knows the run was killed.
  return state->log_list_fd >= 0 && KernelLock(state->run_folder_fd, LOCK_EX | LOCK_NB) == 0 &&
                 InstallLogAddFile(state, "", kNoRecord, false)
             ? 1
             : 0;
}

int InstallLogAdd(InstallerState* state, const char* section, const char* text) {
  int32_t* count = CountOf(state, section);
  char key[16];
  // A folder goes to the list, marked by its "\\": appended, never a rewrite of the log file
  // (a game may make thousands), and undone in its place among the files.
  if (section[0] == kLogFolder[0]) {  // no other section begins with its letter
    if (!InstallLogAddFile(state, text, kNoRecord, false, '\\')) return 0;
    ++*count;
    return 1;
  }
  NumberKey(*count + 1, key);
  if (!IniWriteInt(section, CountKey(section), *count + 1, state->log_file)) return 0;
  ++*count;
  return IniWriteString(section, key, text, state->log_file);
}

// One copy for its many callers: the stub's size is bounded.
[[gnu::noinline]] int InstallLogAddFile(InstallerState* state, const char* name,
                                        const FileRecord& record, bool flushed, char mark) {
  // The length is one byte: a longer name is refused, never cut.
  const size_t length = strlen(name) + (mark != '\0' ? 1 : 0);
  if (length > kMaxListName || state->log_list_fd < 0) return 0;
  // No count in the log file: the rollback reads the list to its end (a killed run could not
  // have written one), and a rewrite of the log file per installed file would cost more than
  // the file itself.
  unsigned char bytes[1 + kMaxListName + kRecordSize + kCheckSize];
  bytes[0] = static_cast<unsigned char>(length);
  memcpy(bytes + 1, name, length);
  bytes[length] = static_cast<unsigned char>(mark != '\0' ? mark : bytes[length]);
  memcpy(bytes + 1 + length, &record, kRecordSize);
  const uint32_t checked = static_cast<uint32_t>(1 + length + kRecordSize);
  const uint32_t check = RecordCheck(bytes, checked);
  memcpy(bytes + checked, &check, kCheckSize);
  // Written before the change it records is made, so a kill never leaves a change the log does
  // not know; with `flushed` on disk, so neither does a power loss.
  const uint32_t size = checked + kCheckSize;
  if (!WriteExact(state->log_list_fd, bytes, size)) return 0;
  state->log_list_size += size;
  return !flushed || KernelFlushFile(state->log_list_fd) == 0 ? 1 : 0;
}

int InstallLogFlush(InstallerState* state) { return KernelFlushFile(state->log_list_fd) == 0 ? 1 : 0; }

uint64_t IdentityOf(int fd, const char* sys_path) {
  struct statx facts;
  if (KernelStatx(fd, sys_path, AT_SYMLINK_NOFOLLOW | (fd >= 0 ? AT_EMPTY_PATH : 0),
            STATX_INO | STATX_BTIME, &facts) != 0)
    return 0;
  // The birth time tells a later file that got a freed inode number from the one made before.
  const uint64_t born = (facts.stx_mask & STATX_BTIME) != 0
                            ? facts.stx_btime.tv_sec * 1000000000ull + facts.stx_btime.tv_nsec
                            : 0;
  return facts.stx_ino * 0x9E3779B97F4A7C15ull + born;
}

uint64_t IdentityAt(const char* sys_path) { return IdentityOf(AT_FDCWD, sys_path); }

int MayUndo(const InstallerState* state, const char* path) {
  for (const char* c = path; *c != '\0'; ++c) {
    if (c[0] == '\\' && c[1] == '.' && c[2] == '.' && (c[3] == '\\' || c[3] == '\0')) return 0;
  }
  char own[kPathSize];
  GetPathFolder(state->variables[kWinDir], own);
  const char* const bases[] = {state->variables[kInstallDir], state->undo_scope, own};
  for (const char* base : bases) {
    if (!IsBlank(base) && StaysInsideFolder(base, path)) return 1;
  }
  return 0;
}

namespace {

// A backup that is a folder (an empty one a file replaced) goes as a folder.
void RemoveBackup(const char* sys_backup) {
  if (unlink(sys_backup) != 0 && (errno == EISDIR || errno == EPERM)) KernelRemoveFolder(sys_backup);
}

}  // namespace

void InstallLogDiscardBackups(InstallerState* state) {
  char name[kPathSize], sys[kSystemPathSize], backup[kSystemPathSize];
  FileRecord r;
  for (off_t at = kListHeadSize, next; (next = ReadListRecord(state->log_list_fd, at, name, &r)) >= 0;
       at = next) {
    if (TakeMark(name) && MayUndo(state, name) && ToSystemPath(name, sys, sizeof sys) &&
        RunSiblingName(sys, at, r.tag, backup, sizeof backup) && IdentityAt(backup) == r.old)
      RemoveBackup(backup);
  }
}

void InstallLogMarkFinished(InstallerState* state) {
  // Kept to the run's clean-up: a run folder that holds its install information but no list
  // lost it.
  // (Without a run folder open, the rename fails: the descriptor is not one.)
  if (KernelRenameAt(state->run_folder_fd, RunFileName(kRunList), RunFileName(kRunDone)) == 0)
    JoinPath(state->temp_folder, RunFileName(kRunDone), state->log_list);
}

void RemoveRunFile(const InstallerState* state, const char* path) {
  // A run's file has a full path.
  KernelUnlinkAt(state->run_folder_fd, strrchr(path, '\\') + 1);
}

void InstallLogClose(InstallerState* state) {
  // The list first: a log without its list is never rolled back by a later run.
  RemoveRunFile(state, state->log_list);
  CloseFile(state->log_list_fd);
  state->log_list_fd = -1;
  RemoveRunFile(state, state->log_file);
  CloseFile(state->run_folder_fd);
  state->run_folder_fd = -1;
}

int RestoreReplacedFile(const char* sys_backup, const char* sys_path) {
  if (rename(sys_backup, sys_path) != 0) return 0;
  // A run killed between keeping the backup (a second link) and replacing the file left two
  // names of the old file, between which a rename changes nothing.
  unlink(sys_backup);
  return 1;
}

int RemoveEmptyFolder(const char* path) {
  if (IsBlank(path) || !IsFullPath(path) || !FolderExists(path)) return 1;
  char sys[kSystemPathSize];
  if (!ToSystemPath(path, sys, sizeof sys)) return 0;
  return KernelRemoveFolder(sys) == 0 ? 1 : 0;
}

void RemoveLoggedFolders(InstallerState* state) {
  // None made, or a rollback has taken them already.
  if (state->log_counts[0] != 0) RollbackSourceFiles(state, true);
  state->log_counts[0] = 0;
}

int RollbackWorker(InstallerState* state, bool killed) {
  // Each record is read once: the list to its end, the store's and the renames' as far as
  // they go.
  // A game a killed run left half updated keeps what the run set in the store too, for the
  // next start finishes the undo; a player who stopped the run gets the store back at once.
  const int mixed = RollbackSourceFiles(state, false, killed);
  if (mixed && killed) return 1;
  RollbackStoreAndRenames(state);
  // Deferred registrations wait there for a next start that must not come.
  if (state->end_install_file[0] != '\0') RemoveRunFile(state, state->end_install_file);
  memset(state->log_counts, 0, sizeof state->log_counts);
  state->restart_needed = false;
  return mixed;
}

}  // namespace velna::install
