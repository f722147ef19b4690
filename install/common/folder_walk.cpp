/*
 * Creates a path's missing folders step by step, with the caller's FolderWalk holding all state
 * between calls. The path is cut at one separator after another by writing a terminator there, so
 * its front part can be tested and created in place. A created level is returned still cut, and
 * the next call restores the separator before going on.
 */
#include "install/common/folder_walk.h"

#include <string.h>
#include <sys/stat.h>

#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

// Gives the offset of the first part that may be created: 12 for "\\srv\share\dir\". A network
// path without a share gives its full length, so the walk finds no separator and ends at once.
size_t WalkStart(char* path) {
  if (path[0] != '\0' && path[1] == ':') {
    AddRootBackslash(path);
    size_t at = 2;
    while (path[at] == '\\') ++at;
    return at;
  }
  if (path[0] == '\\' && path[1] == '\\') {
    size_t at = 0;
    while (path[at] == '\\') ++at;
    const char* after_server = strchr(path + at, '\\');
    if (after_server == nullptr) return strlen(path);
    at = static_cast<size_t>(after_server - path);
    while (path[at] == '\\') ++at;
    const char* after_share = strchr(path + at, '\\');
    if (after_share == nullptr) return strlen(path);
    at = static_cast<size_t>(after_share - path);
    while (path[at] == '\\') ++at;
    return at;
  }
  return 0;
}

}  // namespace

const char* CreateNextFolder(FolderWalk* walk, const char* path) {
  if (path != nullptr) {
    CopyBounded(kPathSize, walk->path, path);
    AddBackslash(walk->path);
    walk->cut = 0;
    walk->next = WalkStart(walk->path);
  } else if (walk->cut != 0) {
    walk->path[walk->cut] = '\\';
    walk->cut = 0;
  }
  for (;;) {
    char* sep = strchr(walk->path + walk->next, '\\');
    if (sep == nullptr) return nullptr;
    *sep = '\0';
    const size_t at = static_cast<size_t>(sep - walk->path);
    walk->next = at + 1;
    if (FolderExists(walk->path)) {
      *sep = '\\';
      continue;
    }
    char sys[kSystemPathSize];
    if (walk->path[0] == '\0' || !ToSystemPath(walk->path, sys, sizeof sys) ||
        KernelMakeFolder(sys, 0777) != 0) {
      *sep = '\\';
      // Moving to the terminator ends the walk for good: later calls find no separator there.
      walk->next = strlen(walk->path);
      return nullptr;
    }
    // An empty front part was refused above, so this is above 0, which stands for no cut.
    walk->cut = at;
    return walk->path;
  }
}

}  // namespace velna::install
