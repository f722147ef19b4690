#pragma once
#include <string>
#include <string_view>

// The start of a build mark, before the program's name, a unit separator and the build's
// stamp: a program of the kit carries its mark in its own file, so the programs of one
// build know each other by what they are, not by where they stand.
#define VELNA_BUILD_MARK_LEAD "\x7fvelna build mark\x1f"
#define VELNA_BUILD_MARK_SEPARATOR "\x1f"

namespace velna::sys {

// The mark `program` of this build carries: the lead, its name, the separator, the stamp.
// Put together as it is asked for, from the stamp's digits' values: only the install
// builder's own file holds the stamp's characters (or any mark) whole.
std::string ProgramBuildMark(std::string_view program);

// Whether the open file `fd` holds `mark`, read from its start with pread (the offset is
// left alone); false when it cannot be read.
bool HoldsBuildMark(int fd, std::string_view mark);

}  // namespace velna::sys
