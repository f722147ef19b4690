#pragma once

namespace velna::install {

// Visits each "key=value" line of every section named `section` (without regard to ASCII case)
// in file order, the value trimmed (quotes are kept: the stores read this way write none); stops
// early when `visit` gives 0. 1 when the file was read (a missing file has no entries), else 0.
int IniForEachEntry(const char* file, const char* section,
                    int (*visit)(void* user, const char* key, const char* value), void* user);

}  // namespace velna::install
