#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The master counts the frames it drops from links on their way in (empty, without ";", or no
// answer of their step) and the links it ends for sending nothing else, and tells the counts
// in one log line at most every kDroppedLineMs: a link can send thousands of frames a poll,
// and a line each would cost the master more than the frames.
inline constexpr int64_t kDroppedLineMs = 10000;

struct DroppedFrames {
  uint64_t Frames = 0;  // dropped since the last line
  uint64_t Links = 0;   // ended for noise since the last line
  int64_t LineAt = 0;   // the clock of the last line
  bool Lined = false;   // a line went out
};

// The counts go to the log when there are any and no line went out within kDroppedLineMs,
// or at once with `Anyway` (the session closes).
void LogDroppedFrames(RuntimeContext& ctx, DroppedFrames& Dropped, bool Anyway = false);

}  // namespace velna::runtime
