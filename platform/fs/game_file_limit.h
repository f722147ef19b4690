#pragma once
#include <cstdint>

namespace velna::fs {

// The largest file of a game the kit moves or plays whole: a download carries none larger,
// and a sound file past it never reaches a decoder (the kit's own sounds are well under 1 MiB).
inline constexpr uint64_t kMaxGameFileBytes = uint64_t{64} << 20;

}  // namespace velna::fs
