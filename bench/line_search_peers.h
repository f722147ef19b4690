#pragma once
// The peers of the waiting-line search on links in memory: an attacker's link, that answers in
// its way and late as it chooses, and an honest joiner that tries again and again. They speak
// through the trial's Answerer, so what they say is what the loopback trial's links say.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/memory_links.h"
#include "bench/session_line_links.h"

namespace velna::bench::search {

using memory::Link;
using memory::LinkShape;
using memory::MemoryTransport;

// How an attacker's link answers.
enum class Kind {
  Quiet,         // answers the greeting, then nothing
  CancelStall,   // takes the information file, cancels every other and stalls at its end
  SlowDecline,   // takes the information file and declines every other, each answer late
  FileHolding,   // takes a file's header and never reads its bytes
  HoldEnd,       // takes the information file and one more, cancels the rest, stalls at its end
  HoldDecline,   // the same, but declines the players' file at its end and stalls there
  WholeStall,    // takes every file and stalls at its end
  WholeDecline,  // takes every file, declines the players' file at its end and stalls there
  Downloader,    // takes every file and ends its join as a player does, then leaves
  // Joins as a returning player does, then leaves, but slowly: its first header's answer is
  // `answer_ms` late (so its end's deadline is long), every answer of its end `end_ms` late (so
  // each end takes most of that deadline and succeeds), the rest at once.
  SlowJoin,
};

struct PeerWay {
  Kind kind = Kind::Quiet;
  int64_t greeting_ms = 0;  // the greeting is answered this late
  int64_t answer_ms = 0;    // every other answer this late
  uint64_t rate = 0;        // bytes a second it reads at most (0: as they come)
  int64_t end_ms = 0;       // SlowJoin: each answer of its end this late
};

inline line::Way AnswererWay(Kind kind) {
  switch (kind) {
    case Kind::Quiet: return line::Way::Quiet;
    case Kind::CancelStall: return line::Way::CancelStall;
    case Kind::SlowDecline: return line::Way::Returning;
    case Kind::FileHolding: return line::Way::Whole;
    case Kind::HoldEnd: return line::Way::HoldEnd;
    case Kind::HoldDecline: return line::Way::HoldDecline;
    case Kind::WholeStall: return line::Way::WholeStall;
    case Kind::WholeDecline: return line::Way::WholeDecline;
    case Kind::Downloader: return line::Way::Whole;
    case Kind::SlowJoin: return line::Way::Returning;
  }
  return line::Way::Quiet;
}

// How late a link's answers are: its greeting's, the others', and (at or above 0) those of its
// end; with `first_only`, of the others only its first header's.
struct AnswerDelays {
  int64_t greeting_ms = 0;
  int64_t answer_ms = 0;
  int64_t end_ms = -1;
  bool first_only = false;
};

// One link's peer: reads what reached it and answers, `greeting_ms` or `answer_ms` late.
class LinkPeer {
 public:
  LinkPeer(MemoryTransport& t, std::shared_ptr<Link> link, line::Way way, AnswerDelays late, bool holds_files = false,
           uint64_t read_rate = 0, std::set<std::string>* kept = nullptr)
      : t_(&t),
        link_(std::move(link)),
        talk_(way, kept),
        late_(late),
        holds_(holds_files),
        read_rate_(read_rate) {}

  // Runs at `now`; false once the link ended (the master closed it, or it was never made).
  bool Step(int64_t now) {
    if (link_->refused_connect) return false;
    if (!holding_ && !link_->readable.empty()) {
      size_t most = SIZE_MAX;
      if (read_rate_ > 0) {
        if (last_read_ < 0) last_read_ = now;
        const double rate = static_cast<double>(read_rate_);
        credit_ = std::min(std::max(4096.0, rate / 20), credit_ + static_cast<double>(now - last_read_) * rate / 1000);
        last_read_ = now;
        most = static_cast<size_t>(std::max(0.0, credit_));
      }
      const std::vector<uint8_t> bytes = t_->Read(link_, most);
      credit_ -= static_cast<double>(bytes.size());
      const bool was_greeted = greeted_;
      const int headers_before = talk_.Headers();
      const std::string answers = talk_.Take(bytes);
      if (!answers.empty()) {
        greeted_ = true;
        t_->Write(link_, answers, now + LateBy(was_greeted, headers_before));
      }
      if (holds_ && talk_.Placed()) holding_ = true;
      if (talk_.Joined() && joined_at_ < 0) joined_at_ = now;
    }
    return !(link_->PeerSeesEnd(now) && (holding_ || link_->readable.empty()));
  }
  // The peer closes the link.
  void Close(int64_t now) { t_->PeerClose(link_, now); }
  // How late the answers to what it just read go: `headers_before` it heard before.
  int64_t LateBy(bool was_greeted, int headers_before) const {
    if (!was_greeted) return late_.greeting_ms;
    if (talk_.InEnd() && late_.end_ms >= 0) return late_.end_ms;
    if (late_.first_only) return headers_before == 0 && talk_.Headers() > 0 ? late_.answer_ms : 0;
    return late_.answer_ms;
  }

