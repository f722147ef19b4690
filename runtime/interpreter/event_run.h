#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velna::runtime {

// A label registered by ";" in one run.
struct LabelEntry {
  std::string Name;      // compared case-sensitively
  int32_t Position = 0;  // the read position before the label line
  int32_t LineNo = -1;   // the label line's number; -1 marks the table as empty
  int32_t Depth = 0;     // the IF depth at the label line
};

// Character indexes with lasting actions; the single element -1 is the empty list.
using WaitList = std::vector<int16_t>;

// The state of one RunEvent call that the command executor works on. A nested run has its
// own; nothing of it outlives the call.
struct EventRun {
  int32_t LineNo = -1;           // number of the line last read; the first line is 0
  bool Cancelled = false;        // CANCEL ran
  bool KeyWaitHappened = false;  // a command waited for a key or for time
  bool ExitEvent = false;        // EXITEVENT ran
  WaitList Waits{-1};
  WaitList SecondWaits{-1};      // handed to the blocking wait, which does not use it
  std::vector<LabelEntry> Labels{LabelEntry{}};
  int32_t LineStart = 0;         // the read position before the current line
  bool Jump = false;             // GOTO asked to go on reading at LineStart
  int32_t Depth = 0;             // current IF depth; 0 outside every block
};

}  // namespace velna::runtime
