// Why a share of any window and not a rest per address: the window holds however many
// peers and addresses take part.
#include "runtime/session/join_end_budget.h"

#include <algorithm>

namespace velna::runtime {

int64_t JoinEndBudget::Used(int64_t now) const {
  const int64_t from = now - kWindowMs;
  int64_t used = 0;
  for (const End& e : ends_) {
    const int64_t stop = e.Stop < 0 ? now : e.Stop;
    const int64_t span = std::min(stop, now) - std::max(e.Start, from);
    if (span > 0) used += span;
    if (e.Failed && stop > from) used += kFailedMs;
  }
  return used;
}

bool JoinEndBudget::MayStart(int64_t now, int64_t deadline_ms) const {
  if (!ends_.empty() && ends_.back().Stop < 0) return false;  // one at a time
  // The game runs between two ends, four times as long as the last one paused it.
  if (!ends_.empty() && now - ends_.back().Stop < kRunBetween * (ends_.back().Stop - ends_.back().Start)) return false;
  return Used(now) + deadline_ms + kSlackMs <= kShareMs;
}

void JoinEndBudget::Started(int64_t now) {
  while (!ends_.empty() && ends_.front().Stop >= 0 && ends_.front().Stop < now - kWindowMs) ends_.pop_front();
  ends_.push_back({now, -1, false});
}

void JoinEndBudget::Ended(int64_t now, bool failed) {
  if (ends_.empty() || ends_.back().Stop >= 0) return;
  ends_.back().Stop = std::max(now, ends_.back().Start);
  ends_.back().Failed = failed;
}

}  // namespace velna::runtime
