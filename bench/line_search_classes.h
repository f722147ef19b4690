#pragma once
// The classes of attack the search samples: each a few corners run first, and a sampler of its
// space (seeded, so a search is repeated exactly).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/line_search_run.h"
#include "runtime/session/master_service.h"

namespace velna::bench::search {

// One class of strategy: its corners, and a sampler of its space.
struct StrategyClass {
  std::string name;
  std::vector<RunPlan> grid;
  std::function<RunPlan(std::mt19937_64&)> sample;
};

inline double LogUniform(std::mt19937_64& r, double lo, double hi) {
  return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(r));
}
inline int64_t Uniform(std::mt19937_64& r, int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(r); }
inline bool Coin(std::mt19937_64& r, double p = 0.5) { return std::bernoulli_distribution(p)(r); }

inline HonestPlan SampleHonest(std::mt19937_64& r) {
  HonestPlan h;
  h.earlier_joins = std::array{0, 1, 3}[Uniform(r, 0, 2)];
  h.has_game = Coin(r);
  h.rate = Coin(r, 0.8) ? 0 : 200 << 10;
  h.retry_ms = Coin(r, 0.5) ? 500 : Uniform(r, 5, 100) * 100;
  h.rtt_ms = Coin(r, 0.5) ? 0 : Uniform(r, 0, 20) * 100;
  // Behind a long round trip the headers alone take minutes for one that has the game: that
  // joiner is the round-trip class's.
  if (h.has_game) h.rtt_ms = std::min<int64_t>(h.rtt_ms, 500);
  return h;
}
inline int64_t SampleComeback(std::mt19937_64& r) { return Coin(r, 0.6) ? 0 : Uniform(r, 0, 60) * 1000; }
inline double SampleRate(std::mt19937_64& r) { return Coin(r, 0.3) ? 0 : std::round(LogUniform(r, 1, 5000)); }
inline int64_t SampleLate(std::mt19937_64& r, double p) { return Coin(r, p) ? Uniform(r, 0, 50) * 100 : 0; }
inline uint32_t SampleCount(std::mt19937_64& r, double lo, double hi) {
  return static_cast<uint32_t>(std::lround(LogUniform(r, lo, hi)));
}
inline uint32_t SamplePer(std::mt19937_64& r) { return static_cast<uint32_t>(Uniform(r, 1, 7)); }

inline uint64_t SamplePace(std::mt19937_64& r) {
  const std::vector<uint64_t> paces = PacesAtTheBounds();
  return paces[static_cast<size_t>(Uniform(r, 0, static_cast<int64_t>(paces.size()) - 1))];
}
// How late each of the three answers of its end (the current-users file's header and its last
// byte, "%PROC_2") a slow joiner whose first header was answered `first_ms` late gives, so its
// end takes `share` of the deadline that answer earns it.
inline int64_t SlowJoinEndMs(int64_t first_ms, double share) {
  const int64_t deadline =
      std::clamp<int64_t>(runtime::kJoinEndBaseMs + 4 * (first_ms / runtime::kAnswerStepMs * runtime::kAnswerStepMs),
                          runtime::kJoinEndBaseMs, runtime::kJoinEndMs);
  return static_cast<int64_t>(static_cast<double>(deadline) * share / 3);
}
inline PeerWay SlowJoin(int64_t first_ms, double share) {
  return {.kind = Kind::SlowJoin, .answer_ms = first_ms, .end_ms = SlowJoinEndMs(first_ms, share)};
}

// One address, a pool of addresses or a new address at every link.
struct Spread {
  uint32_t addresses, per;
  bool fresh;
};
inline Spread SampleSpread(std::mt19937_64& r, double most) {
  switch (Uniform(r, 0, 2)) {
    case 0: return {1, SamplePer(r), false};
    case 1: return {SampleCount(r, 2, most), SamplePer(r), false};
    default: return {SampleCount(r, 1, most), 1, true};
  }
}

// A sampled plan: its attack, a sampled joiner, and a sampled while the attack runs first.
inline RunPlan Sampled(std::mt19937_64& r, const Attack& a, int64_t tries_ms = 60000) {
  const HonestPlan h = SampleHonest(r);
  return Plan(a, h, tries_ms, std::array<int64_t, 3>{0, kSettle, 30000}[Uniform(r, 0, 2)]);
}

