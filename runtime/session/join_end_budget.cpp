// Why a share of any window and not a rest per address: the window holds however many
// peers and addresses take part.
#include "runtime/session/join_end_budget.h"

#include <algorithm>
#include <utility>

namespace velna::runtime {

int64_t JoinEndBudget::Charged(const End& e, int64_t now) const {
  const int64_t from = now - kWindowMs;
  const int64_t stop = e.Stop < 0 ? now : e.Stop;
  const int64_t span = std::min(stop, now) - std::max(e.Start, from);
  return std::max<int64_t>(span, 0) + (e.Failed && stop > from ? kFailedMs : 0);
}

int64_t JoinEndBudget::Used(int64_t now) const {
  int64_t used = 0;
  for (const End& e : ends_) used += Charged(e, now);
  return used;
}

int64_t JoinEndBudget::UsedBy(std::string_view address, int64_t now) const {
  if (address.empty()) return 0;
  int64_t used = 0;
  for (const End& e : ends_)
    if (e.Stop >= 0 && e.Address == address) used += Charged(e, now);
  return used;
}

bool JoinEndBudget::MayStart(int64_t now, int64_t deadline_ms) const {
  if (!ends_.empty() && ends_.back().Stop < 0) return false;  // one at a time
  // The game runs between two ends, four times as long as the last one paused it.
  if (!ends_.empty() && now - ends_.back().Stop < kRunBetween * (ends_.back().Stop - ends_.back().Start)) return false;
  return Used(now) + deadline_ms + kSlackMs <= kShareMs;
}

void JoinEndBudget::Started(int64_t now, std::string address) {
  while (!ends_.empty() && ends_.front().Stop >= 0 && ends_.front().Stop < now - kWindowMs) ends_.pop_front();
  ends_.push_back({now, -1, false, std::move(address)});
}

void JoinEndBudget::Ended(int64_t now, bool failed) {
  if (ends_.empty() || ends_.back().Stop >= 0) return;
  ends_.back().Stop = std::max(now, ends_.back().Start);
  ends_.back().Failed = failed;
}

}  // namespace velna::runtime
