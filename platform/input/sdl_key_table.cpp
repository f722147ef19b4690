/*
 * Translates SDL scancodes into DirectInput scan codes and window key codes. A readable list of
 * rows is spread at compile time into two arrays indexed by scancode, so a lookup is a range check
 * and one array read. A new key needs only a new row; the arrays and both public functions follow
 * from the list.
 */
#include "platform/input/sdl_key_table.h"

#include <array>
#include <cstddef>

#include "platform/input/dik_codes.h"
#include "platform/input/vk_codes.h"

namespace velna::input {
namespace {

// One key with both its codes. The scan code comes before the window code, the reverse of the Qt
// table's rows, and the compiler would not notice a swap because both are uint8_t.
struct SdlRow {
  int sdl;
  uint8_t dik;
  uint8_t vk;
};

// SDL scancode, scan code, window key code. The Hangul and Hanja keys reach a window as
// keys taken by the input method, the way the editor names them.
constexpr SdlRow kRows[] = {
    {4, dik::A, 'A'},   {5, dik::B, 'B'},   {6, dik::C, 'C'},   {7, dik::D, 'D'},
    {8, dik::E, 'E'},   {9, dik::F, 'F'},   {10, dik::G, 'G'},  {11, dik::H, 'H'},
    {12, dik::I, 'I'},  {13, dik::J, 'J'},  {14, dik::K, 'K'},  {15, dik::L, 'L'},
    {16, dik::M, 'M'},  {17, dik::N, 'N'},  {18, dik::O, 'O'},  {19, dik::P, 'P'},
    {20, dik::Q, 'Q'},  {21, dik::R, 'R'},  {22, dik::S, 'S'},  {23, dik::T, 'T'},
    {24, dik::U, 'U'},  {25, dik::V, 'V'},  {26, dik::W, 'W'},  {27, dik::X, 'X'},
    {28, dik::Y, 'Y'},  {29, dik::Z, 'Z'},
    {30, 0x02, '1'},    {31, 0x03, '2'},    {32, 0x04, '3'},    {33, 0x05, '4'},
    {34, 0x06, '5'},    {35, 0x07, '6'},    {36, 0x08, '7'},    {37, 0x09, '8'},
    {38, 0x0A, '9'},    {39, dik::Digit0, '0'},
    {40, dik::Return, vk::Return},
    {41, dik::Escape, vk::Escape},
    {42, dik::Back, vk::Back},
    {43, dik::Tab, vk::Tab},
    {44, dik::Space, vk::Space},
    {45, dik::Minus, vk::OemMinus},
    {46, dik::Equals, vk::OemPlus},
    {47, dik::LBracket, vk::Oem4},
    {48, dik::RBracket, vk::Oem6},
    {49, dik::Backslash, vk::Oem5},
    {50, dik::Backslash, vk::Oem5},  // the ISO key that sits where backslash is
    {51, dik::Semicolon, vk::Oem1},
    {52, dik::Apostrophe, vk::Oem7},
    {53, dik::Grave, vk::Oem3},
    {54, dik::Comma, vk::OemComma},
    {55, dik::Period, vk::OemPeriod},
    {56, dik::Slash, vk::Oem2},
    {57, dik::Capital, vk::Capital},
    {58, 0x3B, 112},    {59, 0x3C, 113},    {60, 0x3D, 114},    {61, 0x3E, 115},
    {62, 0x3F, 116},    {63, 0x40, 117},    {64, 0x41, 118},    {65, 0x42, 119},
    {66, 0x43, 120},    {67, 0x44, 121},    {68, dik::F11, 122}, {69, dik::F12, 123},
    {70, dik::SysRq, vk::Snapshot},
    {71, dik::Scroll, vk::Scroll},
    {72, dik::Pause, vk::Pause},
    {73, dik::Insert, vk::Insert},
    {74, dik::Home, vk::Home},
    {75, dik::Prior, vk::Prior},
    {76, dik::Delete, vk::Delete},
    {77, dik::End, vk::End},
    {78, dik::Next, vk::Next},
    {79, dik::Right, vk::Right},
    {80, dik::Left, vk::Left},
    {81, dik::Down, vk::Down},
    {82, dik::Up, vk::Up},
    {83, dik::NumLock, vk::NumLock},
    {84, dik::Divide, vk::Divide},
    {85, dik::Multiply, vk::Multiply},
    {86, dik::Subtract, vk::Subtract},
    {87, dik::Add, vk::Add},
    {88, dik::NumpadEnter, vk::Return},
    {89, dik::Numpad1, 97},  {90, dik::Numpad2, 98},  {91, dik::Numpad3, 99},
    {92, dik::Numpad4, 100}, {93, dik::Numpad5, 101}, {94, dik::Numpad6, 102},
    {95, dik::Numpad7, 103}, {96, dik::Numpad8, 104}, {97, dik::Numpad9, 105},
    {98, dik::Numpad0, vk::Numpad0},
    {99, dik::Decimal, vk::Decimal},
    {100, dik::Oem102, vk::Oem102},
    {101, dik::Apps, vk::Apps},
    {103, dik::NumpadEquals, 0},
    {104, dik::F13, 124}, {105, dik::F14, 125}, {106, dik::F15, 126},
    {133, dik::NumpadComma, 0},
    {144, 0, vk::ProcessKey},  // Hangul
    {145, 0, vk::ProcessKey},  // Hanja
    {224, dik::LControl, vk::Control},
    {225, dik::LShift, vk::Shift},
    {226, dik::LMenu, vk::Menu},
    {227, dik::LWin, vk::LWin},
    {228, dik::RControl, vk::Control},
    {229, dik::RShift, vk::Shift},
    {230, dik::RMenu, vk::Menu},
    {231, dik::RWin, vk::RWin},
};

// One entry for each scancode, zeroed at first. Scancodes without a row, such as 102, keep 0 in
// both arrays, which callers read as no code.
struct Tables {
  std::array<uint8_t, kSdlScancodeCount> dik{};
  std::array<uint8_t, kSdlScancodeCount> vk{};
};

// Each row fills the same slot in both arrays: row 89 sets dik[89] to Numpad1 and vk[89] to 97.
// Should a scancode be listed twice, the later row would win.
constexpr Tables Build() {
  Tables t;
  for (const SdlRow& r : kRows) {
    t.dik[static_cast<size_t>(r.sdl)] = r.dik;
    t.vk[static_cast<size_t>(r.sdl)] = r.vk;
  }
  return t;
}

// Being constexpr, this runs Build in the compiler, so a row whose scancode lies outside the
// arrays stops the build instead of writing past them.
constexpr Tables kTables = Build();

// The lower bound matters because callers cast to size_t next, which would turn -1 into a huge
// index.
bool InRange(int sc) { return sc >= 0 && sc < kSdlScancodeCount; }

}  // namespace

// Left and right modifiers stay apart here: 224 gives LControl and 228 RControl. Scancodes 144 and
// 145 give 0 although they have rows.
uint8_t SdlScancodeToDik(int sdl_scancode) {
  return InRange(sdl_scancode) ? kTables.dik[static_cast<size_t>(sdl_scancode)] : 0;
}

// Both sides of a modifier share one code here, so 224 and 228 both give vk::Control. The keypad's
// equals key, 103, has a scan code but gives 0.
uint8_t SdlScancodeToVk(int sdl_scancode) {
  return InRange(sdl_scancode) ? kTables.vk[static_cast<size_t>(sdl_scancode)] : 0;
}

}  // namespace velna::input
