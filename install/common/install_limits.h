#pragma once
#include <stddef.h>

// The install programs share this library with the installer stub, which links only libc and
// zlib: the code here is C-style C++ (no exceptions, RTTI, iostreams or `new`), and it keeps
// no state between calls. Strings are code page 949 bytes; paths are in the Windows form the
// setup file stores ("C:\dir\file"), mapped to the system's form only at the system call.
namespace velna::install {

// A path buffer, terminator included; every copy into one is bounded by it.
constexpr size_t kPathSize = 260;
// A path in the system's form (UTF-8): a CP949 path of 259 bytes takes at most this much.
constexpr size_t kSystemPathSize = 1024;
// The buffer for a numbered key's value line ("DLL%d" lines and the like).
constexpr size_t kLineSize = 1560;

}  // namespace velna::install
