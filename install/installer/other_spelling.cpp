#include "install/installer/other_spelling.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/folder_names.h"
#include "install/common/kernel_calls.h"
#include "install/common/system_paths.h"
#include "platform/fs/same_name.h"

namespace velna::install {
namespace {

// The entry of a folder that the game takes for `name` under another spelling, into `found`.
struct Search {
  const char* name;
  char found[256];
};

int NoteSameFolder(void* user, int folder, const char* name, bool) {
  Search* s = static_cast<Search*>(user);
  struct stat facts;
  if (s->found[0] != '\0' || strlen(name) >= sizeof s->found || !fs::SameGameName(name, s->name) ||
      fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(facts.st_mode))
    return 0;
  strcpy(s->found, name);
  return 1;
}

int NoteSameFile(void* user, int, const char* name, bool is_folder) {
  Search* s = static_cast<Search*>(user);
  if (is_folder || s->found[0] != '\0' || strcmp(name, s->name) == 0 || strlen(name) >= sizeof s->found ||
      !fs::SameGameName(name, s->name))
    return 0;
  strcpy(s->found, name);
  return 1;
}

}  // namespace

int FindOtherSpelling(const char* target, char* other) {
  char sys[kSystemPathSize];
  struct stat facts;
  if (!ToSystemPath(target, sys, sizeof sys) || KernelLinkStat(sys, &facts) == 0) return 0;
  char* slash = strrchr(sys, '/');
  if (slash == nullptr) return 0;
  Search search;
  search.name = slash + 1;
  search.found[0] = '\0';
  *slash = '\0';
  const int folder = open(slash == sys ? "/" : sys, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  *slash = '/';
  if (folder < 0) return 0;
  ForEachName(folder, NoteSameFile, &search);
  // A folder whose listing does not tell the kind (DT_UNKNOWN) is looked at.
  const bool file = search.found[0] != '\0' && fstatat(folder, search.found, &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
                    !S_ISDIR(facts.st_mode);
  close(folder);
  if (!file || static_cast<size_t>(slash + 1 - sys) + strlen(search.found) >= sizeof sys) return 0;
  strcpy(slash + 1, search.found);
  return FromSystemPath(sys, other);
}

void TakeInstalledFolderSpellings(const char* base, char* target) {
  char sys[kSystemPathSize], sys_base[kSystemPathSize], taken[kPathSize];
  if (!ToSystemPath(base, sys_base, sizeof sys_base) || !ToSystemPath(target, sys, sizeof sys)) return;
  size_t at = strlen(sys_base);
  while (at > 1 && sys_base[at - 1] == '/') --at;
  if (strncmp(sys, sys_base, at) != 0 || sys[at] != '/') return;
  bool changed = false;
  // Each folder on the way, the file's own name (after the last "/") left as shipped.
  for (char* slash = strchr(sys + at + 1, '/'); slash != nullptr; slash = strchr(slash + 1, '/')) {
    struct stat facts;
    *slash = '\0';
    const bool there = KernelLinkStat(sys, &facts) == 0;
    char* name = strrchr(sys, '/');
    Search search;
    search.name = name + 1;
    search.found[0] = '\0';
    if (!there) {
      *name = '\0';
      const int folder = open(name == sys ? "/" : sys, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      *name = '/';
      if (folder >= 0) {
        ForEachName(folder, NoteSameFolder, &search);
        close(folder);
      }
    }
    *slash = '/';
    // Missing under every spelling: the rest is made as shipped.
    if (!there && search.found[0] == '\0') break;
    if (there) continue;
    const size_t old_length = static_cast<size_t>(slash - (name + 1)), new_length = strlen(search.found);
    if (strlen(sys) - old_length + new_length >= sizeof sys) return;
    memmove(name + 1 + new_length, slash, strlen(slash) + 1);
    memcpy(name + 1, search.found, new_length);
    slash = name + 1 + new_length;
    changed = true;
  }
  if (changed && FromSystemPath(sys, taken)) strcpy(target, taken);
}

}  // namespace velna::install
