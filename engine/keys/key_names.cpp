/*
 * Turns key codes into display names, with one 256-entry table for window key codes and another
 * for DirectInput scan codes. VbKeyName and DikKeyName each build their table on the first call,
 * keep it for the program's life and hand it to the shared Lookup. A null entry means that the
 * code has no name. The tables can't be swapped: 116 is F5 in the first and Pause Break in the
 * second.
 */
#include <array>

#include "engine/keys/key_define.h"

namespace velna {
namespace {

// Shown for code -1, which stands for an action without a key.
constexpr const char* kUnset = "(사용 안함)";
constexpr const char* kUnknown = "(이름을 찾을 수 없는 키)";

using NameTable = std::array<const char*, 256>;

// Value initialisation sets all 256 entries to null, so a code not assigned below stays nameless.
NameTable BuildVbNames() {
  NameTable t{};
  t[8] = "백스페이스";
  t[9] = "Tab";
  t[13] = "Enter";
  t[16] = "Shift (왼쪽 오른쪽 공통)";
  t[17] = "왼쪽 Ctrl";
  t[18] = "왼쪽 Alt";
  t[19] = "Pause Break";
  t[20] = "Caps Lock";
  t[27] = "Esc";
  t[32] = "스페이스 바";
  t[33] = "PgUp";
  t[34] = "PgDown";
  t[35] = "End";
  t[36] = "Home";
  t[37] = "왼쪽 화살표 키";
  t[38] = "위쪽 화살표 키";
  t[39] = "오른쪽 화살표 키";
  t[40] = "아래쪽 화살표 키";
  t[42] = "Print Screen Sys Rq";
  t[45] = "Insert";
  t[46] = "Delete";
  static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                             "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                             "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static constexpr const char* kPadDigits[] = {"키 패드 0", "키 패드 1", "키 패드 2", "키 패드 3",
                                               "키 패드 4", "키 패드 5", "키 패드 6", "키 패드 7",
                                               "키 패드 8", "키 패드 9"};
  static constexpr const char* kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                       "F7", "F8", "F9", "F10", "F11", "F12"};
  // Each run is consecutive codes from a base: digits from 48, letters from 65, keypad digits from
  // 96, function keys from 112. Code 99 is 96 + 3, hence kPadDigits[3].
  for (int i = 0; i < 10; ++i) t[48 + i] = kDigits[i];
  for (int i = 0; i < 26; ++i) t[65 + i] = kLetters[i];
  for (int i = 0; i < 10; ++i) t[96 + i] = kPadDigits[i];
  t[106] = "키 패드 *";
  t[107] = "키 패드 +";
  t[108] = "키 패드 Enter";
  t[109] = "키 패드 -";
  t[110] = "키 패드 .";
  t[111] = "키 패드 /";
  for (int i = 0; i < 12; ++i) t[112 + i] = kF[i];
  t[144] = "Num Lock";
  t[145] = "Scroll Lock";
  t[186] = ";";
  t[187] = "=";
  t[188] = ",";
  t[189] = "-";
  t[190] = ".";
  t[191] = "/";
  t[192] = "`";
  t[219] = "[";
  t[220] = "\\";
  t[221] = "]";
  t[222] = "'";
  t[229] = "오른쪽 Ctrl 또는 Alt";
  return t;
}

NameTable BuildDikNames() {
  NameTable t{};
  // The position in this list is the scan code, so order matters: entry 16 is Q, entry 30 is A.
  // The null at 0 keeps the rest aligned.
  static constexpr const char* kRow[] = {
      nullptr,  "Esc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "백스페이스", "Tab",
      "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "Enter", "왼쪽 Ctrl", "A", "S",
      "D", "F", "G", "H", "J", "K", "L", ";", "'", "`", "왼쪽 Shift", "\\", "Z", "X", "C", "V",
      "B", "N", "M", ",", ".", "/", "오른쪽 Shift", "*", "왼쪽 Alt", "스페이스 바", "Caps Lock",
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Num Lock", "Scroll Lock",
      "키 패드 7", "키 패드 8", "키 패드 9", "키 패드 -", "키 패드 4", "키 패드 5", "키 패드 6",
      "키 패드 +", "키 패드 1", "키 패드 2", "키 패드 3", "키 패드 0", "키 패드 Del"};
  // A name added or dropped would shift the names after it; the count check stops the build then,
  // but it can't notice two names swapped.
  static_assert(std::size(kRow) == 84);  // codes 0 .. 83
  for (size_t i = 0; i < std::size(kRow); ++i) t[i] = kRow[i];
  t[87] = "F11";
  t[88] = "F12";
  t[116] = "Pause Break";
  // Several of these are a code from the row plus 128: Enter is 28 and keypad Enter 156, left Ctrl
  // 29 and right Ctrl 157.
  t[156] = "키 패드 Enter";
  t[157] = "오른쪽 Ctrl";
  t[181] = "키 패드 /";
  t[183] = "Print Screen Sys Rq";
  t[184] = "오른쪽 Alt";
  t[199] = "Home";
  t[200] = "위쪽 화살표 키";
  t[201] = "PgUp";
  t[203] = "왼쪽 화살표 키";
  t[205] = "오른쪽 화살표 키";
  t[207] = "End";
  t[208] = "아래쪽 화살표 키";
  t[209] = "PgDn";
  t[210] = "Insert";
  t[211] = "Delete";
  return t;
}

// The -1 test comes first, since the range test would report it as unknown. The range is checked
// before indexing, so -2 or 300 gives kUnknown.
std::string Lookup(const NameTable& t, int16_t code) {
  if (code == -1) return kUnset;
  if (code < 0 || code > 255 || t[static_cast<size_t>(code)] == nullptr) return kUnknown;
  return t[static_cast<size_t>(code)];
}

}  // namespace

std::string VbKeyName(int16_t code) {
  static const NameTable kNames = BuildVbNames();
  return Lookup(kNames, code);
}

std::string DikKeyName(int16_t code) {
  static const NameTable kNames = BuildDikNames();
  return Lookup(kNames, code);
}

}  // namespace velna
