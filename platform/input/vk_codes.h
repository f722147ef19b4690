#pragma once
#include <cstdint>

// Windows virtual-key codes: the key codes of window key events.
namespace velna::input::vk {

inline constexpr uint8_t Back = 8;
inline constexpr uint8_t Tab = 9;
inline constexpr uint8_t Return = 13;
inline constexpr uint8_t Shift = 16;
inline constexpr uint8_t Control = 17;
inline constexpr uint8_t Menu = 18;  // Alt
inline constexpr uint8_t Clear = 12;  // keypad 5 without Num Lock
inline constexpr uint8_t Pause = 19;
inline constexpr uint8_t Capital = 20;
inline constexpr uint8_t Escape = 27;
inline constexpr uint8_t Space = 32;
inline constexpr uint8_t Prior = 33;
inline constexpr uint8_t Next = 34;
inline constexpr uint8_t End = 35;
inline constexpr uint8_t Home = 36;
inline constexpr uint8_t Left = 37;
inline constexpr uint8_t Up = 38;
inline constexpr uint8_t Right = 39;
inline constexpr uint8_t Down = 40;
inline constexpr uint8_t Snapshot = 44;  // Print Screen
inline constexpr uint8_t Insert = 45;
inline constexpr uint8_t Delete = 46;
inline constexpr uint8_t Digit0 = 48;  // '0' .. '9' are 48 .. 57
inline constexpr uint8_t A = 65;       // 'A' .. 'Z' are 65 .. 90
inline constexpr uint8_t LWin = 91;
inline constexpr uint8_t RWin = 92;
inline constexpr uint8_t Apps = 93;
inline constexpr uint8_t Numpad0 = 96;  // keypad 0 .. 9 are 96 .. 105
inline constexpr uint8_t Multiply = 106;
inline constexpr uint8_t Add = 107;
inline constexpr uint8_t Separator = 108;
inline constexpr uint8_t Subtract = 109;
inline constexpr uint8_t Decimal = 110;
inline constexpr uint8_t Divide = 111;
inline constexpr uint8_t F1 = 112;  // F1 .. F24 are 112 .. 135
inline constexpr uint8_t NumLock = 144;
inline constexpr uint8_t Scroll = 145;
inline constexpr uint8_t Oem1 = 186;       // ;
inline constexpr uint8_t OemPlus = 187;    // =
inline constexpr uint8_t OemComma = 188;   // ,
inline constexpr uint8_t OemMinus = 189;   // -
inline constexpr uint8_t OemPeriod = 190;  // .
inline constexpr uint8_t Oem2 = 191;       // /
inline constexpr uint8_t Oem3 = 192;       // `
inline constexpr uint8_t Oem4 = 219;       // [
inline constexpr uint8_t Oem5 = 220;       // backslash
inline constexpr uint8_t Oem6 = 221;       // ]
inline constexpr uint8_t Oem7 = 222;       // '
inline constexpr uint8_t Oem102 = 226;     // the extra key left of Z
inline constexpr uint8_t ProcessKey = 229; // a key taken by the input method (Hangul, Hanja)

}  // namespace velna::input::vk