  bool Joined() const { return talk_.Joined(); }
  int64_t JoinedAt() const { return joined_at_; }
  bool Placed() const { return talk_.Placed(); }
  bool NeverMade() const { return link_->refused_connect; }
  // What the master told it before it joined ("" if nothing).
  const std::string& Told() const { return talk_.Told(); }

 private:
  MemoryTransport* t_;
  std::shared_ptr<Link> link_;
  line::Answerer talk_;
  AnswerDelays late_;
  bool holds_;
  uint64_t read_rate_;
  bool greeted_ = false;
  bool holding_ = false;
  int64_t joined_at_ = -1;
  double credit_ = 0;
  int64_t last_read_ = -1;
};

// An attacker's link of `way`.
inline std::unique_ptr<LinkPeer> AttackerPeer(MemoryTransport& t, std::shared_ptr<Link> link, const PeerWay& way) {
  const bool slow_join = way.kind == Kind::SlowJoin;
  const AnswerDelays late{way.greeting_ms, way.answer_ms, slow_join ? way.end_ms : -1, slow_join};
  return std::make_unique<LinkPeer>(t, std::move(link), AnswererWay(way.kind), late, way.kind == Kind::FileHolding,
                                    way.rate);
}

// An honest joiner's settings.
struct HonestPlan {
  int earlier_joins = 0;    // its address joined alone this often before the attack (0: new to the master)
  bool has_game = false;    // it has the game and takes only the information and users files
  int64_t retry_ms = 500;   // from the end of a try to the next
  int64_t rtt_ms = 0;       // its round trip
  uint64_t rate = 0;        // bytes a second it reads at most (0: as they come)
  int most_joins = 0;       // it stops after as many joins (0: it keeps trying)
  bool stay = false;        // once joined it stays (a neighbour); else it leaves at once
};

// One try: its start and end on the master's clock, and how it ended: "joined", what it was
// told, "closed" when the link ended without a word, "no link", or "cut" by the run's end.
struct Try {
  int64_t start = 0;
  int64_t took = 0;
  std::string outcome;
};

// An honest joiner from `address`, trying again and again from `start` on.
class HonestJoiner {
 public:
  HonestJoiner(MemoryTransport& t, std::string address, const HonestPlan& plan, int64_t start)
      : t_(&t), address_(std::move(address)), plan_(plan), next_try_(start) {}

  void Step(int64_t now) {
    if (done_) return;
    if (!peer_) {
      if (now < next_try_) return;
      const LinkShape shape{.one_way_ms = plan_.rtt_ms / 2, .bytes_per_second = plan_.rate};
      peer_ = std::make_unique<LinkPeer>(*t_, t_->Open(address_, shape),
                                         plan_.has_game ? line::Way::Returning : line::Way::Whole, AnswerDelays{}, false,
                                         plan_.rate, &kept_);
      tries_.push_back({now, 0, ""});
      return;
    }
    const bool open = peer_->Step(now);
    if (peer_->Joined()) {
      ++joins_;
      tries_.back().took = peer_->JoinedAt() - tries_.back().start;
      tries_.back().outcome = "joined";
      if (plan_.stay) {
        done_ = true;
        return;  // it stays: its link is left as it is
      }
      peer_->Close(now);
      return Next(now);
    }
    if (open) return;
    tries_.back().took = now - tries_.back().start;
    tries_.back().outcome = peer_->NeverMade() ? "no link" : peer_->Told().empty() ? "closed" : peer_->Told();
    Next(now);
  }
  // The run ends at `now`: a try under way is cut.
  void Cut(int64_t now) {
    if (!peer_ || done_) return;
    tries_.back().took = now - tries_.back().start;
    tries_.back().outcome = "cut";
    peer_->Close(now);
    peer_.reset();
  }
  bool Done() const { return done_; }
  const std::vector<Try>& Tries() const { return tries_; }
  const std::string& Address() const { return address_; }

 private:
  void Next(int64_t now) {
    peer_.reset();
    next_try_ = now + plan_.retry_ms;
    if (plan_.most_joins > 0 && joins_ >= plan_.most_joins) done_ = true;
  }

  MemoryTransport* t_;
  std::string address_;
  HonestPlan plan_;
  int64_t next_try_;
  std::unique_ptr<LinkPeer> peer_;
  std::set<std::string> kept_;  // its folder, between tries: the files it took whole
  std::vector<Try> tries_;
  int joins_ = 0;
  bool done_ = false;
};

}  // namespace velna::bench::search
