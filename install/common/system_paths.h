#pragma once
#include <stddef.h>

#include "install/common/install_limits.h"

namespace velna::install {

// A name the system holds with ":" or "\" in it (a download renamed "Game 12:30.exe") has a
// Windows form all the same: each of them is a byte no CP949 text holds and a code behind it,
// so that no Windows path function reads a drive or a separator there. Text that comes from
// elsewhere (an archive's entry names) holds no such byte: its CP949 check refuses one.
constexpr char kNameEscapeLead = '\xFF', kEscapedColon = '1', kEscapedBackslash = '2';
// Held for a "\" in a name while a path is converted; a path holding it has no other form.
constexpr char kHeldBackslash = '\x02';

// Windows form (CP949) to the system's form (UTF-8): "C:\" is "/", "\" a "/", a name escape
// its character. Refused (0): other drives, network paths, a ":" anywhere but behind the drive
// letter, text that is no CP949 (or holds kHeldBackslash), and results that do not fit `size`. "C:dir" and "\dir" are
// taken from the root; a relative path stays relative.
int ToSystemPath(const char* path, char* out, size_t size);

// The system's form to the Windows form (kPathSize): "/" is "C:\", ":" and "\" in a name their
// escapes. Refused (0): a name without a CP949 form, a result over 259 bytes. (A name holding
// kHeldBackslash gets a form that ToSystemPath refuses.)
int FromSystemPath(const char* path, char* out);

}  // namespace velna::install
