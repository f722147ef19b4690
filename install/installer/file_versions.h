#pragma once
#include <stdint.h>

namespace velna::install {

// Negative when version a is older than b, 0 when equal or when either is missing
// (a part 0xFFFFFFFF), positive when newer. The parts compare as unsigned numbers.
int CompareVersions(uint32_t a_ms, uint32_t a_ls, uint32_t b_ms, uint32_t b_ls);

}  // namespace velna::install
