#include "install/installer/entry_checks.h"

#include <string.h>
#include <sys/stat.h>

#include "install/archive/archive_format.h"
#include "install/archive/archive_reader.h"
#include "install/common/cp949_text.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/shipped_names.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

constexpr char kSourcePrefix[] = "Src\\";
constexpr size_t kSourcePrefixLength = sizeof kSourcePrefix - 1;

// 1 for a relative path of names the setup's rule takes (SetupNameFault: none empty, "." or
// "..", only blanks and dots, with "/", ":" or a control byte); a trailing "\" is allowed.
int RelativePartsAreSafe(const char* rest) {
  for (const char* part = rest;;) {
    const char* sep = strchr(part, '\\');
    const size_t n = sep != nullptr ? static_cast<size_t>(sep - part) : strlen(part);
    if (sep == nullptr && n == 0 && part != rest) return 1;
    if (SetupNameFault(std::string_view(part, n)) != NameFault::None) return 0;
    if (sep == nullptr) return 1;
    part = sep + 1;
  }
}

}  // namespace

EntryKind CheckSourceEntry(const InstallerState* state, const char* name, char* target) {
  target[0] = '\0';
  if (strncmp(name, "Src", 3) != 0) return EntryKind::Library;
  if (strncmp(name, kSourcePrefix, kSourcePrefixLength) != 0) return EntryKind::Refused;
  const char* rest = name + kSourcePrefixLength;
  if (!RelativePartsAreSafe(rest)) return EntryKind::Refused;
  char utf8[kSystemPathSize];
  if (!Cp949ToUtf8(rest, utf8, sizeof utf8)) return EntryKind::Refused;
  const char* folder = state->variables[kInstallDir];
  if (IsBlank(folder)) return EntryKind::Refused;
  // JoinPath cuts what does not fit; a cut path would name another file.
  const size_t folder_length = strlen(folder);
  const bool has_separator = folder_length > 0 && folder[folder_length - 1] == '\\';
  if (folder_length + (has_separator ? 0 : 1) + strlen(rest) >= kPathSize)
    return EntryKind::TooLong;
  // Each name whole: a blank it begins with is part of it.
  CopyBounded(kPathSize, target, folder);
  if (!has_separator) AppendBounded(kPathSize, target, "\\");
  AppendBounded(kPathSize, target, rest);
  return EntryKind::Source;
}

size_t SourceReach(const char* setup_path, const char* held) {
  constexpr size_t kBesideTarget = 15;
  size_t reach = kBesideTarget;
  ArchiveReader* r = ArchiveOpen(setup_path, StubSize, held);
  ArchiveEntryHeader header;
  for (int next = 0; next == 0 && ArchiveReadEntryHeader(r, &header) == 0;
       next = ArchiveNextEntry(r)) {
    if (strncmp(header.name, kSourcePrefix, kSourcePrefixLength) != 0) continue;
    const char* rest = header.name + kSourcePrefixLength;
    const size_t length = strlen(rest);
    // "\", the name and the list's mark behind it; for a file, one made beside it in its folder.
    size_t need = 1 + length + 1;
    if (length > 0 && rest[length - 1] != '\\') {
      const char* sep = strrchr(rest, '\\');
      const size_t folder = sep != nullptr ? static_cast<size_t>(sep - rest) + 1 : 0;
      if (folder + kBesideTarget > need) need = folder + kBesideTarget;
    }
    if (need > reach) reach = need;
  }
  ArchiveClose(r);
  return reach;
}

EntryKind CheckLibraryDestination(const InstallerState* state, const char* path, char* blocker) {
  if (blocker != nullptr) blocker[0] = '\0';
  if (strlen(path) >= kPathSize) return EntryKind::TooLong;
  EntryKind kind = EntryKind::Refused;
  const InstallVariable allowed[] = {kInstallDir, kWinSysDir, kCommonFiles};
  for (const InstallVariable which : allowed) {
    const char* base = state->variables[which];
    size_t length = strlen(base);
    if (IsBlank(base)) continue;
    if (base[length - 1] == '\\') --length;
    if (strncmp(path, base, length) != 0 || path[length] != '\\') continue;
    const char* rest = path + length + 1;
    char utf8[kSystemPathSize];
    if (!RelativePartsAreSafe(rest) || rest[strlen(rest) - 1] == '\\' ||
        !Cp949ToUtf8(rest, utf8, sizeof utf8))
      continue;
    if (StaysInsideFolder(base, path, blocker)) return EntryKind::Source;
    kind = EntryKind::Blocked;
  }
  return kind;
}

int HoldsUnkeptName(const char* path) {
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '\r' || *c == '\n' || (IsBlankChar(*c) && (c[1] == '\\' || c[1] == '\0'))) return 1;
  }
  return 0;
}

int StaysInsideFolder(const char* base, const char* path, char* blocker) {
  if (blocker != nullptr) blocker[0] = '\0';
  char sys_base[kSystemPathSize], sys_path[kSystemPathSize];
  if (!ToSystemPath(base, sys_base, sizeof sys_base) ||
      !ToSystemPath(path, sys_path, sizeof sys_path))
    return 0;
  size_t base_length = strlen(sys_base);
  while (base_length > 1 && sys_base[base_length - 1] == '/') --base_length;
  if (strncmp(sys_path, sys_base, base_length) != 0) return 0;
  if (base_length > 1 && sys_path[base_length] != '/' && sys_path[base_length] != '\0') return 0;
  if (sys_path[base_length] == '\0') return 1;  // the folder itself
  // Every existing folder on the way, the last part (the file itself) excepted: a link there
  // is replaced by the rename, never followed.
  for (size_t i = base_length + 1; sys_path[i] != '\0'; ++i) {
    if (sys_path[i] != '/') continue;
    sys_path[i] = '\0';
    struct stat facts;
    const int rc = KernelLinkStat(sys_path, &facts);
    if (rc == 0 && !S_ISDIR(facts.st_mode)) {
      if (blocker != nullptr) FromSystemPath(sys_path, blocker);
      return 0;
    }
    sys_path[i] = '/';
    if (rc != 0) return 1;  // missing from here on: created as folders
  }
  return 1;
}

}  // namespace velna::install
