#pragma once
#include <string_view>

namespace velna {

// The one spelling each database file is created with. Existing files are found without
// regard to case ("Items.dat" and "items.dat" are the same file) and keep their spelling.
inline constexpr std::string_view kSkillsFileName = "Skills.dat";
inline constexpr std::string_view kItemsFileName = "items.dat";
inline constexpr std::string_view kPlayerClassesFileName = "initchar.dat";
inline constexpr std::string_view kPublicEventsFileName = "public.evt";
inline constexpr std::string_view kCounterNamesFileName = "counters.dat";

}  // namespace velna
