#include "install/installer/other_spelling.h"

#include <string.h>
#include <sys/stat.h>

#include "install/common/kernel_calls.h"
#include "install/common/system_paths.h"
#include "platform/fs/same_name.h"

namespace velna::install {
namespace {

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

// The first name the folder of `sys` (system form) lists under a spelling the game takes for
// its last name (not that name itself) that stands as a `kind` (S_IFDIR, S_IFREG) of its own, no
// link followed, into `spelling` (kSpellingSize): 1 when there is one, 0 when none, -1 when the
// folder cannot be read or holds more than kMostSpellings of the name.
int SpellingOfKind(ListedFolders* listed, char* sys, mode_t kind, char* spelling) {
  char* slash = strrchr(sys, '/');
  char found[kMostSpellings][kSpellingSize], path[kSystemPathSize];
  if (slash == nullptr || strlen(slash + 1) >= kSpellingSize) return 0;
  *slash = '\0';
  const int count = FindSpellings(listed, slash == sys ? "/" : sys, slash + 1, found);
  *slash = '/';
  const size_t folder = static_cast<size_t>(slash + 1 - sys);
  memcpy(path, sys, folder);
  for (int i = 0; i < count; ++i) {
    struct stat facts;
    if (strcmp(found[i], slash + 1) == 0 || folder + strlen(found[i]) >= sizeof path) continue;
    strcpy(path + folder, found[i]);
    if (KernelLinkStat(path, &facts) == 0 && (facts.st_mode & S_IFMT) == kind) {
      strcpy(spelling, found[i]);
      return 1;
    }
  }
  return count < 0 ? -1 : 0;
}

}  // namespace

int FindOtherSpellings(ListedFolders* listed, const char* target, char (*others)[kPathSize], char* same) {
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

int TakeInstalledFolderSpellings(ListedFolders* listed, const char* base, char* target) {
  char sys[kSystemPathSize], sys_base[kSystemPathSize], taken[kPathSize];
  if (!ToSystemPath(base, sys_base, sizeof sys_base) || !ToSystemPath(target, sys, sizeof sys)) return 1;
  size_t at = strlen(sys_base);
  while (at > 1 && sys_base[at - 1] == '/') --at;
  if (strncmp(sys, sys_base, at) != 0 || sys[at] != '/') return 1;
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
      char found[kSpellingSize];
      name[length] = '\0';
      const bool stands = KernelLinkStat(sys, &facts) == 0;
      const int spelled = stands ? 0 : SpellingOfKind(listed, sys, S_IFDIR, found);
      name[length] = '/';
      if (spelled < 0) return 0;
      if (spelled > 0) {
        if (!ReplacePart(sys, sizeof sys, name, name + length, found, strlen(found))) return 1;
        length = strlen(found);
        changed = true;
      }
      // Nothing stands below a file or a link: the way is settled where it is checked.
      there = (stands && S_ISDIR(facts.st_mode)) || spelled > 0;
    }
    name += length;
    if (*name == '/') ++name;
  }
  if (changed && FromSystemPath(sys, taken)) strcpy(target, taken);
  return 1;
}

int FindFileOnFolderWay(ListedFolders* listed, const char* base, const char* target, char* file) {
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
    char found[kSpellingSize];
    const int spelled = SpellingOfKind(listed, sys, S_IFREG, found);
    if (spelled <= 0) return spelled;
    strcpy(strrchr(sys, '/') + 1, found);  // fits: SpellingOfKind stood it in a path of this size
    return FromSystemPath(sys, file);
  }
  return 0;
}

}  // namespace velna::install
