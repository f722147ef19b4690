/*
 * Expands the variables in an install path by rewriting the caller's buffer in place. Each
 * replacement is a full pass over the result of the one before, so a value that itself holds a
 * later variable's name gets expanded too.
 */
#include "install/installer/install_variables.h"

#include <string.h>

#include "install/common/string_utils.h"

namespace velna::install {

const char* const kVariableNames[kVariableCount] = {
    "{WinDrive}",     "{WinDir}",     "{WinSysDir}",        "{ProgramFiles}",   "{CommonFiles}",
    "{InstallDrive}", "{InstallDir}", "{InstallFileDrive}", "{InstallFileDir}", "{TempDir}",
};

int ReplaceVariable(char* path, const char* name, const char* value) {
  char source[kPathSize];
  CopyBounded(kPathSize, source, path);
  path[0] = '\0';
  const size_t name_length = strlen(name);
  // An empty name would match at every position without advancing, and the loop would never end.
  if (name_length == 0) {
    CopyBounded(kPathSize, path, source);
    return 0;
  }
  // Whether the value already ends in a separator, trailing blanks aside.
  size_t value_length = strlen(value);
  while (value_length > 0 && IsBlankChar(value[value_length - 1])) --value_length;
  const bool value_ends_in_separator = value_length > 0 && value[value_length - 1] == '\\';
  int found = 0;
  const char* rest = source;
  for (const char* at = rest; *at != '\0'; ++at) {
    if (strncmp(at, name, name_length) != 0) continue;
    found = 1;
    char before[kPathSize];
    CopyBounded(static_cast<size_t>(at - rest) + 1, before, rest);
    AppendBounded(kPathSize, path, before);
    AppendBounded(kPathSize, path, value);
    rest = at + name_length;
    // With the value "C:\", "{WinDrive}\Games" becomes "C:\Games", without a doubled separator.
    if (value_ends_in_separator && *rest == '\\') ++rest;
    // The loop's increment lands on rest, so inserted text is not searched again in this pass.
    at = rest - 1;
  }
  AppendBounded(kPathSize, path, rest);
  return found;
}

int ExpandVariables(const InstallerState* state, char* path) {
  if (IsBlank(path)) return 0;
  int found = 0;
  for (int v = 0; v < kVariableCount; ++v) {
    if (ReplaceVariable(path, kVariableNames[v], state->variables[v]) != 0) found = 1;
  }
  // Escapes come last: "{{}WinDir}" ends as the literal "{WinDir}", which no later pass expands.
  ReplaceVariable(path, "{{}", "{");
  ReplaceVariable(path, "{}}", "}");
  return found;
}

}  // namespace velna::install
