#pragma once
// Links held in memory for a master's transport (net::LinkStandIn), timed on the master's own
// fake clock: each link has a one-way delay and a rate the master's bytes go out at, at most a
// system's buffers' worth of them unacknowledged; a peer's bytes reach the master one delay
// after it wrote them, and its reads are acknowledged one delay later. A listener's backlog
// holds what the master has not accepted yet, at most 32 accepted a poll as the real one does.
// The peers' side (Open, Write, Read, End) is driven by the benchmark between the master's
// polls; nothing here waits in real time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <queue>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/link_stand_in.h"
#include "platform/sys/clock.h"

namespace velna::bench::memory {

// How a link carries bytes.
struct LinkShape {
  int64_t one_way_ms = 0;         // each way's delay
  uint64_t bytes_per_second = 0;  // the master's bytes to the peer (0: no bound but the buffers)
  size_t buffers = 4u << 20;      // what the system holds for it unacknowledged at most
};

// One link as both ends see it. The peer keeps a shared pointer to it while it lives.
struct Link {
  std::string address;
  LinkShape shape;
  net::PeerId id = net::kNoPeer;  // 0 until the master accepted it
  bool refused_connect = false;   // the backlog stayed full through every retry: never made
  int syn_tries = 0;              // connection requests the full backlog dropped
  // The master's bytes to the peer.
  std::deque<std::vector<uint8_t>> unsent;  // queued by Send, not yet written
  size_t unsent_bytes = 0;
  size_t unsent_front_done = 0;
  size_t in_flight = 0;  // written, not yet acknowledged
  struct Timed {
    int64_t at;
    std::vector<uint8_t> bytes;
  };
  std::deque<Timed> to_peer;                    // written, reaching the peer at `at`
  std::deque<std::pair<int64_t, size_t>> acks;  // read by the peer, acknowledged at `at`
  std::deque<uint8_t> readable;                 // reached the peer, not read yet
  double rate_credit = 0;                       // bytes the rate allows written now
  int64_t rate_since = -1;
  // The peer's bytes to the master.
  std::deque<Timed> to_master;    // reaching the master at `at`
  std::vector<uint8_t> arrived;   // reached the master, not yet read by it
  size_t window = SIZE_MAX;       // what the master may read of them now
  // Ends.
  bool master_closed = false;       // the master closed it, or will once its bytes are written
  bool close_when_sent = false;
  bool peer_closed = false;
  int64_t peer_sees_end_at = -1;    // the peer's reads end at this clock (-1: not yet)
  int64_t master_sees_end_at = -1;  // the master hears the peer's close at this clock
  bool end_told = false;            // the master was told of the close, or closed it itself
  // Where the transport keeps it.
  bool busy = false;      // in the transport's list of links with something on its way
  bool to_look = false;   // in the list the master's next poll looks at

  // The master closed the link and everything it wrote reached the peer.
  bool PeerSeesEnd(int64_t now) const { return peer_sees_end_at >= 0 && now >= peer_sees_end_at && to_peer.empty(); }
};

// The master's transport in memory, on the master's clock.
class MemoryTransport final : public net::LinkStandIn {
 public:
  // As the system's own backlog (SOMAXCONN).
  static constexpr size_t kBacklog = 4096;
  // A connection request the full backlog dropped is sent again 1, 2, 4 ... s later, six
  // times (the system's own retries), then the connection fails.
  static constexpr int64_t kFirstRetryMs = 1000;
  static constexpr int kRetries = 6;

  explicit MemoryTransport(sys::FakeClock& clock) : clock_(&clock) {}

