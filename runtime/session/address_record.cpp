// Half the record goes at once when it is full, so the sweep that finds them costs each new
// address a constant share.
#include "runtime/session/address_record.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace velna::runtime {

const AddressRecord::Deeds* AddressRecord::Find(std::string_view address, int64_t now) const {
  const auto it = deeds_.find(address);
  if (it == deeds_.end() || now - it->second.Last() >= kKeptMs) return nullptr;
  return &it->second;
}

AddressRecord::Deeds& AddressRecord::Entry(const std::string& address, int64_t now) {
  if (const auto it = deeds_.find(address); it != deeds_.end()) {
    // Past its time it starts again, as a new address would.
    if (now - it->second.Last() >= kKeptMs) it->second = Deeds{};
    return it->second;
  }
  if (deeds_.size() >= kMost || swept_ == kNone || now - swept_ >= kKeptMs) MakeRoom(now);
  return deeds_[address];
}

void AddressRecord::Lost(const std::string& address, int64_t now) {
  if (address.empty()) return;
  Deeds& d = Entry(address, now);
  d.lost = std::max(d.lost, now);
}

void AddressRecord::CameIn(const std::string& address, int64_t now) {
  if (address.empty()) return;
  Deeds& d = Entry(address, now);
  d.came = std::max(d.came, now);
  if (d.comings < UINT32_MAX) ++d.comings;
}

AddressRecord::Weight AddressRecord::Weigh(std::string_view address, int64_t now) const {
  Weight w;
  const Deeds* d = Find(address, now);
  if (!d) return w;
  if (d->lost != kNone && now - d->lost < kKeptMs) w.last_lost = d->lost;
  w.loss_counts = w.last_lost != kNone && now - w.last_lost < kLossShareMs;
  w.comings = d->comings;
  return w;
}

void AddressRecord::MakeRoom(int64_t now) {
  swept_ = now;
  std::erase_if(deeds_, [&](const auto& e) { return now - e.second.Last() >= kKeptMs; });
  if (deeds_.size() < kMost) return;
  std::vector<int64_t> times;
  times.reserve(deeds_.size());
  for (const auto& e : deeds_) times.push_back(e.second.Last());
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  const int64_t cut = *middle;
  std::erase_if(deeds_, [&](const auto& e) { return e.second.Last() < cut; });
  // Many at the middle's time: those of them that make the half.
  for (auto it = deeds_.begin(); deeds_.size() > kMost / 2 && it != deeds_.end();)
    it = it->second.Last() == cut ? deeds_.erase(it) : std::next(it);
}

}  // namespace velna::runtime
