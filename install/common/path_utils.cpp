/*
 * Takes Windows-form paths apart and puts them together as plain text, without asking the file
 * system. The three GetPath functions first bring their input into one shape through
 * NormalisePath, so the last backslash can serve as the cut between folder and name even for a
 * bare drive or share. Functions with an out parameter assemble the result in a local buffer and
 * copy it last, which is what lets input and output be one buffer.
 */
#include "install/common/path_utils.h"

#include <string.h>

#include "install/common/string_utils.h"

namespace velna::install {
namespace {

char* LastBackslash(char* path) { return strrchr(path, '\\'); }

// The normalisation GetPathRoot, GetPathFolder and GetPathFileName share: a drive gets its
// root backslash, a network path its share folder's.
void NormalisePath(const char* path, char* work) {
  CopyBounded(kPathSize, work, path);
  // Blanks at a name's end are part of it: only those before the path go.
  TrimLeft(work);
  // "C:" and "C:setup.exe" become "C:\" and "C:\setup.exe".
  if (work[0] != '\0' && work[1] == ':') {
    AddRootBackslash(work);
    return;
  }
  if (work[0] == '\\' && work[1] == '\\') {
    char* p = work;
    while (*p == '\\') ++p;
    char* after_server = strchr(p, '\\');
    if (after_server == nullptr) {
      AddBackslash(work);
      return;
    }
    char* share = after_server;
    while (*share == '\\') ++share;
    AddRootBackslash(share);
    // "\\server\share" gets its closing backslash here, so the share counts as a folder and its
    // file name comes out empty.
    if (strchr(share, '\\') == nullptr) AddBackslash(work);
  }
}

// Where the root of a normalised path ends: behind "X:" or at the "\" behind the share name.
// Returns 0 for a relative path.
size_t RootLength(const char* work) {
  if (work[0] != '\0' && work[1] == ':') return 2;
  if (work[0] == '\\' && work[1] == '\\') {
    const char* p = work;
    while (*p == '\\') ++p;
    const char* after_server = strchr(p, '\\');
    if (after_server == nullptr) return 0;
    const char* share = after_server;
    while (*share == '\\') ++share;
    if (*share == '\0') return 0;
    const char* end = strchr(share, '\\');
    // For "\\server\share\a.txt" the result is 14, the length of "\\server\share".
    return end == nullptr ? strlen(work) : static_cast<size_t>(end - work);
  }
  return 0;
}

}  // namespace

char* AddBackslash(char* path) {
  const size_t length = strlen(path);
  if (length > 0 && path[length - 1] != '\\') AppendBounded(kPathSize, path, "\\");
  return path;
}

char* RemoveBackslash(char* path) {
  const size_t length = strlen(path);
  // Backslashes that form a root stay: a lone "\", the pair "\\", and the one in "C:\", without
  // which the text would mean the drive's current folder.
  if (length < 2 || path[length - 1] != '\\') return path;
  if (length <= 2 && path[0] == '\\') return path;
  if (path[length - 2] == ':') return path;
  path[length - 1] = '\0';
  return path;
}

char* QuotePath(char* path) {
  TrimBlanks(path);
  char work[kPathSize];
  work[0] = '\0';
  if (path[0] != '"') AppendBounded(kPathSize, work, "\"");
  AppendBounded(kPathSize, work, path);
  const size_t length = strlen(work);
  // The opening quote alone does not also close the path.
  if (length < 2 || work[length - 1] != '"') AppendBounded(kPathSize, work, "\"");
  return CopyBounded(kPathSize, path, work);
}

int IsFullPath(const char* path) {
  char work[kPathSize];
  CopyBounded(kPathSize, work, path);
  TrimBlanks(work);
  // A drive letter and colon suffice: "C:a.txt" is taken as full, "\a.txt" is not.
  if (strlen(work) >= 2 && work[1] == ':') return 1;
  return work[0] == '\\' && work[1] == '\\' ? 1 : 0;
}

char* AddRootBackslash(char* path) {
  if (path[0] == '\0' || path[1] != ':' || path[2] == '\\') return path;
  char work[kPathSize];
  work[0] = path[0];
  work[1] = ':';
  work[2] = '\\';
  work[3] = '\0';
  AppendBounded(kPathSize, work, path + 2);
  return CopyBounded(kPathSize, path, work);
}

const char* GetPathRoot(const char* path, char* out) {
  char work[kPathSize];
  NormalisePath(path, work);
  const size_t root = RootLength(work);
  work[root] = '\0';
  return CopyBounded(kPathSize, out, work);
}

const char* GetPathFolder(const char* path, char* out) {
  char work[kPathSize];
  NormalisePath(path, work);
  char* last = LastBackslash(work);
  if (last != nullptr) {
    // Cutting behind the backslash and leaving its removal to RemoveBackslash keeps a drive root
    // whole: "C:\a.txt" gives "C:\", "C:\dir\a.txt" gives "C:\dir".
    last[1] = '\0';
    RemoveBackslash(work);
  }
  return CopyBounded(kPathSize, out, work);
}

const char* GetPathFileName(const char* path, char* out) {
  char work[kPathSize];
  NormalisePath(path, work);
  const char* last = LastBackslash(work);
  return CopyBounded(kPathSize, out, last != nullptr ? last + 1 : work);
}

char* ReplaceExtension(char* path, const char* extension) {
  TrimBlanks(path);
  char* dot = strrchr(path, '.');
  if (dot == nullptr) return path;
  const char* colon = strrchr(path, ':');
  const char* slash = strrchr(path, '\\');
  // A dot in front of the last separator belongs to a folder: "C:\v1.2\setup" has no extension and
  // stays as it is.
  if ((colon != nullptr && dot < colon) || (slash != nullptr && dot < slash)) return path;
  *dot = '\0';
  // The dot went with the old extension, so the new one brings its own: ".ini" turns "setup.exe"
  // into "setup.ini".
  return AppendBounded(kPathSize, path, extension);
}

const char* JoinPath(const char* folder, const char* name, char* out) {
  // Twice the size, so an overlong join is first built and then caught by the length test below.
  char work[2 * kPathSize];
  CopyBounded(kPathSize, work, folder);
  if (!IsBlank(name)) {
    char tail[kPathSize];
    CopyBounded(kPathSize, tail, name);
    StripLeadingBackslashes(tail);
    AddBackslash(work);
    AppendBounded(sizeof work, work, tail);
  }
  // A cut name would be another file's: none is given.
  if (strlen(work) >= kPathSize) work[0] = '\0';
  return CopyBounded(kPathSize, out, work);
}

}  // namespace velna::install
