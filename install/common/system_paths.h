#pragma once
#include <stddef.h>

#include "install/common/install_limits.h"

namespace velna::install {

// Windows form (CP949) to the system's form (UTF-8): "C:\" is "/", "\" a "/". Refused (0):
// other drives, network paths, a ":" anywhere but behind the drive letter, text that is no
// CP949, and results that do not fit `size`. "C:dir" and "\dir" are taken from the root; a
// relative path stays relative.
int ToSystemPath(const char* path, char* out, size_t size);

// The system's form to the Windows form (kPathSize): "/" is "C:\". Refused (0): a name holding
// "\" or ":", a name without a CP949 form, a result over 259 bytes.
int FromSystemPath(const char* path, char* out);

}  // namespace velna::install
