#include "install/common/system_paths.h"

#include <string.h>

#include "install/common/cp949_text.h"

namespace velna::install {

int ToSystemPath(const char* path, char* out, size_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  const char* rest = path;
  bool rooted = false;
  if (path[0] != '\0' && path[1] == ':') {
    if (path[0] != 'C' && path[0] != 'c') return 0;
    rest = path + 2;
    rooted = true;
  } else if ((path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')) {
    return 0;
  }
  if (strchr(rest, ':') != nullptr) return 0;
  // The escapes first: ":" stands for itself (no other is left), a "\" in a name for a byte no
  // path holds until it is put back behind the conversion.
  char work[kSystemPathSize];
  size_t n = 0;
  for (; *rest != '\0' && n + 1 < sizeof work; ++rest) {
    char c = *rest;
    if (c == kNameEscapeLead && (rest[1] == kEscapedColon || rest[1] == kEscapedBackslash))
      c = *++rest == kEscapedColon ? ':' : kHeldBackslash;
    else if (c == kHeldBackslash)
      return 0;
    work[n++] = c;
  }
  work[n] = '\0';
  char utf8[kSystemPathSize];
  if (*rest != '\0' || !Cp949ToUtf8(work, utf8, sizeof utf8)) return 0;
  size_t at = 0;
  if (rooted && utf8[0] != '\\' && utf8[0] != '/') {
    if (size < 2) return 0;
    out[at++] = '/';
  }
  for (const char* p = utf8; *p != '\0'; ++p) {
    if (at + 1 >= size) {
      out[0] = '\0';
      return 0;
    }
    out[at++] = *p == '\\' ? '/' : *p == kHeldBackslash ? '\\' : *p;
  }
  out[at] = '\0';
  return 1;
}

int FromSystemPath(const char* path, char* out) {
  out[0] = '\0';
  char cp949[kSystemPathSize];
  if (!Utf8ToCp949(path, cp949, sizeof cp949)) return 0;
  size_t at = 0;
  const char* p = cp949;
  if (*p == '/') {
    memcpy(out, "C:\\", 3);
    at = 3;
    while (*p == '/') ++p;
  }
  for (; *p != '\0'; ++p) {
    // ":" and "\" in a name take two bytes: their escape, never a drive or a separator.
    const bool escaped = *p == ':' || *p == '\\';
    if (at + 1 + escaped >= kPathSize) {
      out[0] = '\0';
      return 0;
    }
    if (escaped) out[at++] = kNameEscapeLead;
    out[at++] = *p == '/' ? '\\' : *p == ':' ? kEscapedColon : *p == '\\' ? kEscapedBackslash : *p;
  }
  out[at] = '\0';
  return 1;
}

}  // namespace velna::install
