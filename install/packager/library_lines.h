#pragma once
#include <cstdint>
#include <string>

#include "install/packager/packager_context.h"

namespace velna::install {

// One "DLL<n>" line of Packager.ini's [DLL files]: file, destination folder, replace mode,
// removal flag, shared, register, type library.
struct LibraryLine {
  std::string Key;         // "DLL<n>"
  std::string File;        // relative to the packager's folder
  std::string Path;        // the packager's folder joined with File
  std::string DestFolder;  // as written
  int32_t Replace = 0;
  int32_t Removal = 0;
  bool Shared = false;
  bool Register = false;
  bool TypeLibrary = false;
};

// Reads line `n`; false when the key is missing or its first field blank, which ends the list.
bool ReadLibraryLine(const PackagerContext& ctx, int n, LibraryLine& line);
// Where the installer puts the library: an absolute folder or one starting with a folder
// variable as written, anything else below "{InstallDir}"; then the file's name.
std::string LibraryDestination(const LibraryLine& line);
// The line of the install information's [DLLFiles]: "%s,%d,%d,%s,%s,%s".
std::string LibraryInfoLine(const LibraryLine& line);
// 1 when the library exports DllRegisterServer. The file is read, never loaded.
int HasDllRegisterServer(const std::string& path);

}  // namespace velna::install
