#pragma once

namespace velna::install {

// Opens "/dev/null" on each of the standard descriptors (0 to 2) that is closed: otherwise the
// next file opened takes its number, and is read as the player's answers or written as output.
void KeepStandardDescriptors();

// The descriptor a held path ("/proc/self/fd/N", IsHeldDescriptorPath) names; -1 for any other.
int HeldDescriptor(const char* sys_path);

// Takes over the setup file a held path names, when it is a regular file: its path goes to
// `out` (32 bytes) and its descriptor is closed on exec from now on (the programs started later
// have no business with it). Otherwise `out` is left empty and the descriptor (above 2), if
// any, closed.
void HoldSetup(const char* sys_path, char* out);

}  // namespace velna::install
