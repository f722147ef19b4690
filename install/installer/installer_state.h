#pragma once
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>
#include <time.h>

#include "install/archive/archive_reader.h"
#include "install/common/install_limits.h"

namespace velna::install {

// The ten folder variables, in the order ExpandVariables replaces them.
enum InstallVariable {
  kWinDrive,
  kWinDir,
  kWinSysDir,
  kProgramFiles,
  kCommonFiles,
  kInstallDrive,
  kInstallDir,
  kInstallFileDrive,
  kInstallFileDir,
  kTempDir,
  kVariableCount
};

struct ReplaceQueryRequest;

// Room for the installer's texts, inflated (InstallerText).
constexpr size_t kTextsRoom = 6784;
// The file systems a run keeps track of having written to; beyond them every one is flushed.
constexpr int kWrittenFileSystems = 8;

// How the engine reports to whoever drives it (wizard, terminal, answers file). Each report is
// a call that returns once it has been handled.
struct InstallerReports {
  void* user;
  void (*file_name)(void* user, const char* name);  // code 1194
  void (*bytes_done)(void* user, uint32_t count);   // code 1204
  // An error box with the text already formatted.
  void (*error)(void* user, const char* text);
  // A warning with OK (`retry_cancel` false) or with Retry and Cancel: 1 for OK or Retry.
  int (*ask)(void* user, const char* text, bool retry_cancel);
  // The replace query (dialog 1065): 1 replaces, 0 keeps (or aborts, setting the flag).
  int (*replace_query)(void* user, const ReplaceQueryRequest* request);
  // 1 when the file is in use and cannot be replaced now. Nothing is on this system (a rename
  // replaces a busy file); the answers file marks files in use for tests. May be none.
  int (*in_use)(void* user, const char* path);
};

// The state of one installation; one per process, passed to every call.
struct InstallerState {
  // The small fields first: the installer stub reaches them with short offsets.
  int32_t language;  // 0 Korean, any other value English
  int log_list_fd;
  off_t log_list_size;  // what this run's list holds: each name recorded makes it longer
  bool backups_kept;    // the run kept an old file aside: there are backups to let go
  // The run's private folder (temp_folder) as it was opened, through which its files are
  // renamed and removed, whatever its path names meanwhile; -1: none.
  int run_folder_fd;
  bool holds_folder;  // this run holds the Windows folder's lock (HoldWindowsFolder)
  // The install log's record counts, in the order of its sections (Folder, SourceFile,
  // DLLFiles, Store, Rename).
  int32_t log_counts[5];
  ArchiveReader* reader;
  unsigned char* buffer;  // kArchiveBufferSize, for extraction
  const char* setup_file;  // the setup file the loader ran this program from, as the system names it
  // The setup file as this process holds it, "/proc/self/fd/N": read through it, not its name,
  // which may name another file by now. Empty when it is read by its name; then, at a bare
  // start, `setup_unread` holds why the loader could not hold it (an errno).
  char setup_held[32];
  int setup_unread;
  bool abort_requested;
  bool restart_needed;
  int32_t source_replace_answer, library_replace_answer;  // 0 ask, 1 replace, -1 keep
  bool messages_enabled;
  uint32_t space_needed;
  uint32_t bytes_done;
  bool libraries_pending;  // the program-file loop stopped on a library entry
  bool extract_deferred;   // the last extraction waits in a "_qb" file for the next start
  int32_t server_count, type_library_count;  // deferred registrations so far
  bool installed;  // the installation is whole: nothing of it is undone at the end
  // This run's undo left the game half updated: its folder, log and place in the run index
  // stay, as a killed run's, for a later start to undo or name.
  bool kept;
  bool setup_damaged;  // extraction found the setup file damaged (ShowArchiveError)
  InstallerReports reports;
  // The file systems this run wrote files to, each held by a descriptor of one of them, to be
  // flushed before the run is marked whole (written_file_systems.h).
  int32_t written_count;
  int written_fds[kWrittenFileSystems];
  uint64_t written_devices[kWrittenFileSystems];
  char title[kPathSize];
  char variables[kVariableCount][kPathSize];
  char setup_path[kPathSize];
  // The install folder of a killed run that could not be undone (its list is not to be trusted)
  // and is kept, with its backups, for the user to be told of; empty when there is none.
  char half_updated[kPathSize];
  // The install folder of a killed run that this start undid, to be named; empty when none.
  char undone[kPathSize];
  // The outermost folder this run made for its install folder (kLogInstallDir of its log).
  char undo_scope[kPathSize];
  char program_path[kPathSize];  // the running installer's own file (the RunOnce record names it)
  // The private folder of this run's temporary files ("_qb" and six digits in {WinDir}).
  char temp_folder[kPathSize];
  // Temporary files: the install information, the install log (INI) and its list of written
  // files, the end-install file.
  char info_file[kPathSize], log_file[kPathSize], log_list[kPathSize], end_install_file[kPathSize];
  mutable char texts[kTextsRoom];  // the texts of both languages, once the first is asked for
};

// One archive entry, or one existing file (then `name` is its full path).
struct ArchiveEntryInfo {
  char name[kPathSize];
  uint32_t size;
  time_t time;  // local time of the entry's stamp or the file's last write
  uint32_t version_ms, version_ls;
};

struct ReplaceQueryRequest {
  int32_t kind;  // 0 program file, 1 library
  ArchiveEntryInfo entry, existing;
};

}  // namespace velna::install
