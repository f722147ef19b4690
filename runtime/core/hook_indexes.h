#pragma once
#include <cstddef>

namespace velna::runtime {

// The game's hook events, as entries of HookEventIndexes.
namespace hook {
inline constexpr size_t kMove = 0;
inline constexpr size_t kLevelUp = 1;
inline constexpr size_t kHitTaken = 2;
inline constexpr size_t kHit = 3;
inline constexpr size_t kShoot = 5;
inline constexpr size_t kGet = 6;
inline constexpr size_t kChange = 7;
inline constexpr size_t kFirstWindowKeyEvent = 8;  // key events 1 to 4: entries 8 to 11
inline constexpr size_t kFirstPolledKeyEvent = 12; // key events 5 to 8: entries 12 to 15
inline constexpr size_t kKeyUp = 16;
inline constexpr size_t kClick = 17;
}  // namespace hook

}  // namespace velna::runtime
