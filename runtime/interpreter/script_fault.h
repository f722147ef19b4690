#pragma once
#include <stdexcept>
#include <string>

namespace velna::runtime {

// A run-time fault inside the interpreter that no check of its own catches: a text that
// does not convert, a number out of range, an index outside a table, a division by zero.
// The event runner catches it where the runner's rules say, and shows the fatal-error box.
class ScriptFault : public std::runtime_error {
 public:
  ScriptFault(int code, const std::string& description)
      : std::runtime_error(description), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// The fault codes shown in the fatal-error box.
inline constexpr int kFaultBadCall = 5;
inline constexpr int kFaultOverflow = 6;
inline constexpr int kFaultOutOfRange = 9;
inline constexpr int kFaultDivisionByZero = 11;
inline constexpr int kFaultTypeMismatch = 13;
inline constexpr int kFaultOutOfStack = 28;
inline constexpr int kFaultNoObject = 91;

// The fault of a code, with its description.
ScriptFault MakeFault(int code);
[[noreturn]] void ThrowFault(int code);

}  // namespace velna::runtime
