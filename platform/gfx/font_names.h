#pragma once
#include <string_view>

namespace velna::gfx {

// The installed family that stands in for a face name the game data uses, or "" when the
// name is not one of them.
std::string_view HangulStandIn(std::string_view face_name);

// The Hangul sans family used for names that resolve to nothing better.
inline constexpr std::string_view kHangulSans = "NanumGothic";

}  // namespace velna::gfx
