#pragma once
#include <string_view>

namespace velna::runtime {

// The runtime's own title: every box of the runtime carries it unless it names another.
inline constexpr std::string_view kRuntimeTitle = "Kestrovane Games Velna Runtime";
// The kit's title, which a few boxes of the runtime carry.
inline constexpr std::string_view kKitTitle = "Kestrovane Games Velna";
// The game window's caption until the game's title is known.
inline constexpr std::string_view kLoadingCaption = "로딩 중";

}  // namespace velna::runtime
