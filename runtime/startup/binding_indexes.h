#pragma once
#include <cstddef>

namespace velna::runtime {

// The game actions, as entries of KeyCodes (the game's key bindings).
namespace binding {
// Polled each frame.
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
inline constexpr size_t kFastMove = 14;       // also skips the script's waits (kMessageSkipAction)
inline constexpr size_t kStopWait = 15;       // "작업 도중 취소"
inline constexpr size_t kDropChatLine = 16;
// Arrive as the window's key events.
inline constexpr size_t kMenuUp = 17;
inline constexpr size_t kMenuDown = 18;
inline constexpr size_t kConfirm = 19;          // "선택/결정"
inline constexpr size_t kCancel = 20;           // "선택/결정/취소/창 닫기"
inline constexpr size_t kDebugWindow = 21;      // "디버깅 창", with "/D" only
inline constexpr size_t kCloseMessage1 = 22;    // close a message, end a key wait or a scene
inline constexpr size_t kCloseMessage2 = 23;
inline constexpr size_t kCharacterInfo = 24;
inline constexpr size_t kInvestigate = 25;
inline constexpr size_t kSkillsWindow = 26;
inline constexpr size_t kInventoryWindow = 27;
inline constexpr size_t kGameMenu = 28;
inline constexpr size_t kFirstItemShortcut = 29;  // item shortcuts 1 to 4: entries 29 to 32
inline constexpr size_t kItemShortcutCount = 4;
inline constexpr size_t kDropItem = 33;
inline constexpr size_t kItemInfo = 34;
inline constexpr size_t kSkillInfo = 35;
inline constexpr size_t kChat = 36;
inline constexpr size_t kFirstWindowEventKey = 37;  // key events 1 to 4: entries 37 to 40
inline constexpr size_t kWindowEventKeyCount = 4;
inline constexpr size_t kFirstEventKey = 41;  // key events 5 to 8: entries 41 to 44
inline constexpr size_t kEventKeyCount = 4;
}  // namespace binding

}  // namespace velna::runtime
