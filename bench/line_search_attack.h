#pragma once
// An attacker of the waiting-line search: a set of link slots over a pool of addresses (or a
// new address at every link), each slot holding one link at a time and opening the next once
// the master closed it, at once or after a while, all of them within an opening rate; and links
// on the honest joiner's own address.
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "bench/line_search_peers.h"
#include "runtime/session/master_service.h"

namespace velna::bench::search {

// Addresses as the master sees them: the crowd's 10.x.y.z, each number its own.
inline std::string CrowdAddress(uint32_t n) {
  return "10." + std::to_string(n >> 16 & 255) + "." + std::to_string(n >> 8 & 255) + "." + std::to_string(n & 255);
}
inline constexpr uint32_t kFreshFirst = 1u << 20;  // fresh addresses are numbered from here
inline const std::string kHonestAddress = "192.168.7.7";

// The download paces the master bounds, and the paces at and just above them that the paced
// classes sample: a download slower than kSlowestBytesPerSecond gives way to one that waits.
inline std::vector<uint64_t> PacesAtTheBounds() {
  std::vector<uint64_t> paces;
  for (const double f : {1.0, 1.02, 1.1, 1.25, 1.5, 2.0, 3.0})
    paces.push_back(static_cast<uint64_t>(std::llround(static_cast<double>(runtime::kSlowestBytesPerSecond) * f)));
  return paces;
}

struct Attack {
  uint32_t addresses = 0;     // the pool's addresses (with `fresh`: how many links at once)
  uint32_t per = 1;           // links an address holds at once (1-7)
  bool fresh = false;         // each link from an address never used before
  double rate = 0;            // links opened a second at most (0: no bound)
  int64_t comeback_ms = 0;    // a closed link comes back this much later
  PeerWay way{};
  uint32_t own = 0;           // links on the honest joiner's own address
  PeerWay own_way{};          // and how they answer
  int64_t one_way_ms = 0;     // the attacker's line
};

// The attacker's links, stepped on the master's clock.
class Attacker {
 public:
  Attacker(MemoryTransport& t, const Attack& a, const std::string& own_address, int64_t start)
      : t_(&t), a_(a), own_address_(own_address), last_(start) {
    const uint32_t crowd = a.addresses * (a.fresh ? 1 : a.per);
    for (uint32_t k = 0; k < crowd; ++k) slots_.push_back({a.fresh ? 0 : k / a.per, false, nullptr});
    for (uint32_t k = 0; k < a.own; ++k) slots_.push_back({0, true, nullptr});
    for (size_t k = 0; k < slots_.size(); ++k) due_.push({start, k});
  }

  void Step(int64_t now) {
    for (size_t k = 0; k < active_.size();) {
      Slot& s = slots_[active_[k]];
      // One that joined leaves at once, as a player that looked in.
      const bool joined = s.peer->Joined();
      if (joined) s.peer->Close(now);
      else if (s.peer->Step(now)) {
        ++k;
        continue;
      }
      due_.push({now + a_.comeback_ms, active_[k]});
      told_[joined                    ? "joined"
            : s.peer->Told().empty() ? (s.peer->Placed() ? "closed placed" : "closed")
                                     : s.peer->Told()]++;
      s.peer.reset();
      active_[k] = active_.back();
      active_.pop_back();
    }
    while (!due_.empty() && due_.top().first <= now) {
      ready_.push_back(due_.top().second);
      due_.pop();
    }
    if (a_.rate > 0) {
      credit_ = std::min(std::max(1.0, a_.rate / 20), credit_ + static_cast<double>(now - last_) * a_.rate / 1000);
    }
    last_ = now;
    while (!ready_.empty() && (a_.rate <= 0 || credit_ >= 1)) {
      const size_t k = ready_.front();
      ready_.pop_front();
      Open(k);
      if (a_.rate > 0) credit_ -= 1;
    }
  }

  uint64_t Links() const { return links_; }
  uint64_t Placed() const { return told_.contains("closed placed") ? told_.at("closed placed") : 0; }
  const std::map<std::string, uint64_t>& Told() const { return told_; }

 private:
  struct Slot {
    uint32_t address;
    bool own;
    std::unique_ptr<LinkPeer> peer;
  };

  void Open(size_t k) {
    Slot& s = slots_[k];
    const std::string address = s.own ? own_address_ : CrowdAddress(a_.fresh ? kFreshFirst + fresh_++ : s.address);
    const PeerWay& way = s.own ? a_.own_way : a_.way;
    s.peer = AttackerPeer(*t_, t_->Open(address, {.one_way_ms = a_.one_way_ms, .bytes_per_second = way.rate}), way);
    active_.push_back(k);
    ++links_;
  }

  MemoryTransport* t_;
  Attack a_;
  std::string own_address_;
  std::vector<Slot> slots_;
  std::vector<size_t> active_;
  using Due = std::pair<int64_t, size_t>;
  std::priority_queue<Due, std::vector<Due>, std::greater<>> due_;
  std::deque<size_t> ready_;
  double credit_ = 0;
  int64_t last_;
  uint32_t fresh_ = 0;
  uint64_t links_ = 0;
  std::map<std::string, uint64_t> told_;
};

}  // namespace velna::bench::search
