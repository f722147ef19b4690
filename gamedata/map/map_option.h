#pragma once
#include <cstdint>

namespace velna {

// Bits of a map's MapOption byte; other bits are 0.
namespace map_option {
// On re-entering the map its NPCs get back their previous state.
inline constexpr uint8_t kRestoreNPCs = 1;
// The map's description is shown as the location label on every entry.
inline constexpr uint8_t kShowTitle = 2;
}  // namespace map_option

}  // namespace velna
