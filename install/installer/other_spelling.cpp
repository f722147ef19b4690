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

// The folder of a folder's entries that the game takes for `name` under another spelling.
struct Search {
  const char* name;
  char found[256];
};

int NoteSameFile(void* user, int folder, const char* name, bool) {
  Search* s = static_cast<Search*>(user);
  struct stat facts;
  if (s->found[0] != '\0' || strlen(name) >= sizeof s->found || !fs::SameGameName(name, s->name) ||
      fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(facts.st_mode))
    return 0;
  strcpy(s->found, name);
  return 1;
}

int NoteSameFolder(void* user, int folder, const char* name, bool) {
  Search* s = static_cast<Search*>(user);
  struct stat facts;
  if (s->found[0] != '\0' || strlen(name) >= sizeof s->found || !fs::SameGameName(name, s->name) ||
      fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(facts.st_mode))
    return 0;
  strcpy(s->found, name);
  return 1;
}

// Whether two names differ in the case of ASCII letters alone: names that every volume which
// folds case takes for one.
bool SameButCase(const char* a, const char* b) {
  for (; *a != '\0' && fs::FoldedAscii(*a) == fs::FoldedAscii(*b); ++a, ++b) {
  }
  return *a == '\0' && *b == '\0';
}

// Puts `name` in place of the part [from, to) of `sys`; false when the path would not fit.
bool ReplacePart(char* sys, size_t size, char* from, char* to, const char* name, size_t length) {
  if (strlen(sys) - static_cast<size_t>(to - from) + length >= size) return false;
  memmove(from + length, to, strlen(to) + 1);
  memcpy(from, name, length);
  return true;
}

}  // namespace

int FindOtherSpellings(ListedFolder* listed, const char* target, char (*others)[kPathSize], char* same) {
  if (same != nullptr) same[0] = '\0';
  char sys[kSystemPathSize];
  if (!ToSystemPath(target, sys, sizeof sys)) return -1;
  char* slash = strrchr(sys, '/');
  if (slash == nullptr) return -1;
  char found[kMostSpellings][kSpellingSize], name[kSpellingSize];
  if (strlen(slash + 1) >= sizeof name) return -1;
  strcpy(name, slash + 1);
  *slash = '\0';
  const int count = FindSpellings(listed, slash == sys ? "/" : sys, name, found);
  *slash = '/';
  // The target's name stands though the folder does not list it: the volume finds it under one
  // of the spellings it lists.
  bool listed_as_shipped = false;
  for (int i = 0; i < count; ++i) listed_as_shipped |= strcmp(found[i], name) == 0;
  struct stat own;
  const bool folded = count > 0 && !listed_as_shipped && KernelLinkStat(sys, &own) == 0;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    struct stat facts;
    if (strcmp(found[i], name) == 0 || static_cast<size_t>(slash + 1 - sys) + strlen(found[i]) >= sizeof sys)
      continue;
    strcpy(slash + 1, found[i]);
    if (KernelLinkStat(sys, &facts) != 0) continue;
    if (folded && ((facts.st_dev == own.st_dev && facts.st_ino == own.st_ino) || SameButCase(found[i], name))) {
      if (same != nullptr && !FromSystemPath(sys, same)) same[0] = '\0';
      continue;
    }
    if (!FromSystemPath(sys, others[kept])) return -1;
    ++kept;
  }
  return count < 0 ? -1 : kept;
}

void TakeInstalledFolderSpellings(const char* base, char* target) {
  char sys[kSystemPathSize], sys_base[kSystemPathSize], taken[kPathSize];
  if (!ToSystemPath(base, sys_base, sizeof sys_base) || !ToSystemPath(target, sys, sizeof sys)) return;
  size_t at = strlen(sys_base);
  while (at > 1 && sys_base[at - 1] == '/') --at;
  if (strncmp(sys, sys_base, at) != 0 || sys[at] != '/') return;
  bool changed = false, there = true;  // whether the folders so far stand
  for (char* name = sys + at + 1; *name != '\0';) {
    char* end = strchr(name, '/');
    size_t length = end != nullptr ? static_cast<size_t>(end - name) : strlen(name);
    const size_t kept = fs::KeptName(std::string_view(name, length)).size();
    if (kept != length) {
      ReplacePart(sys, sizeof sys, name + kept, name + length, "", 0);
      length = kept;
      changed = true;
    }
    // A folder on the way (a "/" behind it) that is missing under the name shipped but stands
    // under another spelling; once one is missing under every spelling, the rest is made.
    if (there && name[length] == '/') {
      struct stat facts;
      name[length] = '\0';
      if (KernelLinkStat(sys, &facts) != 0) {
        char own[kSpellingSize];
        Search search;
        search.name = own;
        search.found[0] = '\0';
        if (length < sizeof own) {
          memcpy(own, name, length + 1);
          name[-1] = '\0';
          const int folder = open(name - 1 == sys ? "/" : sys, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
          name[-1] = '/';
          if (folder >= 0) {
            ForEachName(folder, NoteSameFolder, &search);
            close(folder);
          }
        }
        name[length] = '/';
        const size_t found = strlen(search.found);
        if (found == 0) {
          there = false;
        } else {
          if (!ReplacePart(sys, sizeof sys, name, name + length, search.found, found)) return;
          length = found;
          changed = true;
        }
      }
      name[length] = '/';
    }
    name += length;
    if (*name == '/') ++name;
  }
  if (changed && FromSystemPath(sys, taken)) strcpy(target, taken);
}

int FindFileOnFolderWay(const char* base, const char* target, char* file) {
  char sys[kSystemPathSize], sys_base[kSystemPathSize];
  if (!ToSystemPath(base, sys_base, sizeof sys_base) || !ToSystemPath(target, sys, sizeof sys)) return 0;
  size_t at = strlen(sys_base);
  while (at > 1 && sys_base[at - 1] == '/') --at;
  if (strncmp(sys, sys_base, at) != 0 || sys[at] != '/') return 0;
  for (char* slash = strchr(sys + at + 1, '/'); slash != nullptr; slash = strchr(slash + 1, '/')) {
    struct stat facts;
    *slash = '\0';
    if (KernelLinkStat(sys, &facts) == 0) {
      if (S_ISDIR(facts.st_mode)) {
        *slash = '/';
        continue;
      }
      // A link or anything else on the way is refused where the way is checked.
      return S_ISREG(facts.st_mode) && FromSystemPath(sys, file);
    }
    // Missing: a file under another spelling, or nothing on the way.
    char* name = strrchr(sys, '/');
    Search search;
    search.name = name + 1;
    search.found[0] = '\0';
    *name = '\0';
    const int folder = open(name == sys ? "/" : sys, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    *name = '/';
    if (folder < 0) return 0;
    ForEachName(folder, NoteSameFile, &search);
    close(folder);
    if (search.found[0] == '\0' || static_cast<size_t>(name + 1 - sys) + strlen(search.found) >= sizeof sys) return 0;
    strcpy(name + 1, search.found);
    return FromSystemPath(sys, file);
  }
  return 0;
}

}  // namespace velna::install
