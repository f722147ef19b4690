#pragma once
#include <string>

namespace velna::runtime {

// What the per-frame world step keeps between frames besides the characters' own state.
struct WorldState {
  // The periodic timer's event name last reported as missing: a name that is no event is
  // reported once, not every 95 frames.
  std::string ReportedTimerEvent;
};

}  // namespace velna::runtime
