#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// The engine's texts; each exists in Korean and English.
enum class EngineText {
  ArchiveError,
  FileError,       // %s: the path
  AdminWarning,    // %s: the path
  InsertVolume,    // Korean: drive, volume; English: volume, drive
  VolumeMissingOnDrive,
  VolumeMissingInFolder,
  AbortQuestion,
};

// The text in the state's language: Korean for 0, English otherwise.
const char* EngineTextOf(const InstallerState* state, EngineText which);

// Unless an abort was asked for, the archive error box.
void ShowArchiveError(const InstallerState* state);
// Unless an abort was asked for, the file error box with the path.
void ShowInstallFileError(const InstallerState* state, const char* path);

}  // namespace velna::install
