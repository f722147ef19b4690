#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/script_texts.h"

namespace velna::runtime {

// A label registered by ";" in one run.
struct LabelEntry {
  KeptText Name;         // compared case-sensitively
  int32_t Position = 0;  // the read position before the label line
  int32_t LineNo = -1;   // the label line's number
  int32_t Depth = 0;     // the IF depth at the label line
};

// The labels of one run, each found by its name at once however many there are. A name is
// registered once: the first registration keeps its place.
class LabelTable {
 public:
  const LabelEntry* Find(std::string_view name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
  }
  // `entry`, whose name no label has yet.
  void Add(LabelEntry entry) {
    const LabelEntry& e = entries_.emplace_back(std::move(entry));
    by_name_.emplace(std::string_view(e.Name.Text()), &e);
  }
  size_t size() const { return entries_.size(); }

 private:
  std::list<LabelEntry> entries_;  // never moved, so the names the index views stay put
  std::unordered_map<std::string_view, const LabelEntry*> by_name_;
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
  LabelTable Labels;
  int32_t LineStart = 0;         // the read position before the current line
  bool Jump = false;             // GOTO asked to go on reading at LineStart
  int32_t Depth = 0;             // current IF depth; 0 outside every block
};

}  // namespace velna::runtime
