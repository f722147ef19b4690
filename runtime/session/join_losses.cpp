// Half the record goes at once when it is full, so the sweep that finds them costs each new
// address a constant share.
#include "runtime/session/join_losses.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace velna::runtime {

void JoinLosses::Lost(const std::string& address, int64_t now) {
  if (address.empty()) return;
  if (const auto it = last_.find(address); it != last_.end()) {
    it->second = std::max(it->second, now);
    return;
  }
  if (last_.size() >= kMost || swept_ == INT64_MIN || now - swept_ >= kKeptMs) MakeRoom(now);
  last_.emplace(address, now);
}

int64_t JoinLosses::LastLost(const std::string& address, int64_t now) const {
  const auto it = last_.find(address);
  if (it == last_.end() || now - it->second >= kKeptMs) return kNone;
  return it->second;
}

void JoinLosses::MakeRoom(int64_t now) {
  swept_ = now;
  std::erase_if(last_, [&](const auto& l) { return now - l.second >= kKeptMs; });
  if (last_.size() < kMost) return;
  std::vector<int64_t> times;
  times.reserve(last_.size());
  for (const auto& l : last_) times.push_back(l.second);
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  const int64_t cut = *middle;
  std::erase_if(last_, [&](const auto& l) { return l.second < cut; });
  // Many lost at the middle's time: those of them that make the half.
  for (auto it = last_.begin(); last_.size() > kMost / 2 && it != last_.end();)
    it = it->second == cut ? last_.erase(it) : std::next(it);
}

}  // namespace velna::runtime
