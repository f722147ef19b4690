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
  char utf8[kSystemPathSize];
  if (!Cp949ToUtf8(rest, utf8, sizeof utf8)) return 0;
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
    out[at++] = *p == '\\' ? '/' : *p;
  }
  out[at] = '\0';
  return 1;
}

int FromSystemPath(const char* path, char* out) {
  out[0] = '\0';
  if (strchr(path, '\\') != nullptr || strchr(path, ':') != nullptr) return 0;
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
    if (at + 1 >= kPathSize) {
      out[0] = '\0';
      return 0;
    }
    out[at++] = *p == '/' ? '\\' : *p;
  }
  out[at] = '\0';
  return 1;
}

}  // namespace velna::install
