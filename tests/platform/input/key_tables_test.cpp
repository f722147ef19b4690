/*
 * Checks the tables that turn SDL scancodes and Qt keys into two numberings: DirectInput scan
 * codes (dik) and Windows virtual keys (vk). Each case pairs one input with both expected results
 * as literal numbers, so a changed table row fails by itself. Zero stands for no mapping, and one
 * numbering can be zero while the other is not.
 */
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "platform/input/dik_codes.h"
#include "platform/input/qt_key_table.h"
#include "platform/input/sdl_key_table.h"
#include "platform/input/vk_codes.h"

namespace velna::input {
namespace {

// The backend hands SDL scancodes over as integers; the SDL header proves the numbers.
TEST(SdlKeyTable, MapsPhysicalKeysToScanAndWindowCodes) {
  // Left and right modifiers share a virtual key but keep separate scan codes: both shifts give
  // 16, with 42 and 54. Return and keypad Enter likewise share 13 but differ as 28 and 156. The
  // LANG keys have a virtual key, 229, and no scan code.
  struct Case {
    SDL_Scancode sc;
    int dik;
    int vk;
  } cases[] = {
      {SDL_SCANCODE_DOWN, 208, 40},      {SDL_SCANCODE_UP, 200, 38},
      {SDL_SCANCODE_LEFT, 203, 37},      {SDL_SCANCODE_RIGHT, 205, 39},
      {SDL_SCANCODE_RETURN, 28, 13},     {SDL_SCANCODE_SPACE, 57, 32},
      {SDL_SCANCODE_Q, 16, 'Q'},         {SDL_SCANCODE_T, 20, 'T'},
      {SDL_SCANCODE_A, 30, 'A'},         {SDL_SCANCODE_M, 50, 'M'},
      {SDL_SCANCODE_LSHIFT, 42, 16},     {SDL_SCANCODE_RSHIFT, 54, 16},
      {SDL_SCANCODE_PAGEUP, 201, 33},    {SDL_SCANCODE_PAGEDOWN, 209, 34},
      {SDL_SCANCODE_LCTRL, 29, 17},      {SDL_SCANCODE_RCTRL, 157, 17},
      {SDL_SCANCODE_LALT, 56, 18},       {SDL_SCANCODE_RALT, 184, 18},
      {SDL_SCANCODE_ESCAPE, 1, 27},      {SDL_SCANCODE_CAPSLOCK, 58, 20},
      {SDL_SCANCODE_F1, 59, 112},        {SDL_SCANCODE_F5, 63, 116},
      {SDL_SCANCODE_F8, 66, 119},        {SDL_SCANCODE_F10, 68, 121},
      {SDL_SCANCODE_F11, 87, 122},       {SDL_SCANCODE_F12, 88, 123},
      {SDL_SCANCODE_1, 2, '1'},          {SDL_SCANCODE_9, 10, '9'},
      {SDL_SCANCODE_0, 11, '0'},         {SDL_SCANCODE_APOSTROPHE, 40, 222},
      {SDL_SCANCODE_END, 207, 35},       {SDL_SCANCODE_DELETE, 211, 46},
      {SDL_SCANCODE_KP_8, 72, 104},      {SDL_SCANCODE_KP_0, 82, 96},
      {SDL_SCANCODE_KP_ENTER, 156, 13},  {SDL_SCANCODE_KP_DIVIDE, 181, 111},
      {SDL_SCANCODE_KP_MULTIPLY, 55, 106}, {SDL_SCANCODE_KP_PERIOD, 83, 110},
      {SDL_SCANCODE_PRINTSCREEN, 183, 44}, {SDL_SCANCODE_PAUSE, 197, 19},
      {SDL_SCANCODE_LANG1, 0, 229},      {SDL_SCANCODE_LANG2, 0, 229},
      {SDL_SCANCODE_UNKNOWN, 0, 0},      {SDL_SCANCODE_MUTE, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SdlScancodeToDik(c.sc), c.dik) << static_cast<int>(c.sc);
    EXPECT_EQ(SdlScancodeToVk(c.sc), c.vk) << static_cast<int>(c.sc);
  }
}

TEST(SdlKeyTable, EveryLetterAndDigitHasADistinctScanCode) {
  bool seen[256] = {};
  // SDL numbers A to Z and then 1 to 9 and 0 without a gap, so this one loop covers all 36 keys.
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_0; ++sc) {
    int d = SdlScancodeToDik(sc);
    ASSERT_NE(d, 0) << sc;
    EXPECT_FALSE(seen[d]) << sc;
    // Marking each code as used makes a later key with the same scan code fail, which the zero
    // check alone would miss.
    seen[d] = true;
  }
}

TEST(SdlKeyTable, CodesOutsideTheRangeGiveZero) {
  // 512 is SDL's scancode count, so it is the first value past the end; -1 covers the other side.
  for (int sc : {-1, 512, 100000}) {
    EXPECT_EQ(SdlScancodeToDik(sc), 0) << sc;
    EXPECT_EQ(SdlScancodeToVk(sc), 0) << sc;
  }
}

TEST(QtKeyTable, MapsKeysToWindowAndScanCodes) {
  // Qt reports the character typed, so shifted and plain characters must meet on one key: '!' and
  // '1' both give virtual key '1' and scan code 2. The keypad flag separates keys with the same Qt
  // value: '8' gives 104 and 72 when it is set. Shift, Control and Alt expect the left-hand scan
  // codes, 42, 29 and 56.
  struct Case {
    int key;
    bool keypad;
    int vk;
    int dik;
  } cases[] = {
      {qtkey::Down, false, 40, 208},      {qtkey::Up, false, 38, 200},
      {qtkey::Return, false, 13, 28},     {qtkey::Escape, false, 27, 1},
      {qtkey::F1 + 11, false, 123, 88},   {qtkey::F1 + 4, false, 116, 63},
      {qtkey::End, false, 35, 207},       {qtkey::Delete, false, 46, 211},
      {qtkey::Shift, false, 16, 42},      {qtkey::Control, false, 17, 29},
      {qtkey::Alt, false, 18, 56},        {qtkey::CapsLock, false, 20, 58},
      {' ', false, 32, 57},               {'S', false, 'S', 31},
      {'V', false, 'V', 47},              {'1', false, '1', 2},
      {'!', false, '1', 2},               {'\'', false, 222, 40},
      {'"', false, 222, 40},              {'?', false, 191, 53},
      {qtkey::Hangul, false, 229, 0},     {qtkey::HangulHanja, false, 229, 0},
      // Keypad keys: digits and operators, and the cursor keys with Num Lock off.
      {'8', true, 104, 72},               {'0', true, 96, 82},
      {'*', true, 106, 55},               {'+', true, 107, 78},
      {'/', true, 111, 181},              {qtkey::Enter, true, 13, 156},
      {qtkey::Home, true, 36, 71},        {qtkey::Clear, true, 12, 76},
      // A keypad-flagged key that the keypad rows do not list falls back to the main rows.
      {qtkey::NumLock, true, 144, 69},
      {0x01000056, false, 0, 0},          {0, false, 0, 0},
  };
  for (const auto& c : cases) {
    // std::hex applies to the key in the failure message, which suits Qt's large key values such
    // as 0x01000056.
    EXPECT_EQ(QtKeyToVk(c.key, c.keypad), c.vk) << std::hex << c.key << " " << c.keypad;
    EXPECT_EQ(QtKeyToDik(c.key, c.keypad), c.dik) << std::hex << c.key << " " << c.keypad;
  }
}

}  // namespace
}  // namespace velna::input
