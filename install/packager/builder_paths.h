#pragma once
#include <string>

// The builder's own path functions, beside those of the utility library. Paths are CP949 text
// in Windows form; buffers hold kPathSize.
namespace velna::install {

// Trailing blanks and tabs, then every trailing backslash, removed in place.
char* StripTrailingBackslashes(char* path);
// That, then leading blanks and every leading backslash.
char* StripBackslashes(char* path);
// The path, with a backslash added, is "X:" or "\\server\share" followed only by backslashes.
int IsRootPath(const char* path);
// The text from the last "." when it follows the last ":" and "\", else empty.
std::string GetPathExtension(const char* path);
// The trimmed path begins with one of the ten folder variables (case counts).
int StartsWithFolderVariable(const char* path);
// The part of `path` behind the source folder, its leading backslashes removed.
std::string RelativeSourcePath(const std::string& source, const std::string& path);
// "Src\" and that.
std::string SourceEntryName(const std::string& source, const std::string& path);
// 1 when `path` is the source folder or lies below it: compared without regard to case, and
// also as the folders the system resolves them to (links and all), the longest existing part
// of `path` resolved and the rest appended.
int IsInsideSourceFolder(const std::string& source, const std::string& path);

}  // namespace velna::install
