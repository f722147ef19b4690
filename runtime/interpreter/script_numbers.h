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

std::optional<int16_t> TryInt16(std::string_view text);
std::optional<int32_t> TryInt32(std::string_view text);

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
