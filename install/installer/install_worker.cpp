#include "install/installer/install_worker.h"

#include <stdio.h>
#include <string.h>

#include "install/common/file_utils.h"
#include "install/common/folder_walk.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/installer/engine_texts.h"
#include "install/installer/entry_checks.h"
#include "install/installer/entry_info.h"
#include "install/installer/extract_entry.h"
#include "install/installer/install_log.h"

namespace velna::install {
namespace {

constexpr size_t kSourcePrefixLength = 4;  // "Src\"

void ReportFileName(const InstallerState* state, const char* name) {
  if (!state->abort_requested && state->reports.file_name != nullptr)
    state->reports.file_name(state->reports.user, name);
}

void ReportBytes(const InstallerState* state, uint32_t count) {
  if (!state->abort_requested && state->reports.bytes_done != nullptr)
    state->reports.bytes_done(state->reports.user, count);
}

// 1 to replace the existing file, 0 to keep it.
int DecideReplace(InstallerState* state, const ArchiveEntryInfo& entry,
                  const ArchiveEntryInfo& existing) {
  if (state->source_replace_answer != 0) return state->source_replace_answer > 0 ? 1 : 0;
  if (state->abort_requested) return 0;
  if (state->reports.replace_query == nullptr) {
    fputs("vlninst10: the replace query is not built yet; the existing file is kept\n", stderr);
    return 0;
  }
  ReplaceQueryRequest request;
  request.kind = 0;
  request.entry = entry;
  request.existing = existing;
  return state->reports.replace_query(state->reports.user, &request);
}

// Creates the missing folders of `folder`, outermost first, each recorded. 1 when it exists.
int CreateFolders(InstallerState* state, const char* folder) {
  FolderWalk walk;
  for (const char* made = CreateNextFolder(&walk, folder); made != nullptr;
       made = CreateNextFolder(&walk, nullptr)) {
    if (!InstallLogAdd(state, kLogFolder, made)) return 0;
  }
  return FolderExists(folder);
}

}  // namespace

int InstallSourceFiles(InstallerState* state) {
  state->libraries_pending = false;
  while (!state->abort_requested) {
    const int next = ArchiveNextEntry(state->reader);
    if (next == -2) return 1;
    ArchiveEntryInfo entry;
    if (next != 0 || !GetEntryInfo(state, &entry)) {
      ShowArchiveError(state);
      return 0;
    }
    char target[kPathSize];
    switch (CheckSourceEntry(state, entry.name, target)) {
      case EntryKind::Library:
        state->libraries_pending = true;
        return 1;
      case EntryKind::Refused:
        ShowArchiveError(state);
        return 0;
      case EntryKind::TooLong:
        ShowInstallFileError(state, entry.name);
        return 0;
      case EntryKind::Source:
        break;
    }
    // A planted link or file on the way would lead the data elsewhere.
    if (!StaysInsideFolder(state->variables[kInstallDir], target)) {
      ShowArchiveError(state);
      return 0;
    }
    const bool is_folder = target[strlen(target) - 1] == '\\';
    bool replacing = false;
    if (!is_folder) {
      ReportFileName(state, entry.name + kSourcePrefixLength);
      ArchiveEntryInfo existing;
      CopyBounded(kPathSize, existing.name, target);
      if (GetExistingFileInfo(&existing)) {
        if (!DecideReplace(state, entry, existing)) {
          if (state->abort_requested) return 1;
          ReportBytes(state, entry.size);  // a kept file counts as done
          continue;
        }
        replacing = true;
      }
    }
    char folder[kPathSize];
    if (is_folder) {
      CopyBounded(kPathSize, folder, target);
    } else {
      GetPathFolder(target, folder);
    }
    if (!CreateFolders(state, folder)) {
      ShowInstallFileError(state, target);
      return 0;
    }
    if (is_folder) continue;
    char backup[kPathSize];
    if (ExtractEntryToFile(state, target, replacing ? backup : nullptr) < 0) return 0;
    const int recorded = replacing && backup[0] != '\0'
                             ? InstallLogAddReplaced(state, target, backup)
                             : InstallLogAdd(state, kLogSourceFile, target);
    if (!recorded) {
      // Unrecorded, the rollback could not undo it: undo it now.
      if (replacing && backup[0] != '\0') {
        RestoreReplacedFile(backup, target);
      } else {
        RemoveFile(target);
      }
      ShowInstallFileError(state, target);
      return 0;
    }
  }
  return 1;
}

int InstallDllFiles(InstallerState* state) {
  if (!state->libraries_pending || state->abort_requested) return 1;
  fputs("vlninst10: installing libraries is not built yet\n", stderr);
  return 0;
}

int InstallWorker(InstallerState* state) {
  state->bytes_done = 0;
  state->source_replace_answer = state->library_replace_answer = 0;
  state->restart_needed = false;
  int result = InstallSourceFiles(state);
  if (result == 1) result = InstallDllFiles(state);
  return result == 1 || state->abort_requested ? 1 : 0;
}

}  // namespace velna::install
