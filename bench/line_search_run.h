#pragma once
// One run of the waiting-line search: a master runtime of this process whose transport holds its
// links in memory (MemoryTransport), on a fake clock that moves a poll's while at a time, an
// attacker beside it and honest joiners trying to join. The master's own code weighs, places
// and ends every link; nothing of its rules is copied here.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/line_search_attack.h"
#include "bench/session_runtime.h"
#include "runtime/session/master_start.h"
#include "runtime/session/net_session.h"

namespace velna::bench::search {

// How the master's clock moves from one poll to the next: a tick, about as often as it polls
// its links while it waits for its next frame; or, with `poll_cost` above 0, as long as the poll
// took in real time times that (when longer), so a master that a crowd keeps busy polls less
// often, as the real one does. That ties the result to this machine: the default is off.
struct MasterPace {
  int64_t tick_ms = 5;
  double poll_cost = 0;
};

struct RunPlan {
  Attack attack{};
  HonestPlan honest{};
  int neighbours = 1;        // honest joiners behind one address (more than one: each stays once in)
  int64_t warmup_ms = 0;     // the attack runs this long before the first try
  int64_t tries_ms = 60000;  // how long the honest joiners try
};

inline RunPlan Plan(Attack a, HonestPlan h, int64_t tries_ms, int64_t warmup_ms = 0, int neighbours = 1) {
  return {.attack = a, .honest = h, .neighbours = neighbours, .warmup_ms = warmup_ms, .tries_ms = tries_ms};
}

// The attack runs this long before the first try where it takes a while to stand (the loopback
// trial waits for the master to have met the whole crowd).
inline constexpr int64_t kSettle = 10000;

struct RunResult {
  int tries = 0;               // tries that ended within the run
  int joined = 0;
  int64_t first_join_ms = -1;  // from the first try's start (-1: none; neighbours: the last one's)
  int64_t median_join_ms = -1; // of the joined tries
  int64_t max_join_ms = -1;    // the slowest joined try
  std::vector<int64_t> neighbour_first_ms;  // each neighbour's first join
  std::map<std::string, int> told;          // what the failed tries were told
  std::string letters;                      // each try's outcome, one letter a try
  int64_t worst_minute_pause_ms = 0;        // the most the players were paused in any minute of the run
  uint64_t attack_links = 0;
  double wall_seconds = 0;
  double Share() const { return tries == 0 ? 0 : static_cast<double>(joined) / tries; }
};

// A master of this process on `game`, on a fake clock, its links in memory.
class MemoryMaster {
 public:
  MemoryMaster(const std::filesystem::path& game, const MasterPace& pace) : pace_(pace) {
    auto clock = std::make_unique<sys::FakeClock>(1000);
    clock_ = clock.get();
    rt_ = std::make_unique<SessionRuntime>(game, std::move(clock));
    runtime::RuntimeContext& ctx = *rt_->ctx;
    ctx.Game.PlayerRecords[0].Name = "";
    auto transport = std::make_unique<MemoryTransport>(*clock_);
    transport_ = transport.get();
    runtime::OpenSessionLink(ctx).Transport.UseStandIn(std::move(transport));
    runtime::StartMaster(ctx);
  }
  ~MemoryMaster() { runtime::CloseSessionLink(*rt_->ctx); }

  MemoryTransport& Transport() { return *transport_; }
  int64_t Now() const { return clock_->Peek(); }
  // The real time the master's own polls took, all told.
  double PollSeconds() const { return poll_seconds_; }
  // From now on the master notes how long each poll's while the players were paused.
  void WatchPauses() { watching_ = true; }
  // The most they were paused within any minute since.
  int64_t WorstMinutePauseMs() const {
    int64_t in = 0, most = 0;
    size_t from = 0;
    for (size_t i = 0; i < pauses_.size(); ++i) {
      in += pauses_[i].paused_ms;
      while (pauses_[i].at - pauses_[from].at >= 60000) in -= pauses_[from++].paused_ms;
      most = std::max(most, in);
    }
    return most;
  }
  // One poll's while: the links carry what is due, `peers` act, the master polls.
  template <typename Peers>
  void Tick(Peers&& peers) {
    transport_->Carry();
    peers(clock_->Peek());
    const auto before = std::chrono::steady_clock::now();
    runtime::PollSession(*rt_->ctx);
    const double took_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    poll_seconds_ += took_ms / 1000;
    int64_t step = pace_.tick_ms;
    if (pace_.poll_cost > 0) step = std::max(step, static_cast<int64_t>(std::ceil(took_ms * pace_.poll_cost)));
    if (watching_ && rt_->ctx->Run.Paused) pauses_.push_back({clock_->Peek(), step});
    clock_->Advance(step);
  }

