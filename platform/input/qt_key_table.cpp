/*
 * Translates Qt key values into window key codes and DirectInput scan codes by searching two fixed
 * tables. Both public functions go through Find, which picks the table from the keypad flag, and
 * each then takes its own column of the row found. Nothing is stored between calls, so the key
 * code and scan code of one event agree only if both calls get the same key and flag.
 */
#include "platform/input/qt_key_table.h"

#include "platform/input/dik_codes.h"
#include "platform/input/vk_codes.h"

namespace velna::input {
namespace {

// One key with both its codes. The window code comes before the scan code, the reverse of the SDL
// table's rows; both are uint8_t, so swapped values would still compile.
struct Row {
  int qt;
  uint8_t vk;
  uint8_t dik;
};

// Keys as they come without the keypad flag. Printable keys carry their character, so the
// shifted symbols are listed with the key that types them on a US layout.
constexpr Row kMain[] = {
    {qtkey::Escape, vk::Escape, dik::Escape},
    {qtkey::Tab, vk::Tab, dik::Tab},
    {qtkey::Backtab, vk::Tab, dik::Tab},
    {qtkey::Backspace, vk::Back, dik::Back},
    {qtkey::Return, vk::Return, dik::Return},
    {qtkey::Enter, vk::Return, dik::NumpadEnter},
    {qtkey::Insert, vk::Insert, dik::Insert},
    {qtkey::Delete, vk::Delete, dik::Delete},
    {qtkey::Pause, vk::Pause, dik::Pause},
    {qtkey::Print, vk::Snapshot, dik::SysRq},
    {qtkey::SysReq, vk::Snapshot, dik::SysRq},
    {qtkey::Home, vk::Home, dik::Home},
    {qtkey::End, vk::End, dik::End},
    {qtkey::Left, vk::Left, dik::Left},
    {qtkey::Up, vk::Up, dik::Up},
    {qtkey::Right, vk::Right, dik::Right},
    {qtkey::Down, vk::Down, dik::Down},
    {qtkey::PageUp, vk::Prior, dik::Prior},
    {qtkey::PageDown, vk::Next, dik::Next},
    {qtkey::Shift, vk::Shift, dik::LShift},
    {qtkey::Control, vk::Control, dik::LControl},
    {qtkey::Meta, vk::LWin, dik::LWin},
    {qtkey::Alt, vk::Menu, dik::LMenu},
    {qtkey::AltGr, vk::Menu, dik::RMenu},
    {qtkey::CapsLock, vk::Capital, dik::Capital},
    {qtkey::NumLock, vk::NumLock, dik::NumLock},
    {qtkey::ScrollLock, vk::Scroll, dik::Scroll},
    {qtkey::F1 + 0, 112, 0x3B},  {qtkey::F1 + 1, 113, 0x3C},  {qtkey::F1 + 2, 114, 0x3D},
    {qtkey::F1 + 3, 115, 0x3E},  {qtkey::F1 + 4, 116, 0x3F},  {qtkey::F1 + 5, 117, 0x40},
    {qtkey::F1 + 6, 118, 0x41},  {qtkey::F1 + 7, 119, 0x42},  {qtkey::F1 + 8, 120, 0x43},
    {qtkey::F1 + 9, 121, 0x44},  {qtkey::F1 + 10, 122, dik::F11},
    {qtkey::F1 + 11, 123, dik::F12}, {qtkey::F1 + 12, 124, dik::F13},
    {qtkey::F1 + 13, 125, dik::F14}, {qtkey::F1 + 14, 126, dik::F15},
    {qtkey::Menu, vk::Apps, dik::Apps},
    {qtkey::Hangul, vk::ProcessKey, 0},
    {qtkey::HangulHanja, vk::ProcessKey, 0},
    {' ', vk::Space, dik::Space},
    {'1', '1', 0x02}, {'!', '1', 0x02},
    {'2', '2', 0x03}, {'@', '2', 0x03},
    {'3', '3', 0x04}, {'#', '3', 0x04},
    {'4', '4', 0x05}, {'$', '4', 0x05},
    {'5', '5', 0x06}, {'%', '5', 0x06},
    {'6', '6', 0x07}, {'^', '6', 0x07},
    {'7', '7', 0x08}, {'&', '7', 0x08},
    {'8', '8', 0x09}, {'*', '8', 0x09},
    {'9', '9', 0x0A}, {'(', '9', 0x0A},
    {'0', '0', dik::Digit0}, {')', '0', dik::Digit0},
    {'-', vk::OemMinus, dik::Minus}, {'_', vk::OemMinus, dik::Minus},
    {'=', vk::OemPlus, dik::Equals}, {'+', vk::OemPlus, dik::Equals},
    {'[', vk::Oem4, dik::LBracket}, {'{', vk::Oem4, dik::LBracket},
    {']', vk::Oem6, dik::RBracket}, {'}', vk::Oem6, dik::RBracket},
    {'\\', vk::Oem5, dik::Backslash}, {'|', vk::Oem5, dik::Backslash},
    {';', vk::Oem1, dik::Semicolon}, {':', vk::Oem1, dik::Semicolon},
    {'\'', vk::Oem7, dik::Apostrophe}, {'"', vk::Oem7, dik::Apostrophe},
    {'`', vk::Oem3, dik::Grave}, {'~', vk::Oem3, dik::Grave},
    {',', vk::OemComma, dik::Comma}, {'<', vk::OemComma, dik::Comma},
    {'.', vk::OemPeriod, dik::Period}, {'>', vk::OemPeriod, dik::Period},
    {'/', vk::Oem2, dik::Slash}, {'?', vk::Oem2, dik::Slash},
    {'A', 'A', dik::A}, {'B', 'B', dik::B}, {'C', 'C', dik::C}, {'D', 'D', dik::D},
    {'E', 'E', dik::E}, {'F', 'F', dik::F}, {'G', 'G', dik::G}, {'H', 'H', dik::H},
    {'I', 'I', dik::I}, {'J', 'J', dik::J}, {'K', 'K', dik::K}, {'L', 'L', dik::L},
    {'M', 'M', dik::M}, {'N', 'N', dik::N}, {'O', 'O', dik::O}, {'P', 'P', dik::P},
    {'Q', 'Q', dik::Q}, {'R', 'R', dik::R}, {'S', 'S', dik::S}, {'T', 'T', dik::T},
    {'U', 'U', dik::U}, {'V', 'V', dik::V}, {'W', 'W', dik::W}, {'X', 'X', dik::X},
    {'Y', 'Y', dik::Y}, {'Z', 'Z', dik::Z},
};

// Keys with the keypad flag; with Num Lock off the keypad sends the cursor keys.
constexpr Row kKeypad[] = {
    {'0', vk::Numpad0, dik::Numpad0},     {'1', 97, dik::Numpad1},  {'2', 98, dik::Numpad2},
    {'3', 99, dik::Numpad3},              {'4', 100, dik::Numpad4}, {'5', 101, dik::Numpad5},
    {'6', 102, dik::Numpad6},             {'7', 103, dik::Numpad7}, {'8', 104, dik::Numpad8},
    {'9', 105, dik::Numpad9},
    {'*', vk::Multiply, dik::Multiply},   {'+', vk::Add, dik::Add},
    {'-', vk::Subtract, dik::Subtract},   {'.', vk::Decimal, dik::Decimal},
    {'/', vk::Divide, dik::Divide},       {qtkey::Enter, vk::Return, dik::NumpadEnter},
    {qtkey::Insert, vk::Insert, dik::Numpad0},  {qtkey::End, vk::End, dik::Numpad1},
    {qtkey::Down, vk::Down, dik::Numpad2},      {qtkey::PageDown, vk::Next, dik::Numpad3},
    {qtkey::Left, vk::Left, dik::Numpad4},      {qtkey::Clear, vk::Clear, dik::Numpad5},
    {qtkey::Right, vk::Right, dik::Numpad6},    {qtkey::Home, vk::Home, dik::Numpad7},
    {qtkey::Up, vk::Up, dik::Numpad8},          {qtkey::PageUp, vk::Prior, dik::Numpad9},
    {qtkey::Delete, vk::Delete, dik::Decimal},
};

// Returns the first row whose Qt value matches, so a second row for the same value in one table
// would never be reached. The pointer is into a constant table and stays valid for the whole run.
const Row* Find(int qt_key, bool keypad) {
  // The keypad table goes first because many values are in both tables with different codes. '5'
  // with the flag gives 101 and Numpad5, without it '5' and 0x06. Left keeps vk::Left either way,
  // but its scan code is Numpad4 with the flag and dik::Left without.
  if (keypad) {
    for (const Row& r : kKeypad)
      if (r.qt == qt_key) return &r;
  }
  // Also reached when a keypad key has no row of its own: '=' with the flag ends up as OemPlus and
  // Equals. The reverse does not hold: Clear is listed only for the keypad, so without the flag it
  // is not found.
  for (const Row& r : kMain)
    if (r.qt == qt_key) return &r;
  // Letters are listed in upper case, as Qt::Key values are, so a lower-case character such as 'a'
  // ends here.
  return nullptr;
}

}  // namespace

// Several Qt keys can share one window code: '1' and '!' both give '1', and Tab and Backtab both
// give vk::Tab. The code therefore does not tell whether Shift was held.
uint8_t QtKeyToVk(int qt_key, bool keypad) {
  const Row* r = Find(qt_key, keypad);
  return r ? r->vk : 0;
}

// Shift, Control and Meta give the left key's scan code, while AltGr has its own row and gives
// RMenu.
uint8_t QtKeyToDik(int qt_key, bool keypad) {
  const Row* r = Find(qt_key, keypad);
  // 0 can also come from a row that was found: the Hangul keys have a window code but scan code 0.
  // KeyStateTable::SetKey ignores 0, so the result can be passed on without a check.
  return r ? r->dik : 0;
}

}  // namespace velna::input
