// Half the record goes at once when it is full, so the sweep that finds them costs each new
// address a constant share.
#include "runtime/session/address_record.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace velna::runtime {

const AddressRecord::Deeds* AddressRecord::Find(std::string_view address, int64_t now) const {
  const auto it = deeds_.find(address);
  if (it == deeds_.end() || it->second.Aged(now)) return nullptr;
  return &it->second;
}

AddressRecord::Deeds& AddressRecord::Entry(const std::string& address, int64_t now) {
  if (const auto it = deeds_.find(address); it != deeds_.end()) {
    // Past its time it starts again, as a new address would.
    if (it->second.Aged(now)) it->second = Deeds{};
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

void AddressRecord::Joined(const std::string& address, int64_t now) {
  if (address.empty()) return;
  Deeds& d = Entry(address, now);
  d.joined = std::max(d.joined, now);
}

void AddressRecord::HandedOn(const std::string& address, int64_t now) {
  if (address.empty()) return;
  Deeds& d = Entry(address, now);
  d.handed = std::max(d.handed, now);
}

int64_t AddressRecord::Asked(const std::string& address, int64_t now) {
  if (address.empty()) return now;
  Deeds& d = Entry(address, now);
  if (d.AskingSince(now) == kNone) d.asking_since = now;
  d.again = d.again || d.asked != kNone || let_go_.Holds(address, now);
  d.asked = std::max(d.asked, now);
  return d.asking_since;
}

void AddressRecord::AsksAnew(const std::string& address, int64_t now) {
  if (address.empty()) return;
  Deeds& d = Entry(address, now);
  d.asking_since = now;
  d.asked = std::max(d.asked, now);
}

AddressRecord::Weight AddressRecord::Weigh(std::string_view address, int64_t now) const {
  Weight w;
  const Deeds* d = Find(address, now);
  if (!d) return w;
  w.asking_since = d->AskingSince(now);
  // A join that ended with its player in after a loss stands in its place, and the other way.
  if (d->joined != kNone && d->joined >= d->lost) {
    w.standing = Standing::Joined;
    w.last_joined = d->joined;
    return w;
  }
  // Only a hand-on whose loss was forgotten: it stands as a new address.
  if (d->lost == kNone) return w;
  w.standing = Standing::Lost;
  w.last_lost = d->lost;
  w.loss_counts = now - d->lost < kLossShareMs;
  w.may_hand_on = d->handed < d->lost;
  return w;
}

void AddressRecord::MakeRoom(int64_t now) {
  swept_ = now;
  sweep_work_ += deeds_.size();
  std::erase_if(deeds_, [&](const auto& e) { return e.second.Aged(now); });
  if (deeds_.size() < kMost) return;
  sweep_work_ += 3 * deeds_.size();
  std::vector<int64_t> times;
  times.reserve(deeds_.size());
  for (const auto& e : deeds_) times.push_back(e.second.KeptBy());
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  const int64_t cut = *middle;
  // An address let go of while it asks is known if it asks again.
  const auto let_go = [&](const auto& e) {
    if (e.second.AskOnly() && e.second.AskingSince(now) != kNone) let_go_.Add(e.first, now);
  };
  std::erase_if(deeds_, [&](const auto& e) {
    if (e.second.KeptBy() >= cut) return false;
    let_go(e);
    return true;
  });
  // Many at the middle's time: those of them that make the half.
  for (auto it = deeds_.begin(); deeds_.size() > kMost / 2 && it != deeds_.end();) {
    if (it->second.KeptBy() != cut) {
      ++it;
      continue;
    }
    let_go(*it);
    it = deeds_.erase(it);
  }
}

}  // namespace velna::runtime