  // The peers' side.
  // A link from `address`; while the backlog is full its requests are retried, and it fails
  // (`refused_connect`) after the last.
  std::shared_ptr<Link> Open(const std::string& address, const LinkShape& shape) {
    auto l = std::make_shared<Link>();
    l->address = address;
    l->shape = shape;
    l->window = initial_window_;
    if (!listening_) l->refused_connect = true;
    else if (backlog_.size() < kBacklog) backlog_.push_back(l);
    else Retry(l, clock_->Peek());
    return l;
  }
  // The peer writes `bytes` at `at` (now or later).
  void Write(const std::shared_ptr<Link>& l, std::string_view bytes, int64_t at) {
    if (bytes.empty() || l->peer_closed) return;
    l->to_master.push_back({at + l->shape.one_way_ms, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    Touch(l);
  }
  // The peer closes its end at `at` (now or later).
  void PeerClose(const std::shared_ptr<Link>& l, int64_t at) {
    if (l->peer_closed) return;
    l->peer_closed = true;
    l->master_sees_end_at = at + l->shape.one_way_ms;
    l->readable.clear();
    Touch(l);
  }
  // The peer reads at most `most` bytes; they are acknowledged a delay later.
  std::vector<uint8_t> Read(const std::shared_ptr<Link>& l, size_t most) {
    const size_t n = std::min(most, l->readable.size());
    std::vector<uint8_t> out(l->readable.begin(), l->readable.begin() + static_cast<ptrdiff_t>(n));
    l->readable.erase(l->readable.begin(), l->readable.begin() + static_cast<ptrdiff_t>(n));
    if (n > 0) {
      l->acks.push_back({clock_->Peek() + l->shape.one_way_ms, n});
      Touch(l);
    }
    return out;
  }

  // Moves every link's bytes on to the clock's now: writes what the rates and buffers allow and
  // hands the peers and the master what reached them.
  void Carry() {
    const int64_t now = clock_->Peek();
    while (!retries_.empty() && retries_.top().at <= now) {
      const std::shared_ptr<Link> l = retries_.top().link;
      retries_.pop();
      if (l->peer_closed) continue;
      if (backlog_.size() < kBacklog) backlog_.push_back(l);
      else Retry(l, now);
    }
    std::vector<std::shared_ptr<Link>> still;
    for (auto& l : busy_) {
      CarryOne(l, now);
      if (Busy(*l)) still.push_back(std::move(l));
      else l->busy = false;
    }
    busy_.swap(still);
  }

  size_t Backlog() const { return backlog_.size(); }
  size_t Retrying() const { return retries_.size(); }
  size_t Held() const { return links_.size(); }

  // net::LinkStandIn
  bool Listen(const std::string&, uint16_t, std::string&) override {
    listening_ = true;
    return true;
  }
  uint16_t ListenPort() const override { return listening_ ? net::kSessionPort : 0; }
  void StopListening() override { listening_ = false; }
  net::PeerId Connect(const std::string&, uint16_t, const std::string&) override { return net::kNoPeer; }
  void SetReadWindow(net::PeerId peer, size_t bytes) override {
    const auto it = links_.find(peer);
    if (it == links_.end()) return;
    it->second->window = bytes;
    if (!it->second->arrived.empty() && bytes > 0) Look(it->second);
  }
  void SetInitialReadWindow(size_t bytes) override { initial_window_ = bytes; }
  bool Send(net::PeerId peer, std::span<const uint8_t> bytes) override {
    const auto it = links_.find(peer);
    if (it == links_.end() || it->second->master_closed) return false;
    const std::shared_ptr<Link> l = it->second;
    if (bytes.empty()) return true;
    if (l->unsent_bytes + bytes.size() > send_limit_) {
      // As the real one: the link is closed and a Closed event follows.
      Drop(l);
      lost_.push_back(peer);
      return false;
    }
    l->unsent.emplace_back(bytes.begin(), bytes.end());
    l->unsent_bytes += bytes.size();
    Touch(l);
    return true;
  }
  void SetSendLimit(size_t bytes) override { send_limit_ = bytes; }
  size_t Unsent(net::PeerId peer) const override {
    const auto it = links_.find(peer);
    return it == links_.end() ? 0 : it->second->unsent_bytes;
  }
  size_t InFlight(net::PeerId peer) const override {
    const auto it = links_.find(peer);
    return it == links_.end() ? 0 : it->second->in_flight;
  }
  void Close(net::PeerId peer) override {
    const auto it = links_.find(peer);
    if (it != links_.end()) Drop(it->second);
  }
  void CloseWhenSent(net::PeerId peer) override {
    const auto it = links_.find(peer);
    if (it == links_.end()) return;
    const std::shared_ptr<Link> l = it->second;
    l->close_when_sent = true;
    l->master_closed = true;
    l->end_told = true;
    l->arrived.clear();
    links_.erase(it);
    Touch(l);
  }
  bool IsOpen(net::PeerId peer) const override { return links_.contains(peer); }
  std::string RemoteAddress(net::PeerId peer) const override {
    const auto it = links_.find(peer);
    return it == links_.end() ? std::string() : it->second->address;
  }
  void SetClock(sys::Clock&) override {}
  std::vector<net::NetEvent> Poll() override {
    std::vector<net::NetEvent> out;
    const int64_t now = clock_->Peek();
    for (size_t k = 0; k < net::kAcceptsPerPoll && !backlog_.empty(); ++k) {
      std::shared_ptr<Link> l = std::move(backlog_.front());
      backlog_.pop_front();
      // A link its peer closed in the backlog is still accepted; its close follows.
      l->id = next_id_++;
      links_.emplace(l->id, l);
      out.push_back({net::NetEvent::Kind::Accepted, l->id, {}});
      Touch(l);
    }
    for (const net::PeerId id : lost_) out.push_back({net::NetEvent::Kind::Closed, id, {}});
    lost_.clear();
    std::vector<std::shared_ptr<Link>> look;
    look.swap(to_look_);
    for (const auto& l : look) {
      l->to_look = false;
      if (l->master_closed || !links_.contains(l->id)) continue;
      if (!l->arrived.empty() && l->window > 0) {
        const size_t n = std::min(l->window, l->arrived.size());
        if (l->window != SIZE_MAX) l->window -= n;
        out.push_back({net::NetEvent::Kind::Data, l->id,
                       std::vector<uint8_t>(l->arrived.begin(), l->arrived.begin() + static_cast<ptrdiff_t>(n))});
        l->arrived.erase(l->arrived.begin(), l->arrived.begin() + static_cast<ptrdiff_t>(n));
      }
      if (EndDue(*l, now)) {
        l->end_told = true;
        out.push_back({net::NetEvent::Kind::Closed, l->id, {}});
        links_.erase(l->id);
      }
    }
    return out;
  }
  bool Wait(int) override { return false; }

 private:
  struct Due {
    int64_t at;
    std::shared_ptr<Link> link;
    bool operator>(const Due& o) const { return at > o.at; }
  };
  void Retry(const std::shared_ptr<Link>& l, int64_t now) {
    if (l->syn_tries == kRetries) {
      l->refused_connect = true;
      return;
    }
    retries_.push({now + (kFirstRetryMs << l->syn_tries++), l});
  }

  // The master lets the link go at once: its unsent bytes are dropped; the peer sees its end
  // once what was written reached it. No Closed event follows.
  void Drop(std::shared_ptr<Link> l) {  // a copy: the map's own is erased here
    l->master_closed = true;
    l->end_told = true;
    l->unsent.clear();
    l->unsent_bytes = 0;
    l->arrived.clear();
    if (l->peer_sees_end_at < 0) l->peer_sees_end_at = clock_->Peek() + l->shape.one_way_ms;
    links_.erase(l->id);
    Touch(l);
  }
  void Touch(const std::shared_ptr<Link>& l) {
    if (l->busy) return;
    l->busy = true;
    busy_.push_back(l);
  }
  void Look(const std::shared_ptr<Link>& l) {
    if (l->to_look) return;
    l->to_look = true;
    to_look_.push_back(l);
  }
  // The master hears the peer's close once every byte before it was read.
  static bool EndDue(const Link& l, int64_t now) {
    return l.peer_closed && !l.end_told && now >= l.master_sees_end_at && l.to_master.empty() && l.arrived.empty();
  }
  static bool Busy(const Link& l) {
    return !l.unsent.empty() || !l.to_peer.empty() || !l.acks.empty() || !l.to_master.empty() ||
           (l.close_when_sent && l.peer_sees_end_at < 0) || (l.peer_closed && !l.end_told);
  }

  void CarryOne(const std::shared_ptr<Link>& lp, int64_t now) {
    Link& l = *lp;
    while (!l.acks.empty() && l.acks.front().first <= now) {
      l.in_flight -= std::min(l.in_flight, l.acks.front().second);
      l.acks.pop_front();
    }
    if (!l.unsent.empty()) WriteOut(l, now);
    if (l.close_when_sent && l.unsent.empty() && l.peer_sees_end_at < 0) l.peer_sees_end_at = now + l.shape.one_way_ms;
    while (!l.to_peer.empty() && l.to_peer.front().at <= now) {
      if (!l.peer_closed) l.readable.insert(l.readable.end(), l.to_peer.front().bytes.begin(), l.to_peer.front().bytes.end());
      l.to_peer.pop_front();
    }
    while (!l.to_master.empty() && l.to_master.front().at <= now) {
      if (!l.master_closed)
        l.arrived.insert(l.arrived.end(), l.to_master.front().bytes.begin(), l.to_master.front().bytes.end());
      l.to_master.pop_front();
    }
    if (l.id != net::kNoPeer && !l.master_closed && ((!l.arrived.empty() && l.window > 0) || EndDue(l, now))) Look(lp);
  }

  // The master's bytes onto the line, within the rate and the buffers.
  void WriteOut(Link& l, int64_t now) {
    size_t room = l.shape.buffers > l.in_flight ? l.shape.buffers - l.in_flight : 0;
    if (l.shape.bytes_per_second > 0) {
      if (l.rate_since < 0) l.rate_since = now;
      const double rate = static_cast<double>(l.shape.bytes_per_second);
      const double burst = std::max(4096.0, rate / 20);
      l.rate_credit = std::min(burst, l.rate_credit + static_cast<double>(now - l.rate_since) * rate / 1000);
      l.rate_since = now;
      room = std::min(room, static_cast<size_t>(std::max(0.0, l.rate_credit)));
    }
    std::vector<uint8_t> out;
    while (room > 0 && !l.unsent.empty()) {
      std::vector<uint8_t>& front = l.unsent.front();
      const size_t n = std::min(room, front.size() - l.unsent_front_done);
      out.insert(out.end(), front.begin() + static_cast<ptrdiff_t>(l.unsent_front_done),
                 front.begin() + static_cast<ptrdiff_t>(l.unsent_front_done + n));
      l.unsent_front_done += n;
      room -= n;
      if (l.unsent_front_done == front.size()) {
        l.unsent.pop_front();
        l.unsent_front_done = 0;
      }
    }
    if (out.empty()) return;
    l.unsent_bytes -= out.size();
    l.in_flight += out.size();
    if (l.shape.bytes_per_second > 0) l.rate_credit -= static_cast<double>(out.size());
    l.to_peer.push_back({now + l.shape.one_way_ms, std::move(out)});
  }

  sys::FakeClock* clock_;
  bool listening_ = false;
  size_t initial_window_ = SIZE_MAX;
  size_t send_limit_ = net::kDefaultSendLimit;
  net::PeerId next_id_ = 1;
  std::deque<std::shared_ptr<Link>> backlog_;
  std::priority_queue<Due, std::vector<Due>, std::greater<>> retries_;  // dropped requests, by when they come again
  std::unordered_map<net::PeerId, std::shared_ptr<Link>> links_;
  std::vector<net::PeerId> lost_;
  std::vector<std::shared_ptr<Link>> busy_;     // links with something on its way
  std::vector<std::shared_ptr<Link>> to_look_;  // links with bytes or a close for the master's next poll
};

}  // namespace velna::bench::memory
