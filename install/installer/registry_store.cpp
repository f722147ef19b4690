/*
 * Keeps typed registry values as text entries of one INI file. Each store call builds the file's
 * path anew from the kWinDir variable and returns 0 while that is blank. StoreGet gives the raw
 * form, from which StoreGetString takes the prefix. ParseStoredCount hands over the type that
 * FormatStoredCount takes, so a changed count can go back in the type it was found in.
 */
#include "install/installer/registry_store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "install/common/ini_file.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/installer/ini_entries.h"
#include "install/installer/install_log.h"

namespace velna::install {
namespace {

constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c) {
  // Setting bit 0x20 makes capital letters small and leaves the digits as they are, since they
  // have it already: 'B' becomes 'b', whose place in kHex is 11.
  const char* at = c != '\0' ? strchr(kHex, c | 0x20) : nullptr;
  return at != nullptr ? static_cast<int>(at - kHex) : -1;
}

}  // namespace

int StorePath(const InstallerState* state, char* out) {
  if (IsBlank(state->variables[kWinDir])) return 0;
  JoinPath(state->variables[kWinDir], "registry.ini", out);
  return 1;
}

int StoreGet(const InstallerState* state, const char* key, const char* name, char* raw) {
  char file[kPathSize];
  // Emptied first, so that a caller that ignores the result, as StoreSet does, reads a missing
  // value as "".
  raw[0] = '\0';
  if (!StorePath(state, file)) return 0;
  return IniReadString(key, name, nullptr, raw, kLineSize, file) != nullptr && raw[0] != '\0';
}

int StoreSet(InstallerState* state, const char* key, const char* name, const char* raw,
             bool logged) {
  char file[kPathSize];
  if (!StorePath(state, file)) return 0;
  if (logged) {
    char old[kLineSize], record[3 * kLineSize];
    StoreGet(state, key, name, old);
    snprintf(record, sizeof record, "%s\x1F%s\x1F%s", key, name, old);
    // The record goes in before the write, and a failed record stops the write: no logged change
    // is made that the log does not know. An empty third field means there was no value.
    if (!InstallLogAdd(state, kLogStore, record)) return 0;
  }
  return IniWriteString(key, name, raw, file) ? 1 : 0;
}

int StoreGetString(const InstallerState* state, const char* key, const char* name, char* out) {
  char raw[kLineSize];
  out[0] = '\0';
  if (!StoreGet(state, key, name, raw) || strncmp(raw, "sz:", 3) != 0) return 0;
  CopyBounded(kLineSize, out, raw + 3);
  return 1;
}

int32_t ParseStoredCount(const char* raw, char* type) {
  // Stands for unreadable input too: the "hex" branch sets its type only once all digits are read.
  CopyBounded(8, type, "dword");
  int64_t count = 0;
  if (strncmp(raw, "sz:", 3) == 0) {
    CopyBounded(8, type, "sz");
    count = strtol(raw + 3, nullptr, 10);
  } else if (strncmp(raw, "hex:", 4) == 0) {
    const char* hex = raw + 4;
    const size_t digits = strlen(hex);
    if (digits < 2 || digits > 8 || digits % 2 != 0) return 0;
    // Goes from the last byte to the first, as the lowest is stored first: "0a0b" gives 0x0b, then
    // 0x0b0a, which is 2826.
    for (size_t i = digits; i >= 2; i -= 2) {
      const int hi = HexValue(hex[i - 2]), lo = HexValue(hex[i - 1]);
      if (hi < 0 || lo < 0) return 0;
      count = count << 8 | (hi << 4 | lo);
    }
    CopyBounded(8, type, "hex");
  } else if (strncmp(raw, "dword:", 6) == 0) {
    count = static_cast<uint32_t>(strtol(raw + 6, nullptr, 10));
  }
  return static_cast<int32_t>(count);
}

// The same 32 bits are signed in "sz" and unsigned in "dword": -1 becomes "sz:-1" or
// "dword:4294967295".
void FormatStoredCount(const char* type, int32_t count, char* out) {
  const uint32_t u = static_cast<uint32_t>(count);
  if (strcmp(type, "sz") == 0) {
    snprintf(out, 32, "sz:%d", count);
  } else if (strcmp(type, "hex") == 0) {
    // Writes four bytes whatever length was read: "hex:0a" raised by one comes back as
    // "hex:0b000000".
    snprintf(out, 32, "hex:%02x%02x%02x%02x", u & 0xFF, u >> 8 & 0xFF, u >> 16 & 0xFF, u >> 24);
  } else {
    snprintf(out, 32, "dword:%u", u);
  }
}

int StoreForEachValue(const InstallerState* state, const char* key,
                      int (*visit)(void* user, const char* name, const char* raw), void* user) {
  char file[kPathSize];
  if (!StorePath(state, file)) return 0;
  return IniForEachEntry(file, key, visit, user);
}

}  // namespace velna::install
