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

struct Search {
  const char* name;
  char found[256];
};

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

}  // namespace velna::install
