#pragma once
#include "install/common/install_limits.h"

// Windows-form paths: "\" separates, "C:" is a drive, "\\server\share" a network root.
// Functions that change a path work in place on a buffer of kPathSize; those that build a new
// one write it into the caller's `out` (kPathSize), which may be the input buffer itself.
namespace velna::install {

// A "\" at the end added or taken away; the blanks of the names stay (they are part of them).
char* AddBackslash(char* path);
char* RemoveBackslash(char* path);
char* QuotePath(char* path);
int IsFullPath(const char* path);
char* AddRootBackslash(char* path);
// "C:" for a drive path, "\\server\share" for a network path, empty for a relative one.
const char* GetPathRoot(const char* path, char* out);
// The folder holding the named file or folder, with "\" only at a drive root.
const char* GetPathFolder(const char* path, char* out);
// The part behind the last "\".
const char* GetPathFileName(const char* path, char* out);
// Replaces an existing extension (the last "." behind the last ":" and "\"); adds none.
char* ReplaceExtension(char* path, const char* extension);
// The folder, a "\" and the name without its leading blanks and backslashes; empty when that
// does not fit kPathSize (never a cut name).
const char* JoinPath(const char* folder, const char* name, char* out);

}  // namespace velna::install
