#include "install/installer/run_files.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "install/common/string_utils.h"
#include "install/installer/engine_texts.h"

namespace velna::install {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

}  // namespace

const char* RunFileName(RunFile which) { return NthText(kRunFiles, which); }

bool IsRunFileName(const char* name) {
  // Inside a run's own folder every "_qb" name is the run's: the fixed ones, the rewrites of
  // them, its temporary and sibling files.
  return strncmp(name, kRunPrefix, kRunPrefixLength) == 0 && strcmp(name, RunFileName(kRunEnd)) != 0;
}

int RunSiblingName(const char* sys_path, unsigned long serial, int tag, char* out, size_t size) {
  const char* slash = strrchr(sys_path, '/');
  const int folder_length = slash != nullptr ? static_cast<int>(slash - sys_path) + 1 : 0;
  return snprintf(out, size, "%.*s%s%lx_%x", folder_length, sys_path, kRunPrefix, serial, tag) <
         static_cast<int>(size);
}

bool ReadRunSiblingName(const char* name, unsigned long* serial, unsigned long* tag) {
  // The prefix first, then a digit behind it and behind the "_": a number is read only where
  // one begins, never past the name's end.
  if (strncmp(name, kRunPrefix, kRunPrefixLength) != 0 || !IsHexDigit(name[kRunPrefixLength]))
    return false;
  char* end;
  *serial = static_cast<unsigned long>(strtol(name + kRunPrefixLength, &end, 16));
  if (*end != '_' || !IsHexDigit(end[1])) return false;
  *tag = static_cast<unsigned long>(strtol(end + 1, &end, 16));
  return *end == '\0';
}

}  // namespace velna::install
