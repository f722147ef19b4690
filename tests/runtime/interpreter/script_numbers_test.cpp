/*
 * Checks how script texts become numbers and truth values, and how singles become text again. The
 * Try functions report a bad text as an empty optional, while the To functions throw a ScriptFault
 * whose code tells a text that is no number from one out of range. FaultOf turns that throw into a
 * plain code, so both outcomes can be compared in one line.
 */
#include "runtime/interpreter/script_numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {
namespace {

// Takes a plain function pointer, so only lambdas without captures fit. It returns 0 when nothing
// is thrown, and exceptions of another type pass through and fail the test.
int FaultOf(void (*f)()) {
  try {
    f();
  } catch (const ScriptFault& e) {
    return e.Code();
  }
  return 0;
}

TEST(ScriptNumbers, WholeNumberTexts) {
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and .5 gives 0. Blanks around a
  // number are dropped, but a tab is not.
  const struct {
    const char* text;
    std::optional<int16_t> want;
  } cases[] = {
      {"5", 5},          {" -3 ", -3},      {"+7", 7},          {"2.5", 2},
      {"3.5", 4},        {"-2.5", -2},      {"007", 7},         {"5.", 5},
      {".5", 0},         {"32767", 32767},  {"-32768", -32768}, {"32768", std::nullopt},
      {"", std::nullopt}, {" ", std::nullopt}, {"&H10", std::nullopt}, {"1,000", std::nullopt},
      {"1e3", std::nullopt}, {"- 5", std::nullopt}, {"5 5", std::nullopt}, {"x", std::nullopt},
      {".", std::nullopt}, {"\t5", std::nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(TryInt16(k.text), k.want);
  }
}

// Whole numbers of up to fifteen digits are read without rounding; the edges of each type
// and the longer texts read as the general way reads them.
TEST(ScriptNumbers, WholeNumbersAtTheEdgesOfTheirTypes) {
  // The range is checked after rounding: 2147483647.4 rounds down and fits, while .5 rounds up to
  // the even 2147483648 and does not. The lowest value is written as a subtraction because
  // 2147483648 is no int literal.
  const struct {
    const char* text;
    std::optional<int32_t> want;
  } cases[] = {
      {"2147483647", 2147483647},       {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},     {"-2147483649", std::nullopt},
      {"999999999999999", std::nullopt}, {"0000000000000042", 42},
      {"-0", 0},                         {"+0000", 0},
      {"2147483647.4", 2147483647},     {"2147483647.5", std::nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(TryInt32(k.text), k.want);
  }
  EXPECT_EQ(TryInt16("-32769"), std::nullopt);
  EXPECT_EQ(FaultOf([] { (void)ToInt16("-32769"); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([] { (void)ToInt32("12a"); }), kFaultTypeMismatch);
}

TEST(ScriptNumbers, ConversionFaults) {
  EXPECT_EQ(FaultOf([] { (void)ToInt16("abc"); }), kFaultTypeMismatch);
  EXPECT_EQ(FaultOf([] { (void)ToInt16("40000"); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([] { (void)ToInt32("99999999999"); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([] { (void)ToByte("256"); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([] { (void)ToByte("-1"); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([] { (void)ToSingle(""); }), kFaultTypeMismatch);
  // Sixty nines are near 1E+60, far above a float's largest value of about 3.4E+38.
  EXPECT_EQ(FaultOf([] { (void)ToSingle(std::string(60, '9').c_str()); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([] { (void)ToBoolean("yes"); }), kFaultTypeMismatch);
  EXPECT_EQ(ToInt32(" 2147483647 "), 2147483647);
  EXPECT_EQ(ToByte("255"), 255);
}

// Whole numbers are read by a short way up to the digits their type holds exactly, by
// the general one past them: both give the same values.
TEST(ScriptNumbers, WholeNumbersAtTheEdgeOfExactness) {
  EXPECT_EQ(ParseNumber("999999999999999"), 999999999999999.0);
  // Past 2^53 a double no longer holds every whole number, so literal and text must round to the
  // same neighbour.
  EXPECT_EQ(ParseNumber("9999999999999999"), 9999999999999999.0);
  EXPECT_EQ(ParseNumber("-000000000000000000012"), -12.0);
  // -0.0 compares equal to 0.0, so only the sign bit can show that the minus was kept.
  EXPECT_TRUE(std::signbit(*ParseNumber("-0")));
  EXPECT_EQ(ToSingle("9999999"), 9999999.0f);
  // 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one.
  EXPECT_EQ(ToSingle("16777217"), 16777216.0f);
  EXPECT_EQ(ToSingle(" -1234567 "), -1234567.0f);
  EXPECT_EQ(ToInt32("2147483647"), 2147483647);
  EXPECT_EQ(TryInt32("2147483648"), std::nullopt);
}

TEST(ScriptNumbers, TruthTexts) {
  EXPECT_TRUE(ToBoolean("True"));
  EXPECT_TRUE(ToBoolean(" tRUE "));
  EXPECT_FALSE(ToBoolean("FALSE"));
  EXPECT_FALSE(ToBoolean("0"));
  EXPECT_TRUE(ToBoolean("-1"));
  // Any value but zero is true, with no rounding first: 0.5 rounded to a whole number would be 0,
  // and so false.
  EXPECT_TRUE(ToBoolean("0.5"));
}

TEST(ScriptNumbers, SingleTexts) {
  // Seven significant digits are kept, and larger numbers turn to exponent form: 12345678 becomes
  // 1.234568E+07. Floats near ten million lie 1 apart, so 9999999.5f is already 10000000 before it
  // is formatted. Negative zero loses its sign.
  const struct {
    float value;
    const char* want;
  } cases[] = {
      {7.0f, "7"},        {2.5f, "2.5"},        {-3.0f, "-3"},        {1.0f / 3, "0.3333333"},
      {0.0f, "0"},        {-0.0f, "0"},         {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
      {0.0001f, "0.0001"}, {0.00001f, "1E-05"}, {32767.0f * 2147483648.0f, "7.03666E+13"},
      {9999999.0f, "9999999"}, {-9999999.0f, "-9999999"}, {10000000.0f, "1E+07"},
      {-10000000.0f, "-1E+07"}, {9999999.5f, "1E+07"}, {-0.5f, "-0.5"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.want);
    EXPECT_EQ(FormatSingle(k.value), k.want);
  }
}

}  // namespace
}  // namespace velna::runtime
