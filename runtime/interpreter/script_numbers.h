#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Conversions between script texts and numbers. A number text is an optional sign and
// decimal digits with an optional fraction, blanks around it; nothing else converts (no
// hexadecimal forms, no exponent, no thousands or locale separators). Whole-number
// conversions round fractions half to even. The To* forms raise a ScriptFault: type
// mismatch for a text that is no number, overflow for one outside the target's range.
namespace velna::runtime {

// The value of a number text, or nothing.
std::optional<double> ParseNumber(std::string_view text);

// A whole number into `out`; false, leaving it alone, for a text that is no number or one
// outside the type.
bool ReadInt16(std::string_view text, int16_t& out);
bool ReadInt32(std::string_view text, int32_t& out);

// The same as optionals. Inline: a returned optional of a small integer is put together in
// memory a byte at a time and read back whole, which stalls the read.
inline std::optional<int16_t> TryInt16(std::string_view text) {
  int16_t v = 0;
  if (!ReadInt16(text, v)) return std::nullopt;
  return v;
}
inline std::optional<int32_t> TryInt32(std::string_view text) {
  int32_t v = 0;
  if (!ReadInt32(text, v)) return std::nullopt;
  return v;
}

int16_t ToInt16(std::string_view text);
int32_t ToInt32(std::string_view text);
uint8_t ToByte(std::string_view text);
float ToSingle(std::string_view text);
// The words true and false in any letter case, or a number (0 false, any other true).
bool ToBoolean(std::string_view text);

// The shortest decimal text of a single-precision value: "7", "2.5", "-3", "0.3333333",
// "1.234568E+07"; seven significant digits at most.
std::string FormatSingle(float value);

}  // namespace velna::runtime
