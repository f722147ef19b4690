#include "runtime/interpreter/script_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "gamedata/script/script_text.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {
namespace {

// The number part of a text (blanks and a leading "+" removed) and whether it is negative;
// nothing when the text is not a number text.
struct NumberText {
  std::string_view digits;  // digits with an optional "." and fraction
  bool negative = false;
  bool point = false;  // digits holds a "."
};

std::optional<NumberText> SplitNumber(std::string_view text) {
  std::string_view t = script::TrimBlanks(text);
  NumberText n;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    n.negative = t.front() == '-';
    t.remove_prefix(1);
  }
  int digits = 0;
  bool point = false;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  n.digits = t;
  n.point = point;
  return n;
}

template <typename T>
std::optional<T> FromChars(const NumberText& n) {
  const std::string_view digits = n.digits;
  const bool negative = n.negative;
  // Whole numbers short enough to be exact in T, the texts counters mostly hold, are read
  // straight; the value is the same.
  if (digits.size() <= (sizeof(T) == sizeof(float) ? 7u : 15u) && !n.point) {
    int64_t whole = 0;
    for (char c : digits) whole = whole * 10 + (c - '0');
    const T v = static_cast<T>(whole);
    return negative ? -v : v;
  }
  T v{};
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v,
                                   std::chars_format::fixed);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return negative ? -v : v;
}

enum class WholeText { kRead, kNotANumber, kOutOfRange };

// A number text rounded to a whole number of type Int.
template <typename Int>
struct Whole {
  WholeText read;
  Int value;
};

template <typename Int>
Whole<Int> ReadWhole(std::string_view text) {
  const auto n = SplitNumber(text);
  if (!n) return {WholeText::kNotANumber, 0};
  // A whole number of a few digits, the texts counters and indexes mostly hold, needs no
  // rounding: the same value, without the floating-point way.
  if (n->digits.size() <= 15 && !n->point) {
    int64_t whole = 0;
    for (char c : n->digits) whole = whole * 10 + (c - '0');
    if (n->negative) whole = -whole;
    if (whole < std::numeric_limits<Int>::min() || whole > std::numeric_limits<Int>::max()) {
      return {WholeText::kOutOfRange, 0};
    }
    return {WholeText::kRead, static_cast<Int>(whole)};
  }
  const std::optional<double> v = FromChars<double>(*n);
  if (!v) return {WholeText::kNotANumber, 0};
  double r = std::nearbyint(*v);  // half to even under the default rounding mode
  if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        r <= static_cast<double>(std::numeric_limits<Int>::max()))) {
    return {WholeText::kOutOfRange, 0};
  }
  return {WholeText::kRead, static_cast<Int>(r)};
}

template <typename Int>
bool TryWhole(std::string_view text, Int& out) {
  const Whole<Int> w = ReadWhole<Int>(text);
  if (w.read != WholeText::kRead) return false;
  out = w.value;
  return true;
}

template <typename Int>
Int ToWhole(std::string_view text) {
  const Whole<Int> w = ReadWhole<Int>(text);
  if (w.read != WholeText::kRead) {
    ThrowFault(w.read == WholeText::kNotANumber ? kFaultTypeMismatch : kFaultOverflow);
  }
  return w.value;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  auto n = SplitNumber(text);
  if (!n) return std::nullopt;
  return FromChars<double>(*n);
}

bool ReadInt16(std::string_view text, int16_t& out) { return TryWhole(text, out); }

bool ReadInt32(std::string_view text, int32_t& out) { return TryWhole(text, out); }

int16_t ToInt16(std::string_view text) { return ToWhole<int16_t>(text); }
int32_t ToInt32(std::string_view text) { return ToWhole<int32_t>(text); }
uint8_t ToByte(std::string_view text) { return ToWhole<uint8_t>(text); }

float ToSingle(std::string_view text) {
  auto n = SplitNumber(text);
  if (!n) ThrowFault(kFaultTypeMismatch);
  auto v = FromChars<float>(*n);
  if (!v || !std::isfinite(*v)) ThrowFault(kFaultOverflow);
  return *v;
}

bool ToBoolean(std::string_view text) {
  std::string_view t = script::TrimBlanks(text);
  if (script::EqualsUpper(t, "TRUE")) return true;
  if (script::EqualsUpper(t, "FALSE")) return false;
  auto v = ParseNumber(t);
  if (!v) ThrowFault(kFaultTypeMismatch);
  return *v != 0;
}

std::string FormatSingle(float value) {
  if (value == 0) return "0";  // also -0
  // Whole values below 10^7 print as plain integers under %.7G.
  if (std::fabs(value) < 1e7f && std::trunc(value) == value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int32_t>(value)).ptr;
    return std::string(digits, end);
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return buffer;
}

}  // namespace velna::runtime
