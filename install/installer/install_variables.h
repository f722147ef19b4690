#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// The names as they appear in paths, indexed by InstallVariable.
extern const char* const kVariableNames[kVariableCount];

// Replaces every occurrence of `name` in the path (kPathSize) by `value`; a "\" behind the name
// is dropped when the value already ends in one. 1 when the name occurred.
int ReplaceVariable(char* path, const char* name, const char* value);
// Replaces the ten variables in their order, then the escapes "{{}" and "{}}". 1 when any of
// the variables occurred; a blank path is left alone (0).
int ExpandVariables(const InstallerState* state, char* path);

}  // namespace velna::install
