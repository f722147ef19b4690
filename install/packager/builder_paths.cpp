/*
 * Trims, classifies and compares the builder's paths, mostly as plain text. The source folder test
 * is the exception: it compares the text first and then asks the system where both paths really
 * lead, so links and other spellings are found too. RelativeSourcePath and SourceEntryName turn a
 * path below the source into its name in the archive.
 */
#include "install/packager/builder_paths.h"

#include <stdlib.h>
#include <string.h>

#include <array>
#include <string_view>

#include "install/common/cp949_text.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

constexpr std::array<std::string_view, 10> kFolderVariables = {
    "{WinDrive}",     "{WinDir}",     "{WinSysDir}",        "{ProgramFiles}",   "{CommonFiles}",
    "{InstallDrive}", "{InstallDir}", "{InstallFileDrive}", "{InstallFileDir}", "{TempDir}",
};

// Whether `inner` is `outer` or below it, both given as text in one form with `sep` between
// names; `fold` compares CP949 without regard to case.
bool TextInside(std::string outer, const std::string& inner, char sep, bool fold) {
  while (outer.size() > 1 && outer.back() == sep) outer.pop_back();
  // The system's root holds whatever starts with a separator.
  if (outer.size() == 1 && outer[0] == sep) return !inner.empty() && inner[0] == sep;
  const bool prefix =
      fold ? Cp949StartsWithNoCase(inner.c_str(), outer.c_str(), outer.size()) == 1
           : inner.compare(0, outer.size(), outer) == 0 && inner.size() >= outer.size();
  if (!prefix) return false;
  // A common beginning is not enough: "C:\Game" also begins "C:\Games\a", but the byte at index 7
  // is "s" and no separator, so the test below refuses it.
  if (inner.size() == outer.size()) return true;
  // A root such as "C:\" ends in its separator already.
  return inner[outer.size()] == sep || outer.back() == sep;
}

// The system's resolved form of a path that may not exist yet: the longest existing leading
// part resolved, the rest appended.
bool ResolvedSystemPath(const std::string& path, std::string& out) {
  char sys[kSystemPathSize];
  if (!ToSystemPath(path.c_str(), sys, sizeof sys) || sys[0] != '/') return false;
  std::string existing(sys), rest;
  // Each turn moves the last name from `existing` to the front of `rest`. With only "/home/u"
  // there, "/home/u/new/a" gives rest "a", then "new/a", and the result is the resolved "/home/u"
  // with "/new/a" behind it.
  for (;;) {
    char* real = realpath(existing.c_str(), nullptr);
    if (real != nullptr) {
      out = real;
      free(real);
      if (!rest.empty()) {
        if (out.back() != '/') out += '/';
        out += rest;
      }
      return true;
    }
    const size_t slash = existing.find_last_of('/');
    if (slash == std::string::npos) return false;
    const std::string name = existing.substr(slash + 1);
    // ".." through a folder that is not there would be taken back the wrong way.
    if (name == "..") return false;
    // Doubled slashes give empty names; these and "." add nothing to the path.
    if (!name.empty() && name != ".") rest = rest.empty() ? name : name + "/" + rest;
    existing = slash == 0 ? "/" : existing.substr(0, slash);
  }
}

}  // namespace

// Blanks go first, or those behind a final backslash would shield it. A drive root loses its
// backslash too: "C:\" becomes "C:", and a path of backslashes alone becomes empty.
char* StripTrailingBackslashes(char* path) {
  TrimRight(path);
  size_t length = strlen(path);
  while (length > 0 && path[length - 1] == '\\') --length;
  path[length] = '\0';
  return path;
}

char* StripBackslashes(char* path) {
  StripTrailingBackslashes(path);
  return StripLeadingBackslashes(path);
}

int IsRootPath(const char* path) {
  char work[kPathSize];
  CopyBounded(kPathSize, work, path);
  TrimBlanks(work);
  // The added backslash closes the last name, so "\\srv\pc" passes the share test below, while
  // "\\srv" becomes "\\srv\" and fails it with an empty share.
  AppendBounded(kPathSize, work, "\\");
  size_t at = 0;
  if (work[0] != '\0' && work[1] == ':') {
    at = 2;
  } else if (work[0] == '\\' && work[1] == '\\') {
    at = 2;
    const size_t server = at;
    while (work[at] != '\0' && work[at] != '\\') ++at;
    if (at == server || work[at] != '\\') return 0;
    ++at;
    const size_t share = at;
    while (work[at] != '\0' && work[at] != '\\') ++at;
    if (at == share) return 0;
  } else {
    return 0;
  }
  while (work[at] == '\\') ++at;
  // Anything left is a name below the root, as in "C:\Game" or "C:Game".
  return work[at] == '\0' ? 1 : 0;
}

std::string GetPathExtension(const char* path) {
  // A byte search is enough here: the second byte of a CP949 character is never ".", ":" or a
  // backslash.
  const char* dot = strrchr(path, '.');
  if (dot == nullptr) return {};
  const char* colon = strrchr(path, ':');
  const char* slash = strrchr(path, '\\');
  // The dot belongs to a folder, as in "C:\v1.2\readme", which has no extension.
  if ((colon != nullptr && dot < colon) || (slash != nullptr && dot < slash)) return {};
  return dot;
}

int StartsWithFolderVariable(const char* path) {
  char work[kPathSize];
  CopyBounded(kPathSize, work, path);
  TrimBlanks(work);
  for (std::string_view v : kFolderVariables) {
    if (strncmp(work, v.data(), v.size()) == 0) return 1;
  }
  return 0;
}

std::string RelativeSourcePath(const std::string& source, const std::string& path) {
  // Only the lengths are compared, so the caller must pass a path that begins with the source. For
  // "C:\" the tree walk builds "C:\\a.map", which is why all leading backslashes are dropped and
  // not just one.
  std::string rest = path.size() >= source.size() ? path.substr(source.size()) : std::string();
  const size_t start = rest.find_first_not_of('\\');
  return start == std::string::npos ? std::string() : rest.substr(start);
}

std::string SourceEntryName(const std::string& source, const std::string& path) {
  return "Src\\" + RelativeSourcePath(source, path);
}

int IsInsideSourceFolder(const std::string& source, const std::string& path) {
  if (TextInside(source, path, '\\', true)) return 1;
  std::string real_source, real_path;
  if (ResolvedSystemPath(source, real_source) && ResolvedSystemPath(path, real_path) &&
      TextInside(real_source, real_path, '/', false))
    return 1;
  return 0;
}

}  // namespace velna::install
