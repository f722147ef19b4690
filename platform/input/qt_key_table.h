#pragma once
#include <cstdint>

// Key tables for the Qt backend. They take Qt::Key values as plain integers, so this folder
// needs no Qt header; keypad is whether the event carried Qt::KeypadModifier.
namespace velna::input {

// The window key code of a Qt key (US layout; a shifted symbol gives its key's code);
// 0 for keys without one.
uint8_t QtKeyToVk(int qt_key, bool keypad);
// The DirectInput scan code of a Qt key; modifiers without a side give the left key.
// 0 for keys without one.
uint8_t QtKeyToDik(int qt_key, bool keypad);

// The Qt::Key values that the tables use by name.
namespace qtkey {
inline constexpr int Escape = 0x01000000;
inline constexpr int Tab = 0x01000001;
inline constexpr int Backtab = 0x01000002;
inline constexpr int Backspace = 0x01000003;
inline constexpr int Return = 0x01000004;
inline constexpr int Enter = 0x01000005;
inline constexpr int Insert = 0x01000006;
inline constexpr int Delete = 0x01000007;
inline constexpr int Pause = 0x01000008;
inline constexpr int Print = 0x01000009;
inline constexpr int SysReq = 0x0100000a;
inline constexpr int Clear = 0x0100000b;
inline constexpr int Home = 0x01000010;
inline constexpr int End = 0x01000011;
inline constexpr int Left = 0x01000012;
inline constexpr int Up = 0x01000013;
inline constexpr int Right = 0x01000014;
inline constexpr int Down = 0x01000015;
inline constexpr int PageUp = 0x01000016;
inline constexpr int PageDown = 0x01000017;
inline constexpr int Shift = 0x01000020;
inline constexpr int Control = 0x01000021;
inline constexpr int Meta = 0x01000022;
inline constexpr int Alt = 0x01000023;
inline constexpr int CapsLock = 0x01000024;
inline constexpr int NumLock = 0x01000025;
inline constexpr int ScrollLock = 0x01000026;
inline constexpr int F1 = 0x01000030;  // F1 .. F15 are consecutive
inline constexpr int Menu = 0x01000055;
inline constexpr int AltGr = 0x01001103;
inline constexpr int Hangul = 0x01001131;
inline constexpr int HangulHanja = 0x01001134;
}  // namespace qtkey

}  // namespace velna::input
