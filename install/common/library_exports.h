#pragma once

namespace velna::install {

// 1 when the library file exports a function of that name: an ELF shared object with it
// among its defined dynamic symbols, or a PE image with it in its export names. The file is
// only read, never loaded, so none of its code runs.
int LibraryExportsFunction(const char* path, const char* name);

}  // namespace velna::install