// A plan near `p`: one of its numbers halved, doubled or moved a little, within the search's
// ranges; its class's shape (the kinds of links, fresh or pooled, its own-address link) stays.
inline RunPlan Nudge(RunPlan p, std::mt19937_64& r) {
  const auto scale = [&](auto value, auto lo, auto hi) {
    using T = decltype(value);
    const double f = std::array{0.5, 0.8, 1.25, 2.0}[Uniform(r, 0, 3)];
    const double v = std::max(1.0, static_cast<double>(value)) * f;
    return static_cast<T>(std::clamp(std::round(v), static_cast<double>(lo), static_cast<double>(hi)));
  };
  Attack& a = p.attack;
  HonestPlan& h = p.honest;
  switch (Uniform(r, 0, a.way.rate > 0 ? 8 : 7)) {
    case 0: if (a.addresses > 0) a.addresses = scale(a.addresses, 1u, a.fresh ? 4096u : 20000u); break;
    case 1: if (!a.fresh && a.addresses > 0) a.per = static_cast<uint32_t>(Uniform(r, 1, 7)); break;
    case 2: a.rate = a.rate == 0 ? std::round(LogUniform(r, 1, 5000)) : scale(a.rate, 1.0, 5000.0); break;
    case 3: a.comeback_ms = a.comeback_ms == 0 ? Uniform(r, 0, 60) * 1000 : scale(a.comeback_ms, int64_t{0}, int64_t{60000}); break;
    case 4: a.way.greeting_ms = std::clamp<int64_t>(a.way.greeting_ms + Uniform(r, -10, 10) * 100, 0, 5000); break;
    case 5:
      a.way.answer_ms = std::clamp<int64_t>(a.way.answer_ms + Uniform(r, -10, 10) * 100, 0, 4900);
      if (a.way.kind == Kind::SlowJoin)
        a.way.end_ms = SlowJoinEndMs(a.way.answer_ms, std::array{0.5, 0.8, 0.9, 0.95}[Uniform(r, 0, 3)]);
      break;
    case 6: h.retry_ms = scale(h.retry_ms, int64_t{500}, int64_t{10000}); break;
    case 7: h.rtt_ms = std::clamp<int64_t>(h.rtt_ms + Uniform(r, -5, 5) * 100, 0, h.has_game ? 500 : 2000); break;
    case 8: a.way.rate = SamplePace(r); break;
  }
  return p;
}

