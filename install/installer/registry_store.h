#pragma once
#include <stdint.h>

#include "install/installer/installer_state.h"

namespace velna::install {

// The registry's stand-in: "registry.ini" in the Windows folder, one section per key (its full
// name), one entry per value. A value is stored typed: "sz:text", "dword:123" or "hex:0a0b0c".
// A value name that an INI key cannot hold ("=", a leading "[", a line break) is refused: the
// write fails.
inline constexpr char kCurrentVersionKey[] =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline constexpr char kRunOnceKey[] =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr char kSharedDllsKey[] =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// Registration records a library instead of running it: its path under one of these keys.
inline constexpr char kRegisteredServersKey[] =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Velna\\RegisteredServers";
inline constexpr char kRegisteredTypeLibsKey[] =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Velna\\RegisteredTypeLibraries";

// The store file's path (kPathSize); 0 when the Windows folder is unknown.
int StorePath(const InstallerState* state, char* out);
// The stored form of a value ("sz:…") into `raw` (kLineSize); 0 when there is none.
int StoreGet(const InstallerState* state, const char* key, const char* name, char* raw);
// Writes the stored form (none deletes the value). With `logged`, the old form is first
// recorded in the install log, so that a rollback puts it back. 1 or 0.
int StoreSet(InstallerState* state, const char* key, const char* name, const char* raw,
             bool logged);
// A string value's text (kLineSize); 0 when it is missing or no string.
int StoreGetString(const InstallerState* state, const char* key, const char* name, char* out);

// A count as SharedDLLs holds it: from "sz:" decimal text, "hex:" of 1 to 4 bytes little-endian,
// or "dword:". 0 when missing or unreadable (`type` then "dword").
int32_t ParseStoredCount(const char* raw, char* type);
// The stored form of a count in `type` ("sz", "hex" or "dword"); `out` holds 32.
void FormatStoredCount(const char* type, int32_t count, char* out);

// Calls `visit` for each value of the key with its name and stored form.
int StoreForEachValue(const InstallerState* state, const char* key,
                      int (*visit)(void* user, const char* name, const char* raw), void* user);

}  // namespace velna::install