 private:
  MasterPace pace_;
  sys::FakeClock* clock_ = nullptr;
  std::unique_ptr<SessionRuntime> rt_;
  MemoryTransport* transport_ = nullptr;
  double poll_seconds_ = 0;
  struct Paused {
    int64_t at, paused_ms;
  };
  bool watching_ = false;
  std::vector<Paused> pauses_;  // the polls' whiles the players were paused, in order
};

// The honest joiner alone on `master`: its first join's time (-1: none within `most_ms`).
inline int64_t JoinAlone(MemoryMaster& master, const std::string& address, HonestPlan plan, int64_t most_ms = 600000) {
  plan.most_joins = 1;
  plan.stay = false;
  const int64_t start = master.Now();
  HonestJoiner h(master.Transport(), address, plan, start);
  while (!h.Done() && master.Now() < start + most_ms) master.Tick([&](int64_t now) { h.Step(now); });
  // The master sees it leave.
  for (int k = 0; k < 20; ++k) master.Tick([](int64_t) {});
  for (const Try& t : h.Tries())
    if (t.outcome == "joined") return t.took;
  return -1;
}

// The plan's run on a fresh master: the joiner joins alone first as often as asked (its address so
// joined lately); the attack then starts, and the joiners try from its warm-up on.
inline RunResult RunOnce(const std::filesystem::path& game, const RunPlan& p, const MasterPace& pace) {
  const auto wall = std::chrono::steady_clock::now();
  MemoryMaster master(game, pace);
  const std::string address = kHonestAddress;
  for (int k = 0; k < p.honest.earlier_joins; ++k) JoinAlone(master, address, p.honest);
  const int64_t start = master.Now();
  master.WatchPauses();
  Attacker attacker(master.Transport(), p.attack, address, start);
  std::vector<std::unique_ptr<HonestJoiner>> joiners;
  HonestPlan plan = p.honest;
  plan.stay = p.neighbours > 1;
  for (int n = 0; n < p.neighbours; ++n)
    joiners.push_back(std::make_unique<HonestJoiner>(master.Transport(), address, plan, start + p.warmup_ms));
  const int64_t end = start + p.warmup_ms + p.tries_ms;
  while (master.Now() < end) {
    master.Tick([&](int64_t now) {
      attacker.Step(now);
      for (auto& j : joiners) j->Step(now);
    });
    if (std::all_of(joiners.begin(), joiners.end(), [](const auto& j) { return j->Done(); })) break;
  }
  RunResult r;
  std::vector<int64_t> took;
  for (auto& j : joiners) {
    j->Cut(master.Now());
    int64_t first = -1;
    for (const Try& t : j->Tries()) {
      r.letters += line::Letter(t.outcome);
      if (t.outcome == "cut") continue;
      ++r.tries;
      if (t.outcome != "joined") {
        ++r.told[t.outcome];
        continue;
      }
      ++r.joined;
      took.push_back(t.took);
      if (first < 0) first = t.start + t.took - (start + p.warmup_ms);
    }
    r.letters += ' ';
    r.neighbour_first_ms.push_back(first);
    if (first >= 0 && (r.first_join_ms < 0 || first < r.first_join_ms)) r.first_join_ms = first;
  }
  if (p.neighbours > 1 && std::find(r.neighbour_first_ms.begin(), r.neighbour_first_ms.end(), -1) == r.neighbour_first_ms.end())
    r.first_join_ms = *std::max_element(r.neighbour_first_ms.begin(), r.neighbour_first_ms.end());
  else if (p.neighbours > 1)
    r.first_join_ms = -1;
  if (!took.empty()) {
    std::sort(took.begin(), took.end());
    r.median_join_ms = took[took.size() / 2];
    r.max_join_ms = took.back();
  }
  r.worst_minute_pause_ms = master.WorstMinutePauseMs();
  r.attack_links = attacker.Links();
  r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  return r;
}

}  // namespace velna::bench::search
