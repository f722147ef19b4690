#pragma once
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "install/common/file_utils.h"

namespace velna::install {

struct ListedEntry {
  std::string Name;                   // CP949; empty when the name has no Windows form
  std::string SystemName;             // as the file system has it
  FileKind Kind = FileKind::Missing;  // links are not followed
  uint64_t Size = 0;
  struct timespec LastWrite = {};  // its last write as counted
};

// The entries of a folder (Windows form) but "." and "..", sorted by the bytes of their names,
// so a build does not depend on the order the file system keeps. False when the folder
// cannot be listed.
bool ListFolder(const std::string& folder, std::vector<ListedEntry>& out);

}  // namespace velna::install
