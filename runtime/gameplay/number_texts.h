#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace velna::runtime {

// A number as scripts get it: a leading blank before a non-negative one (" 12", "-3").
inline std::string ScriptNumberText(int64_t n) { return (n >= 0 ? " " : "") + std::to_string(n); }

// 16-bit reads and sums saturate rather than wrap; byte stats and the light radius keep to
// 0 to 255.
inline int16_t Saturate16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}
inline int32_t Saturate32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
inline uint8_t ClampByte(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

}  // namespace velna::runtime
