#pragma once
#include <cstddef>
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The game actions whose keys arrive as the window's key events (entries of KeyCodes).
namespace binding {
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
inline constexpr size_t kChat = 36;
inline constexpr size_t kFirstWindowEventKey = 37;  // key events 1 to 4: entries 37 to 40
inline constexpr size_t kWindowEventKeyCount = 4;
}  // namespace binding

// Hook entries of the window's keys and clicks (HookEventIndexes).
inline constexpr size_t kFirstKeyEventHook = 8;  // key events 1 to 4: entries 8 to 11
inline constexpr size_t kKeyUpHook = 16;
inline constexpr size_t kClickHook = 17;

// Twips a pixel, the unit the map view's mouse handler takes.
inline constexpr int kTwipsPerPixel = 15;

// The game window's events besides those the window pump delivers through the runtime's
// calls (Form_KeyDown, Form_KeyUp, Form_MouseMove, Form_MouseUp, Form_Unload).

// Runs key event Index (an event index, -1 none) unless a system menu is open, the game
// is paused, or the local player is in an animation or its pause after one.
void RunKeyEvent(RuntimeContext& ctx, int16_t Index);
// The window is to be drawn again: a lost screen surface is restored.
void Form_Paint(RuntimeContext& ctx);

}  // namespace velna::runtime
