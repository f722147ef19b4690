#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/script_texts.h"

namespace velna::runtime {

class RuntimeContext;

// The optional parameter list of a run: elements 0 to 9 are the marks %1 to %10. Absent
// (null) when the event was run without one.
using EventParams = std::vector<std::string>;

// What the marks of an argument stand for.
struct MarkValues {
  const EventParams* Params = nullptr;  // %1 .. %10
  std::string_view MeName;              // %ME
  std::string_view HimName;             // %HIM
  std::string_view PlayerName;          // %@
  std::span<const KeptText> GlobalCounters;  // %Pn
  std::span<const KeptText> LocalCounters;   // %Ln
};

// The longest text substitution makes of one argument; a longer one counts as a mark that
// cannot be read, so that a script that doubles a counter in a loop stops there instead of
// taking all memory.
inline constexpr size_t kMaxArgumentBytes = size_t{1} << 20;

// How much the marks of a line's arguments may make them grow together, and what they did.
struct MarkGrowth {
  size_t Room = SIZE_MAX;  // the most the arguments may grow by together
  size_t Grown = 0;        // what they grew by together (0 when they shrank)
  int LeftEmpty = 0;       // the first argument (1-based) left empty for want of room; 0 none
  size_t Refused = 0;      // the length that argument would have had
};

// Replaces the marks in every argument in place. Returns 0, or the 1-based number of the
// argument at which a mark could not be read: that argument keeps the replacements made
// before it, the later ones are left as they were. With `growth`, an argument whose marks
// would take the arguments past its room keeps an empty text, and the later ones go on.
int ReplaceMarks(std::vector<std::string>& Args, const MarkValues& values, MarkGrowth* growth = nullptr);

// ReplaceMarks on the run's values; a mark that cannot be read shows its box, an argument
// left empty for want of room is said in the log once, and the run goes on.
void SubstituteArguments(RuntimeContext& ctx, std::vector<std::string>& Args,
                         const EventParams* Param, std::string_view MeName,
                         std::string_view HimName, MarkGrowth* growth = nullptr);

}  // namespace velna::runtime
