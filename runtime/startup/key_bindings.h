#pragma once
#include <cstddef>
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The game actions whose keys are polled each frame (entries of KeyCodes).
namespace binding {
inline constexpr size_t kSouth = 0;
inline constexpr size_t kNorth = 1;
inline constexpr size_t kWest = 2;
inline constexpr size_t kEast = 3;
inline constexpr size_t kReadySkill = 4;
inline constexpr size_t kWeaponAttack = 5;    // also turns instead of walking while held
inline constexpr size_t kFirstShortcut = 6;   // skill shortcuts 1 to 5: entries 6 to 10
inline constexpr size_t kShortcutCount = 5;
inline constexpr size_t kHoldFacing = 11;     // walk keeping the facing; keys on a menu page
inline constexpr size_t kListUp = 12;
inline constexpr size_t kListDown = 13;
inline constexpr size_t kFastMove = 14;
inline constexpr size_t kDropChatLine = 16;
inline constexpr size_t kFirstEventKey = 41;  // key events 5 to 8: entries 41 to 44
inline constexpr size_t kEventKeyCount = 4;
}  // namespace binding

// True when the key bound to the game action is down (asked of the keyboard reader anew).
bool BindingHeld(RuntimeContext& ctx, size_t Binding);

// True when a key event's code is the key bound to the game action.
bool IsBoundKey(const RuntimeContext& ctx, int16_t KeyCode, size_t Binding);

}  // namespace velna::runtime
