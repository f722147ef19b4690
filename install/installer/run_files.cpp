#include "install/installer/run_files.h"

#include <stdio.h>
#include <string.h>

#include "install/common/string_utils.h"
#include "install/installer/engine_texts.h"

namespace velna::install {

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

}  // namespace velna::install
