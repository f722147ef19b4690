/*
 * Turns a fault code into an exception that carries the code and a fixed description; ThrowFault
 * raises what MakeFault builds, so a code reads the same either way.
 */
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {

ScriptFault MakeFault(int code) {
  switch (code) {
    case kFaultBadCall:
      return ScriptFault(code, "Invalid procedure call or argument");
    case kFaultOverflow:
      return ScriptFault(code, "Overflow");
    case kFaultOutOfRange:
      return ScriptFault(code, "Subscript out of range");
    case kFaultDivisionByZero:
      return ScriptFault(code, "Division by zero");
    case kFaultTypeMismatch:
      return ScriptFault(code, "Type mismatch");
    case kFaultOutOfStack:
      return ScriptFault(code, "Out of stack space");
    case kFaultNoObject:
      return ScriptFault(code, "Object variable not set");
    default:
      // An unlisted code keeps its own number and gets this general description.
      return ScriptFault(code, "Application-defined or object-defined error");
  }
}

[[noreturn]] void ThrowFault(int code) { throw MakeFault(code); }

}  // namespace velna::runtime
