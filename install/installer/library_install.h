#pragma once
#include "install/installer/engine_texts.h"
#include "install/installer/installer_state.h"

namespace velna::install {

// The library lines ([DLLFiles] "DLL1", "DLL2", … of the install information) and their entries:
// each written by its replace mode, counted, registered (or deferred when a restart is needed)
// and recorded in the install log. 1 when all were handled and the archive ends with the last
// one's entry (or an abort stopped the loop), 0 after a failure that was shown: an entry no line
// takes is a damaged setup.
int InstallDllFiles(InstallerState* state);
// Counts the library in SharedDLLs: a new one starts at 1, one that was there uncounted at 2.
// 1 when the count was written.
int AddSharedDllRef(InstallerState* state, const char* path, bool existed);
// Takes one count back; at 0 the value goes. 1 when it went.
int ReleaseSharedDllRef(InstallerState* state, const char* path);

// Registration never loads the library: one that exports DllRegisterServer (ELF or PE) is
// recorded as registered in the store. 1, or 0 after the register warning.
int RunDllRegisterServer(InstallerState* state, const char* path);
// An existing file is recorded as a registered type library. 1, or 0 after the warning.
int RegisterFileTypeLibrary(InstallerState* state, const char* path);
// The records taken back (shows nothing). 1 when there was one.
int RunDllUnregisterServer(InstallerState* state, const char* path);
int UnregisterFileTypeLibrary(InstallerState* state, const char* path);
// Registrations put off to the next start: the next number of [RegisterServer] or
// [RegisterTypeLibrary] of the end-install file; 0 when it could not be written.
int DeferRegisterServer(InstallerState* state, const char* path);
int DeferRegisterTypeLibrary(InstallerState* state, const char* path);
// Unless an abort was asked for, the register warning with the path.
void ShowRegisterError(const InstallerState* state, const char* path);

}  // namespace velna::install
