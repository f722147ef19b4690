#include "install/installer/run_files.h"

#include <stdio.h>
#include <string.h>

#include "install/common/string_utils.h"
#include "install/installer/engine_texts.h"

namespace velna::install {
namespace {

// Past the hex digits at `at`; `at` itself when there are none.
const char* SkipHex(const char* at) {
  while ((*at >= '0' && *at <= '9') || (*at >= 'a' && *at <= 'f')) ++at;
  return at;
}

}  // namespace

const char* RunFileName(RunFile which) { return NthText(kRunFiles, which); }

bool IsRunFileName(const char* name) {
  const size_t length = strlen(name);
  if (strncmp(name, kRunPrefix, 3) != 0) return false;
  if (length == 9) return true;
  for (int i = kRunInfo; i <= kRunEnd; ++i) {
    const char* own = RunFileName(static_cast<RunFile>(i));
    const size_t own_length = strlen(own);
    if (strncmp(name, own, own_length) != 0) continue;
    if (length == own_length) return i != kRunEnd;
    if (name[own_length] == '.' && length == own_length + 7) return true;
  }
  const char* serial_end = SkipHex(name + 3);
  if (serial_end == name + 3 || *serial_end != '_') return false;
  const char* tag_end = SkipHex(serial_end + 1);
  return tag_end != serial_end + 1 && *tag_end == '\0';
}

int RunSiblingName(const char* sys_path, unsigned long serial, int tag, char* out, size_t size) {
  const char* slash = strrchr(sys_path, '/');
  const int folder_length = slash != nullptr ? static_cast<int>(slash - sys_path) + 1 : 0;
  return snprintf(out, size, "%.*s%s%lx_%x", folder_length, sys_path, kRunPrefix, serial, tag) <
         static_cast<int>(size);
}

}  // namespace velna::install
