#pragma once
#include <stddef.h>

#include "install/common/install_limits.h"

namespace velna::install {

// The walk of CreateNextFolder over one path's levels.
struct FolderWalk {
  char path[kPathSize];
  size_t cut;   // where the separator taken out by the last call goes back; 0 for none
  size_t next;  // where the walk continues
};

// Creates the missing folders of a path, the outermost first, one per call: start with the
// path, then pass none for as long as a folder comes back. Returns the folder just created (it
// points into `walk`), or none when the walk is done or a creation failed. Walks start behind
// "X:\" or "\\server\share\"; a network path therefore creates nothing below its share.
const char* CreateNextFolder(FolderWalk* walk, const char* path);

}  // namespace velna::install
