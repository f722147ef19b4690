#pragma once
#include <stdint.h>

#include <string>

#include "platform/fs/temporaries.h"

namespace velna::install {

// The kit's mark on a setup file or volume still being written: a build that does not end
// (a failure, a cancel, a kill) leaves its files only under such names, never under the ones
// a player runs. The kit's mark stands before the name, so a part's volumes are named from it
// as the setup's are ("velnatmp~Game.exe", "velnatmp~Game.001").
inline constexpr char kPartSeparator = '~';

// The name `output` (Windows form) is written under until the build ends: the same folder,
// the mark before the name. False when that path does not fit a path buffer.
bool PartPathOf(const std::string& output, std::string& part);

// Gives the part's first `volumes` volumes and then its setup their final names (the setup
// last: no setup stands before all of its volumes do). False when one cannot be moved; what
// this call moved is removed again and the parts go, so nothing of it keeps a final name.
bool CommitParts(const std::string& part, const std::string& output, uint32_t volumes);

}  // namespace velna::install
