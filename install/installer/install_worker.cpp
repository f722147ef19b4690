#include "install/installer/install_worker.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/folder_names.h"
#include "install/common/folder_walk.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/engine_texts.h"
#include "install/installer/entry_checks.h"
#include "install/installer/entry_info.h"
#include "install/installer/extract_entry.h"
#include "install/installer/install_log.h"
#include "install/installer/library_install.h"
#include "install/installer/listed_folder.h"
#include "install/installer/other_spelling.h"

namespace velna::install {
namespace {

constexpr size_t kSourcePrefixLength = 4;  // "Src\"

}  // namespace

void ReportFileName(const InstallerState* state, const char* name) {
  if (!state->abort_requested && state->reports.file_name != nullptr)
    state->reports.file_name(state->reports.user, name);
}

void ReportBytes(const InstallerState* state, uint32_t count) {
  if (!state->abort_requested && state->reports.bytes_done != nullptr)
    state->reports.bytes_done(state->reports.user, count);
}

int AskReplace(InstallerState* state, int32_t kind, const ArchiveEntryInfo& entry,
               const ArchiveEntryInfo& existing) {
  const int32_t answer = kind == 1 ? state->library_replace_answer : state->source_replace_answer;
  if (answer != 0) return answer > 0 ? 1 : 0;
  if (state->abort_requested || state->reports.replace_query == nullptr) return 0;  // kept
  ReplaceQueryRequest request;
  request.kind = kind;
  request.entry = entry;
  request.existing = existing;
  return state->reports.replace_query(state->reports.user, &request);
}

namespace {

// The listing of the folder that holds `path` (Windows form; a folder's may end in a separator)
// learns that the run put it in, or took it away.
void NoteName(ListedFolders* listed, const char* path, bool made) {
  char sys[kSystemPathSize];
  if (listed == nullptr || !ToSystemPath(path, sys, sizeof sys)) return;
  const size_t length = strlen(sys);
  if (length > 1 && sys[length - 1] == '/') sys[length - 1] = '\0';
  made ? NoteNameMade(listed, sys) : NoteNameGone(listed, sys);
}

}  // namespace

int CreateLoggedFolders(InstallerState* state, const char* folder, ListedFolders* listed) {
  // A file's folder is most often there or one level short: tried first, before a walk that
  // looks at every level from the root.
  char sys[kSystemPathSize];
  if (ToSystemPath(folder, sys, sizeof sys) && KernelMakeFolder(sys, 0777) == 0) {
    NoteName(listed, folder, true);
    return InstallLogAdd(state, kLogFolder, folder);
  }
  FolderWalk walk;
  for (const char* made = CreateNextFolder(&walk, folder); made != nullptr;
       made = CreateNextFolder(&walk, nullptr)) {
    NoteName(listed, made, true);
    if (!InstallLogAdd(state, kLogFolder, made)) return 0;
  }
  return FolderExists(folder);
}

namespace {

int NoteEntry(void* user, int, const char* name, bool) {
  if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0) *static_cast<bool*>(user) = true;
  return 0;
}

// Whether the folder (Windows form) holds nothing.
bool IsEmptyFolder(const char* folder) {
  char sys[kSystemPathSize];
  const int fd = ToSystemPath(folder, sys, sizeof sys) ? open(sys, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
  bool holds = fd < 0;
  if (fd >= 0) {
    ForEachName(fd, NoteEntry, &holds);
    close(fd);
  }
  return !holds;
}

// The program-file loop; `listed` holds the folders it looks into, each read once.
int InstallSourceFiles(InstallerState* state, ListedFolders* listed) {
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
      case EntryKind::Blocked:  // names alone block nothing
        ShowArchiveError(state);
        return 0;
      case EntryKind::TooLong:
        ShowInstallFileError(state, entry.name);
        return 0;
      case EntryKind::Source:
        break;
    }
    // Under the names the game keeps, into the folders the game reads, whatever spelling they
    // were installed under.
    if (!TakeInstalledFolderSpellings(listed, state->variables[kInstallDir], target)) {
      ShowInstallFileError(state, target);
      return 0;
    }
    // A file the game takes for a folder on the way is replaced by that folder, as any file
    // the setup replaces: asked about, kept aside for a rollback, gone after a finished run.
    char blocker[kPathSize];
    bool kept = false;
    int on_way = 0;
    for (int n = 0; n <= kMostSpellings && !kept &&
                    (on_way = FindFileOnFolderWay(listed, state->variables[kInstallDir], target, blocker)) > 0;
         ++n) {
      ArchiveEntryInfo existing;
      CopyBounded(kPathSize, existing.name, blocker);
      kept = GetExistingFileInfo(&existing) && !AskReplace(state, 0, entry, existing);
      if (!kept && !SetAsideReplacedFile(state, blocker)) {
        ShowInstallFileError(state, blocker);
        return 0;
      }
      if (!kept) NoteName(listed, blocker, false);
    }
    if (on_way < 0) {
      ShowInstallFileError(state, target);
      return 0;
    }
    if (kept) {
      if (state->abort_requested) return 1;
      ReportBytes(state, entry.size);  // a kept file counts as done
      continue;
    }
    // A planted link on the way would lead the data elsewhere.
    if (!StaysInsideFolder(state->variables[kInstallDir], target, blocker)) {
      // The setup is sound: a link or a file in the install folder lies on the file's way.
      ShowInstallFileError(state, target, blocker);
      return 0;
    }
    const bool is_folder = target[strlen(target) - 1] == '\\';
    // The installed files the game takes for this one under other spellings are the files it
    // replaces: asked about (the very name if it stands, else the first the folder lists), and
    // all gone once the new one stands under the name it ships.
    // A spelling the volume itself takes for the target (exFAT, a casefolded folder) is the
    // target: asked about under the name its folder lists.
    char others[kMostSpellings][kPathSize], same[kPathSize] = "";
    int other_count = 0;
    if (!is_folder) {
      ReportFileName(state, entry.name + kSourcePrefixLength);
      other_count = FindOtherSpellings(listed, target, others, same);
      if (other_count < 0) {
        ShowInstallFileError(state, target);
        return 0;
      }
      ArchiveEntryInfo existing;
      CopyBounded(kPathSize, existing.name, same[0] != '\0' ? same : target);
      bool exists = GetExistingFileInfo(&existing) != 0;
      for (int i = 0; !exists && i < other_count; ++i) {
        CopyBounded(kPathSize, existing.name, others[i]);
        exists = GetExistingFileInfo(&existing) != 0;
      }
      if (exists && !AskReplace(state, 0, entry, existing)) {
        if (state->abort_requested) return 1;
        ReportBytes(state, entry.size);  // a kept file counts as done
        continue;
      }
    }
    // An empty folder where the game now has a file of its name is replaced by the file, as
    // the file it replaces: kept aside for a rollback, gone after a finished run. One that
    // holds anything (the player's saves, say) is never thrown away: the run fails, naming it.
    for (int i = -1; !is_folder && i < other_count; ++i) {
      const char* there = i < 0 ? target : others[i];
      if (GetFileFacts(there).kind != FileKind::Folder) continue;
      if (!IsEmptyFolder(there) || (i < 0 && !SetAsideReplacedFile(state, there))) {
        ShowInstallFileError(state, there);
        return 0;
      }
      if (i < 0) NoteName(listed, there, false);
    }
    char folder[kPathSize];
    if (is_folder) {
      CopyBounded(kPathSize, folder, target);
    } else {
      GetPathFolder(target, folder);
    }
    if (!CreateLoggedFolders(state, folder, listed)) {
      ShowInstallFileError(state, target);
      return 0;
    }
    if (is_folder) continue;
    // The extraction records the file (and the old ones it replaces) before each change.
    if (ExtractEntryToFile(state, target, ExtractRecord::All, nullptr, others, other_count) < 0) return 0;
    // The listing learns what the folder holds now.
    for (int i = 0; i < other_count && !state->extract_deferred; ++i) NoteName(listed, others[i], false);
    if (same[0] != '\0' && !state->extract_deferred) NoteName(listed, same, false);
    NoteName(listed, target, true);
  }
  return 1;
}

}  // namespace

int InstallSourceFiles(InstallerState* state) {
  ListedFolders listed;
  memset(&listed, 0, sizeof listed);
  const int result = InstallSourceFiles(state, &listed);
  ForgetListing(&listed);
  return result;
}

int InstallWorker(InstallerState* state) {
  state->bytes_done = 0;
  state->source_replace_answer = state->library_replace_answer = 0;
  state->restart_needed = false;
  state->server_count = state->type_library_count = 0;
  int result = InstallSourceFiles(state);
  if (result == 1) result = InstallDllFiles(state);
  return result == 1 || state->abort_requested ? 1 : 0;
}

}  // namespace velna::install
