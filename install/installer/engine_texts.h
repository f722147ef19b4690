#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// The engine's texts; each exists in Korean and English.
enum class EngineText {
  ArchiveError,
  FileError,     // %s: the path
  AdminWarning,  // %s: the path
  InsertVolume,  // Korean: drive, volume; English: volume, drive
  VolumeMissingOnDrive,
  VolumeMissingInFolder,
  AbortQuestion,
  RegisterError,  // %s: the path
  EndInstallError,
  Finishing,  // dialog 1058
  BlockedPath,  // %s: the path, %s: the link or file on its way
  HalfUpdated,  // %s: the game folder a killed run left half updated
  RunUndone,    // %s: the game folder of a killed run that a start undid
  FlushFailed,  // %s: the folder the file system that failed its flush is mounted at
};

// The n-th of texts packed one after the other, each ended by a NUL.
const char* NthText(const char* texts, int n);
// The text in the state's language: Korean for 0, English otherwise.
const char* EngineTextOf(const InstallerState* state, EngineText which);

// CP949 text as shown (UTF-8) in `out` (kSystemPathSize): a full path in the system's form,
// other text converted; "?" when it has no such form.
const char* ShownText(const char* cp949, char* out);
// A text with one "%s" filled with the path as shown; `out` holds 2 * kSystemPathSize.
const char* FormatWithPath(const char* format, const char* path, char* out);
// The same with two; `out` holds 2 * kSystemPathSize too.
const char* FormatWithPaths(const char* format, const char* first, const char* second, char* out);

// Unless an abort was asked for, marks the setup damaged and shows the archive error box.
void ShowArchiveError(InstallerState* state);
// The text with the `detail`, when not empty, below it; `out` holds 3 * kSystemPathSize.
const char* WithDetail(const char* text, const char* detail, char* out);
// Unless an abort was asked for, the warning `which` with the path (and OK). 0.
int WarnWithPath(const InstallerState* state, EngineText which, const char* path);
// Unless an abort was asked for, the file error box with the path; with a `blocker`, the box
// refusing the path for that link or file on its way.
void ShowInstallFileError(const InstallerState* state, const char* path, const char* blocker = "");

}  // namespace velna::install
