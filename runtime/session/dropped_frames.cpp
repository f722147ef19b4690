/*
 * Writes the counts gathered in DroppedFrames as one log line and restarts them; a call held back
 * leaves them adding up.
 */
#include "runtime/session/dropped_frames.h"

#include <string>

#include "platform/sys/clock.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void LogDroppedFrames(RuntimeContext& ctx, DroppedFrames& Dropped, bool Anyway) {
  DroppedFrames& d = Dropped;
  if (d.Frames == 0 && d.Links == 0) return;
  const int64_t now = ctx.Clock().NowMs();
  // Without Lined, the initial LineAt of 0 could hold back the first line; after one at 5000, the
  // next waits until 15000.
  if (!Anyway && d.Lined && now - d.LineAt < kDroppedLineMs) return;
  ctx.Log("frames from links on their way in dropped (empty, without \";\" or not an answer): " +
          std::to_string(d.Frames) + "; links closed for sending nothing else: " + std::to_string(d.Links));
  d.Frames = 0;
  d.Links = 0;
  d.LineAt = now;
  d.Lined = true;
}

}  // namespace velna::runtime