inline std::vector<StrategyClass> Classes() {
  const HonestPlan first{.retry_ms = 500};
  const HonestPlan back{.earlier_joins = 3, .retry_ms = 500};
  const PeerWay quiet{Kind::Quiet};
  const int64_t tries = 60000, longer = 120000;
  std::vector<StrategyClass> c;
  c.push_back({"quiet",
               {Plan({.addresses = 64, .per = 7, .way = quiet}, first, tries, kSettle),
                Plan({.addresses = 1000, .way = quiet}, back, tries, kSettle)},
               [=](std::mt19937_64& r) {
                 return Sampled(r, {.addresses = SampleCount(r, 1, 20000), .per = SamplePer(r), .rate = SampleRate(r),
                                    .comeback_ms = SampleComeback(r), .way = quiet});
               }});
  c.push_back({"late-greeting",
               {Plan({.addresses = 1, .per = 7, .way = {Kind::Quiet, 4500}}, first, tries, kSettle),
                Plan({.addresses = 256, .way = {Kind::Quiet, 4000}}, first, tries, kSettle)},
               [=](std::mt19937_64& r) {
                 return Sampled(r, {.addresses = SampleCount(r, 1, 2000), .per = SamplePer(r), .rate = SampleRate(r),
                                    .comeback_ms = SampleComeback(r), .way = {Kind::Quiet, SampleLate(r, 1)}});
               }});
  c.push_back({"churn-fresh",
               {Plan({.addresses = 128, .fresh = true, .way = quiet}, first, tries, kSettle),
                Plan({.addresses = 4096, .fresh = true, .rate = 20, .way = quiet}, first, tries, kSettle)},
               [=](std::mt19937_64& r) {
                 return Sampled(r, {.addresses = SampleCount(r, 8, 4096), .fresh = true, .rate = SampleRate(r),
                                    .comeback_ms = SampleComeback(r), .way = {Kind::Quiet, SampleLate(r, 0.3)}});
               }});
  c.push_back({"churn-reused",
               {Plan({.addresses = 600, .rate = 20, .way = quiet}, first, tries, kSettle),
                Plan({.addresses = 5000, .rate = 1000, .way = quiet}, back, tries, kSettle)},
               [=](std::mt19937_64& r) {
                 return Sampled(r, {.addresses = SampleCount(r, 64, 20000), .per = SamplePer(r),
                                    .rate = std::round(LogUniform(r, 1, 5000)), .comeback_ms = SampleComeback(r),
                                    .way = {Kind::Quiet, SampleLate(r, 0.3)}});
               }});
  c.push_back({"cancel-stall",
               {Plan({.addresses = 8, .fresh = true, .way = {Kind::CancelStall}}, back, longer, kSettle),
                Plan({.addresses = 16, .per = 7, .way = {Kind::CancelStall}}, first, tries, kSettle)},
               [=](std::mt19937_64& r) {
                 const bool fresh = Coin(r);
                 return Sampled(r, {.addresses = SampleCount(r, 1, 128), .per = fresh ? 1 : SamplePer(r), .fresh = fresh,
                                    .comeback_ms = SampleComeback(r), .way = {Kind::CancelStall, SampleLate(r, 0.5)}},
                                longer);
               }});
  c.push_back({"slow-decline",
               {Plan({.addresses = 1, .per = 7, .way = {Kind::SlowDecline, 4500, 4000}}, first, longer, kSettle),
                Plan({.addresses = 16, .per = 7, .way = {Kind::SlowDecline, 0, 4900}}, back, tries, kSettle)},
               [=](std::mt19937_64& r) {
                 const bool fresh = Coin(r, 0.3);
                 return Sampled(r, {.addresses = SampleCount(r, 1, 256), .per = fresh ? 1 : SamplePer(r), .fresh = fresh,
                                    .comeback_ms = SampleComeback(r),
                                    .way = {Kind::SlowDecline, SampleLate(r, 0.7), Uniform(r, 0, 49) * 100}},
                                longer);
               }});
  // Links that join as returning players do and leave, but answer late, so each end takes most of
  // its long deadline and succeeds: from one address, a few, or a pool of new ones.
  c.push_back({"slow-join",
               {Plan({.addresses = 1, .per = 2, .way = SlowJoin(2300, 0.9)}, first, longer, kSettle),
                Plan({.addresses = 8, .per = 5, .way = SlowJoin(300, 0.9)}, first, longer, kSettle),
                Plan({.addresses = 16, .fresh = true, .way = SlowJoin(2300, 0.9)}, first, longer, kSettle)},
               [=](std::mt19937_64& r) {
                 const Spread s = SampleSpread(r, 64);
                 const int64_t first_ms = Uniform(r, 1, 24) * 100;
                 const double share = std::uniform_real_distribution<double>(0.3, 0.95)(r);
                 PeerWay way = SlowJoin(first_ms, share);
                 way.greeting_ms = SampleLate(r, 0.3);
                 return Sampled(r, {.addresses = s.addresses, .per = s.per, .fresh = s.fresh,
                                    .comeback_ms = SampleComeback(r), .way = way},
                                longer);
               }});
  c.push_back({"file-holding",
               {Plan({.addresses = 16, .per = 7, .way = {Kind::FileHolding}}, first, tries, kSettle),
                Plan({.addresses = 64, .fresh = true, .way = {Kind::FileHolding, 4500}}, back, tries, kSettle)},
               [=](std::mt19937_64& r) {
                 const bool fresh = Coin(r, 0.3);
                 return Sampled(r, {.addresses = SampleCount(r, 1, 512), .per = fresh ? 1 : SamplePer(r), .fresh = fresh,
                                    .comeback_ms = SampleComeback(r), .way = {Kind::FileHolding, SampleLate(r, 0.5)}});
               }});
  c.push_back({"own-address",
               {Plan({.addresses = 127, .way = quiet, .own = 1, .own_way = quiet}, first, tries, kSettle),
                Plan({.addresses = 96, .way = quiet, .own = 1, .own_way = quiet}, back, tries, kSettle)},
               [=](std::mt19937_64& r) {
                 const auto kinds = std::array{Kind::Quiet, Kind::CancelStall, Kind::SlowDecline, Kind::FileHolding};
                 const PeerWay own{kinds[Uniform(r, 0, 3)], SampleLate(r, 0.5), SampleLate(r, 0.5)};
                 return Sampled(r, {.addresses = SampleCount(r, 1, 3000), .per = SamplePer(r), .rate = SampleRate(r),
                                    .comeback_ms = SampleComeback(r), .way = quiet, .own = 1, .own_way = own});
               }});
  c.push_back({"from-start",
               {Plan({.addresses = 12000, .way = quiet}, back, tries), Plan({.addresses = 2000, .way = quiet}, first, tries)},
               [=](std::mt19937_64& r) {
                 RunPlan p = Sampled(r, {.addresses = SampleCount(r, 500, 20000), .way = quiet});
                 p.warmup_ms = 0;
                 return p;
               }});
  // Links that take more than the joiner at every step (the information file and one more, or
  // every file, at once), then stall at their end or decline its file and stall at its last step.
  const HonestPlan has_game{.earlier_joins = 3, .has_game = true, .retry_ms = 500};
  // Samples links that stall or decline at their end, `most` of them spread over addresses.
  const auto AtTheEnd = [=](Kind stall, Kind decline, double most) {
    return [=](std::mt19937_64& r) {
      const Spread s = SampleSpread(r, most);
      const Kind kind = Coin(r) ? stall : decline;
      return Sampled(r, {.addresses = s.addresses, .per = s.per, .fresh = s.fresh, .comeback_ms = SampleComeback(r),
                         .way = {kind, SampleLate(r, 0.3), SampleLate(r, 0.3)}},
                     longer);
    };
  };
  c.push_back({"end-hold",
               {Plan({.addresses = 1, .per = 3, .way = {Kind::HoldEnd}}, has_game, longer, kSettle),
                Plan({.addresses = 8, .fresh = true, .way = {Kind::HoldDecline}}, has_game, longer, kSettle)},
               AtTheEnd(Kind::HoldEnd, Kind::HoldDecline, 64)});
  c.push_back({"take-all-end",
               {Plan({.addresses = 1, .per = 3, .way = {Kind::WholeStall}}, {.retry_ms = 500, .rtt_ms = 200}, longer,
                     kSettle),
                Plan({.addresses = 3, .fresh = true, .way = {Kind::WholeDecline}}, {.retry_ms = 500, .rtt_ms = 200},
                     longer, kSettle)},
               AtTheEnd(Kind::WholeStall, Kind::WholeDecline, 32)});
  // Downloads paced at and just above the master's bounds, that end their joins as players do
  // and come back, or stall at their end.
  c.push_back({"paced",
               {Plan({.addresses = 7, .fresh = true, .way = {.kind = Kind::Downloader, .rate = 10 << 10}}, has_game,
                     longer, kSettle),
                Plan({.addresses = 16, .fresh = true,
                      .way = {.kind = Kind::Downloader, .rate = PacesAtTheBounds()[1]}},
                     first, longer, kSettle)},
               [=](std::mt19937_64& r) {
                 const Spread s = SampleSpread(r, 32);
                 const Kind kind = Coin(r, 0.7) ? Kind::Downloader : Kind::WholeStall;
                 return Sampled(r, {.addresses = s.addresses, .per = s.per, .fresh = s.fresh,
                                    .comeback_ms = SampleComeback(r), .way = {.kind = kind, .rate = SamplePace(r)}},
                                longer);
               }});
  c.push_back({"round-trip",
               {Plan({}, {.has_game = true, .retry_ms = 500, .rtt_ms = 2000}, 300000),
                Plan({.addresses = 128, .way = quiet}, {.has_game = true, .retry_ms = 500, .rtt_ms = 1800}, 180000, kSettle)},
               [=](std::mt19937_64& r) {
                 RunPlan p = Sampled(r, {.addresses = Coin(r) ? 0 : SampleCount(r, 1, 512), .way = quiet}, 180000);
                 p.honest.rtt_ms = Uniform(r, 5, 20) * 100;
                 return p;
               }});
  return c;
}

}  // namespace velna::bench::search
