#include "install/installer/library_install.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/ini_file.h"
#include "install/common/library_exports.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/installer/engine_texts.h"
#include "install/installer/entry_checks.h"
#include "install/installer/entry_info.h"
#include "install/installer/extract_entry.h"
#include "install/installer/file_versions.h"
#include "install/installer/install_log.h"
#include "install/installer/install_variables.h"
#include "install/installer/install_worker.h"
#include "install/installer/registry_store.h"

namespace velna::install {
namespace {

constexpr uint32_t kLibraryLineSize = 520;

struct LibraryLine {
  char path[kPathSize];
  int32_t mode, remove;
  bool shared, self_register, type_library;
};

int32_t LeadingNumber(const char* field) {
  char copy[kPathSize];
  CopyBounded(kPathSize, copy, field);
  return static_cast<int32_t>(strtol(TrimLeft(copy), nullptr, 10));
}

void ReadLine(const char* value, LibraryLine* line) {
  CommaFields fields;
  NextCommaField(&fields, line->path, value);
  line->mode = LeadingNumber(NextCommaField(&fields, nullptr, nullptr));
  line->remove = LeadingNumber(NextCommaField(&fields, nullptr, nullptr));
  line->shared = strcmp(NextCommaField(&fields, nullptr, nullptr), "1") == 0;
  line->self_register = strcmp(NextCommaField(&fields, nullptr, nullptr), "1") == 0;
  line->type_library = strcmp(NextCommaField(&fields, nullptr, nullptr), "1") == 0;
}

// By the line's mode: 1 replaces, 0 keeps.
int Decide(InstallerState* state, const LibraryLine& line, const ArchiveEntryInfo& existing) {
  ArchiveEntryInfo entry;
  if (!GetEntryInfo(state, &entry)) return 0;
  switch (line.mode) {
    case 2:
      return 1;
    case 1: {
      const int order = CompareVersions(entry.version_ms, entry.version_ls, existing.version_ms,
                                        existing.version_ls);
      return order > 0 || (order == 0 && entry.time > existing.time) ? 1 : 0;
    }
    case 0:
      CopyBounded(kPathSize, entry.name, line.path);
      return AskReplace(state, 1, entry, existing);
    default:
      return 0;
  }
}

// Writes the library: its folders, then the data (whatever was there kept aside for a
// rollback; a new file recorded only when the rollback may delete it). 1, or 0 after the error
// was shown.
int WriteLibrary(InstallerState* state, const char* path, bool removable, bool* replaced) {
  char folder[kPathSize];
  GetPathFolder(path, folder);
  if (!CreateLoggedFolders(state, folder)) {
    ShowInstallFileError(state, path);
    return 0;
  }
  return ExtractEntryToFile(state, path, removable ? ExtractRecord::All : ExtractRecord::Replaced,
                            replaced) < 0
             ? 0
             : 1;
}


bool Logged(const InstallerState* state) { return state->log_file[0] != '\0'; }

int Defer(InstallerState* state, const char* section, int32_t* counter, const char* path) {
  char key[16];
  snprintf(key, sizeof key, "%d", ++*counter);
  return IniWriteString(section, key, path, state->end_install_file);
}

// After the last library line: every entry the header counts must have been taken, the
// program files and then one entry a line. An entry still waiting (no line names it) or one
// past the last library's is damage: a program file's name damaged out of "Src\", say, would
// otherwise leave it and all behind it uninstalled in a run that ends as whole. 1, or 0 after
// the archive error.
int ArchiveEndsHere(InstallerState* state, int32_t n) {
  if (n == 1 ? !state->libraries_pending : ArchiveNextEntry(state->reader) == -2) return 1;
  ShowArchiveError(state);
  return 0;
}

}  // namespace

int InstallDllFiles(InstallerState* state) {
  for (int32_t n = 1; !state->abort_requested; ++n) {
    char key[16], value[kLibraryLineSize];
    snprintf(key, sizeof key, "DLL%d", n);
    if (IniReadString("DLLFiles", key, nullptr, value, sizeof value, state->info_file) == nullptr)
      return ArchiveEndsHere(state, n);
    LibraryLine line;
    ReadLine(value, &line);
    if ((n > 1 && ArchiveNextEntry(state->reader) != 0) || (n == 1 && !state->libraries_pending) ||
        !IsCurrentEntry(state, key)) {
      ShowArchiveError(state);
      return 0;
    }
    ExpandVariables(state, line.path);
    char blocker[kPathSize];
    switch (CheckLibraryDestination(state, line.path, blocker)) {
      case EntryKind::Source:
        break;
      case EntryKind::TooLong:  // the file error: nothing lies on its way
      case EntryKind::Blocked:
        ShowInstallFileError(state, line.path, blocker);
        return 0;
      default:
        ShowArchiveError(state);
        return 0;
    }
    ReportFileName(state, line.path);
    ArchiveEntryInfo existing;
    CopyBounded(kPathSize, existing.name, line.path);
    const bool existed = GetExistingFileInfo(&existing) == 1;
    bool written = false, replaced = false;
    const int replace = existed ? Decide(state, line, existing) : 1;
    if (replace == 1) {
      if (!WriteLibrary(state, line.path, line.remove == 1, &replaced)) return 0;
      written = !state->extract_deferred;
    } else {
      if (state->abort_requested) return 1;
      ArchiveEntryInfo entry;
      ReportBytes(state, GetEntryInfo(state, &entry) ? entry.size : 0);
    }
    // A count or a registration for the next start that was not written fails the install:
    // the library would be removed by another's uninstall, or never registered.
    if (line.shared && !AddSharedDllRef(state, line.path, existed)) {
      ShowInstallFileError(state, line.path);
      return 0;
    }
    // The server's registration, then the type library's: each now, or deferred to the next
    // start when a restart is due.
    int registered[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      if (!(k == 0 ? line.self_register : line.type_library)) continue;
      registered[k] = 1;
      if (!state->restart_needed) {
        registered[k] = k == 0 ? RunDllRegisterServer(state, line.path)
                               : RegisterFileTypeLibrary(state, line.path);
      } else if (!(k == 0 ? DeferRegisterServer : DeferRegisterTypeLibrary)(state, line.path)) {
        ShowInstallFileError(state, state->end_install_file);
        return 0;
      }
    }
    char record[kPathSize + 40];
    snprintf(record, sizeof record, "%s,%d,%d,%d,%d,%d", line.path, written ? line.remove : 2,
             line.shared ? 1 : 0, registered[0], registered[1],
             replaced || (existed && replace == 1) ? 1 : 0);
    if (!InstallLogAdd(state, kLogLibraries, record)) {
      ShowInstallFileError(state, line.path);
      return 0;
    }
  }
  return 1;
}

int AddSharedDllRef(InstallerState* state, const char* path, bool existed) {
  char raw[kLineSize], type[8], count_text[32];
  StoreGet(state, kSharedDllsKey, path, raw);
  int32_t count = ParseStoredCount(raw, type);
  if (count < 0) count = 0;
  if (count == 0 && existed) count = 1;
  FormatStoredCount(type, count + 1, count_text);
  return StoreSet(state, kSharedDllsKey, path, count_text, Logged(state));
}

int ReleaseSharedDllRef(InstallerState* state, const char* path) {
  char raw[kLineSize], type[8], count_text[32];
  if (!StoreGet(state, kSharedDllsKey, path, raw)) return 0;
  int32_t count = ParseStoredCount(raw, type);
  if (count == 0) {
    count = 2;  // unreadable: taken as 2, so the value stays
    CopyBounded(8, type, "dword");
  }
  if (count == 1) return StoreSet(state, kSharedDllsKey, path, nullptr, false);
  FormatStoredCount(type, count - 1, count_text);
  StoreSet(state, kSharedDllsKey, path, count_text, false);
  return 0;
}

int RunDllRegisterServer(InstallerState* state, const char* path) {
  if (LibraryExportsFunction(path, "DllRegisterServer") &&
      StoreSet(state, kRegisteredServersKey, path, "dword:1", Logged(state)))
    return 1;
  return WarnWithPath(state, EngineText::RegisterError, path);
}

int RegisterFileTypeLibrary(InstallerState* state, const char* path) {
  if (FileExists(path) && StoreSet(state, kRegisteredTypeLibsKey, path, "dword:1", Logged(state)))
    return 1;
  return WarnWithPath(state, EngineText::RegisterError, path);
}

int RunDllUnregisterServer(InstallerState* state, const char* path) {
  char raw[kLineSize];
  return LibraryExportsFunction(path, "DllUnregisterServer") &&
                 StoreGet(state, kRegisteredServersKey, path, raw) &&
                 StoreSet(state, kRegisteredServersKey, path, nullptr, false)
             ? 1
             : 0;
}

int UnregisterFileTypeLibrary(InstallerState* state, const char* path) {
  char raw[kLineSize];
  return StoreGet(state, kRegisteredTypeLibsKey, path, raw) &&
                 StoreSet(state, kRegisteredTypeLibsKey, path, nullptr, false)
             ? 1
             : 0;
}

int DeferRegisterServer(InstallerState* state, const char* path) {
  return Defer(state, "RegisterServer", &state->server_count, path);
}

int DeferRegisterTypeLibrary(InstallerState* state, const char* path) {
  return Defer(state, "RegisterTypeLibrary", &state->type_library_count, path);
}

void ShowRegisterError(const InstallerState* state, const char* path) {
  WarnWithPath(state, EngineText::RegisterError, path);
}

}  // namespace velna::install
