#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velna {

// The fixed texts the runtime shows in its own windows, by situation number. An empty
// caption means its default applies.
inline constexpr size_t kSystemCaptionCount = 256;
using SystemCaptionTable = std::array<std::string, kSystemCaptionCount>;

// The default text of caption Index; empty for every index without one.
std::string_view DefaultSysCaption(uint8_t Index);

// Gives every empty caption its default. Indices without a default stay empty, so this
// serves the editor (which shows 0 to 199) and the runtime (which fills all 256) alike.
void FillEmptySysCaptions(SystemCaptionTable& SystemCaptions);

}  // namespace velna
