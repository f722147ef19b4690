#pragma once
#include <cstdint>

namespace velna::runtime {

// Faces and the item and skill pictures are tiles of 64 by 64 pixels.
inline constexpr int32_t kFaceSide = 64;
inline constexpr int32_t kPictureSide = 64;

}  // namespace velna::runtime
