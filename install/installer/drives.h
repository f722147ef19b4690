#pragma once
#include <stdint.h>

#include "install/installer/installer_state.h"

namespace velna::install {

// 1 when the path lies on a removable medium (the block device's "removable" in /sys).
int IsRemovableDrive(const char* path);
// Free bytes for the user where the path lies, 0xFFFFFFFF when more than 32 bits hold, 0 when
// the query fails.
uint32_t GetFreeBytes(const char* path);
// The folder where the file system that holds the path is mounted (the path's nearest existing
// folder, walked up while the device stays the same), in Windows form in `out` (kPathSize).
// 0 when there is none.
int GetMountFolder(const char* path, char* out);
// The stand-in system is always of the NT kind.
int IsWindowsNT();
// 1 for the superuser, or when the Windows folder can be written.
int IsAdmin(const InstallerState* state);

// Asked before volume `number` is opened: 0 when it is there, -1 after Cancel (the abort flag
// is then set). The reader's volume callback; `user` is the state.
int AskForVolume(void* user, uint32_t number);

}  // namespace velna::install
