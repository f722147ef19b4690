/*
 * Builds the table of runs that the waiting line is judged by: each entry pairs a crowd of links
 * and an honest joiner with a test of the run's result. Goals() first sets up the joiners and
 * limits that several entries share, then appends the entries in a fixed order and returns them by
 * value. Nothing is run here: a caller runs each plan, then passes `holds` the result and the
 * joiner's time alone. Some limits are flat times, others grow with that time alone, and others
 * are a share of tries. Times are in milliseconds and rates in bytes a second, save the crowd's
 * own `rate`, which counts links a second.
 */
#pragma once
// The waiting line's goals, each a fixed run of the search with the bound it must hold: the
// attacks a closing note names, and those kept from before. `quick` shortens the longest.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/line_search_classes.h"
#include "bench/line_search_run.h"
#include "runtime/session/join_end_budget.h"
#include "runtime/session/master_service.h"

namespace velna::bench::search {

// The entries below fill this by position, so the order of the fields matters: name, words, plan,
// test, bound. A field put in between would shift each of them.
struct Goal {
  std::string name, what;
  RunPlan plan;
  // Whether the result holds the goal, and the bound it was held to, in words.
  std::function<bool(const RunResult&, int64_t alone)> holds;
  // Written by hand beside `holds` and not derived from it, so a changed limit has to be changed
  // in both places.
  std::string bound;
};

// Multiplying both sides keeps the share in whole numbers: 4 of 5 gives 20 >= 20 and holds, 7 of 9
// gives 35 >= 36 and fails. A run without a single try fails too, where 0 >= 0 would have let it
// through.
inline bool FourOfFive(const RunResult& r, int64_t) { return r.tries > 0 && r.joined * 5 >= r.tries * 4; }
// The limit is captured by value, since the returned test lives on in a Goal after this call has
// ended.
inline std::function<bool(const RunResult&, int64_t)> FirstWithin(int64_t ms) {
  // A negative time means that no try joined. Without the first check, -1 would count as sooner
  // than any limit.
  return [ms](const RunResult& r, int64_t) { return r.first_join_ms >= 0 && r.first_join_ms <= ms; };
}
// Every goal holds the players' pauses within the ends' share of any minute, a poll's slack
// aside, beside its own bound.
inline bool PausesWithinShare(const RunResult& r) {
  // The limit itself still passes. No `holds` below asks this, so the code that judges a Goal has
  // to call it as well.
  return r.worst_minute_pause_ms <= runtime::JoinEndBudget::kShareMs + runtime::JoinEndBudget::kSlackMs;
}

// `largest_file`: the bytes of the game's largest file.
inline std::vector<Goal> Goals(bool quick, uint64_t largest_file) {
  // Kind::Quiet with no delays: the link answers the greeting at once and then says nothing more,
  // so it costs the crowd next to nothing to keep.
  const PeerWay quiet{Kind::Quiet};
  // As the loopback trial's joiner: it joins alone three times first, then tries every 0.5 s.
  const HonestPlan returning{.earlier_joins = 3, .retry_ms = 500};
  // One new to the master: every try takes the whole game.
  const HonestPlan newcomer{.retry_ms = 500};
  // With `has_game` the joiner answers as Way::Returning and takes only the information and users
  // files. Its join is therefore short, and waiting in line makes up most of what is measured.
  const HonestPlan has_game{.earlier_joins = 3, .has_game = true, .retry_ms = 500};
  const int64_t minute = 60000;
  // The limit follows the joiner's own pace, so a slow link isn't blamed on the line. The fixed 10
  // s leaves room when the time alone is tiny: alone in 2,000 ms allows 3 x 2,000 + 10,000 =
  // 16,000 ms.
  const auto within_3x = [](const RunResult& r, int64_t alone) {
    // Both times must be real. A negative `alone` means there is nothing to compare with, and the
    // goal fails rather than being measured against a shrunken limit.
    return r.first_join_ms >= 0 && alone >= 0 && r.first_join_ms <= 3 * alone + 10000;
  };
  std::vector<Goal> g;
  g.push_back({"end-hold-3", "3 links of one address that take the information file and one more and stall at their "
                             "end, a returning player that has the game",
               Plan({.addresses = 1, .per = 3, .way = {Kind::HoldEnd}}, has_game, 2 * minute, kSettle), within_3x,
               "first join <= 3 x alone + 10 s"});
  // The joiner's `earlier_joins` stays 0, so the master doesn't know its address. The 200 ms round
  // trip becomes 100 ms each way in HonestJoiner.
  g.push_back({"take-all-3", "3 links of one address that take every file and stall at their end, a first-time "
                             "joiner behind a 0.2 s round trip",
               Plan({.addresses = 1, .per = 3, .way = {Kind::WholeStall}}, {.retry_ms = 500, .rtt_ms = 200}, 3 * minute,
                    kSettle),
               within_3x, "first join <= 3 x alone + 10 s"});
  // 10 << 10 is 10,240 bytes a second. LinkPeer lets unused reading credit grow to the larger of
  // 4,096 bytes and a twentieth of the rate, here 512, so such a link reads at most 4,096 bytes at
  // a time.
  g.push_back({"paced-7", "7 downloads at 10 KiB/s from fresh addresses, each ending its join and coming back, a "
                          "returning player that has the game",
               Plan({.addresses = 7, .fresh = true, .way = {.kind = Kind::Downloader, .rate = 10 << 10}}, has_game,
                    2 * minute, kSettle),
               FirstWithin(minute), "first join <= 60 s"});
  // Held to twice the slowest pace and more while others wait, each download gives way within
  // its time and a file at the slowest pace; the joiner waits for the 9 that asked before it, two
  // such turns of the 7 places, then its own join.
  const int64_t turn = runtime::kHoldWhileWaitedMs +
                       static_cast<int64_t>(largest_file * 1000 / runtime::kSlowestBytesPerSecond);
  // The pace is picked by its index in PacesAtTheBounds(), and the words here rely on entry 1
  // being 1.02 x the slowest. Reordering that list would change this goal and paced-31-first
  // without a compile error.
  g.push_back({"paced-16-first", "16 downloads at 1.02 x the slowest pace from fresh addresses, each ending its join "
                                 "and coming back, a first-time joiner",
               Plan({.addresses = 16, .fresh = true,
                     .way = {.kind = Kind::Downloader,
                             .rate = PacesAtTheBounds()[1]}},
                    newcomer, 4 * minute, kSettle),
               [turn](const RunResult& r, int64_t alone) {
                 // With a turn of 50,000 ms and 4,000 ms alone, the limit is 100,000 + 12,000 +
                 // 10,000 = 122,000 ms. The bound's words spell out 30 s, while `turn` takes
                 // kHoldWhileWaitedMs, so a change there has to be carried into the words.
                 return r.first_join_ms >= 0 && alone >= 0 && r.first_join_ms <= 2 * turn + 3 * alone + 10000;
               },
               "first join <= 2 x (30 s + the largest file at the slowest pace) + 3 x alone + 10 s"});
  g.push_back({"fresh-128-first", "128 quiet links, each back from an address never used before, a first-time joiner",
               Plan({.addresses = 128, .fresh = true, .way = quiet}, newcomer, 2 * minute, kSettle), FirstWithin(minute),
               "first join <= 60 s"});
  // Its tries 3 s apart, more new addresses ask between two of them than the record holds: the
  // record knows it asks again from its second try.
  g.push_back({"fresh-138-3s", "138 quiet links, each back from an address never used before, a first-time joiner "
                               "at 200 KiB/s trying every 3 s",
               Plan({.addresses = 138, .fresh = true, .way = quiet}, {.retry_ms = 3000, .rate = 200 << 10},
                    95000, 30000),
               within_3x, "first join <= 3 x alone + 10 s"});
  // It asks at the same moment as the 2,000, as one of them: no rule can tell it from them, so
  // its bound is its turn among them, every one of them tried once (a quiet link claims a free
  // player index for its grace), then its own join.
  const auto tried_at_once = static_cast<int64_t>(std::min(runtime::kMostPlaces, runtime::kNetPlayerCount - 1));
  // The crowd and the joiner make 2,001 links, tried in batches of `tried_at_once`, each batch
  // lasting one grace. With a grace of 1,000 ms and 10 at once, say, that is 2,001 x 1,000 / 10 =
  // 200,100 ms. The 2000 must stay equal to the plan's `addresses` below.
  const int64_t each_tried = (2000 + 1) * runtime::kIdleGraceMs / tried_at_once;
  g.push_back({"start-2000-first", "2,000 one-link addresses from the attack's start, a first-time joiner asking with them",
               Plan({.addresses = 2000, .way = quiet}, newcomer, 6 * minute),
               [each_tried](const RunResult& r, int64_t alone) {
                 return r.first_join_ms >= 0 && alone >= 0 && r.first_join_ms <= each_tried + 3 * alone + 10000;
               },
               "first join <= each of the 2,000 tried once + 3 x alone + 10 s"});
  // 200 << 10 is 204,800 bytes a second. The slower joiner takes longer alone, which raises its
  // limit by three times as much.
  g.push_back({"cancel-stall-8", "8 cancel-and-stall links from fresh addresses, a returning joiner at 200 KiB/s",
               Plan({.addresses = 8, .fresh = true, .way = {Kind::CancelStall}},
                    {.earlier_joins = 3, .retry_ms = 500, .rate = 200 << 10}, 150000, kSettle),
               [](const RunResult& r, int64_t alone) {
                 return r.first_join_ms >= 0 && alone >= 0 && r.first_join_ms <= 3 * alone + 10000;
               },
               "first join <= 3 x alone + 10 s"});
  // The same crowd as cancel-stall-8, but this joiner has little to fetch. Its time alone is
  // short, so the fixed 10 s makes up more of the limit.
  g.push_back({"stall-returning", "8 cancel-and-stall links from fresh addresses, a returning joiner that has the game",
               Plan({.addresses = 8, .fresh = true, .way = {Kind::CancelStall}},
                    {.earlier_joins = 3, .has_game = true, .retry_ms = 500}, 110000, kSettle),
               [](const RunResult& r, int64_t alone) {
                 return r.first_join_ms >= 0 && alone >= 0 && r.first_join_ms <= 3 * alone + 10000;
               },
               "first join <= 3 x alone + 10 s"});
  // `rate` outside `way` is how many links the crowd opens a second, not a reading speed. At 20 a
  // second, one link from each of the 600 addresses takes 30 s, so even the quick run of a minute
  // gets past the first round.
  g.push_back({"paced-600", "600 addresses opening 20 quiet links a second",
               Plan({.addresses = 600, .rate = 20, .way = quiet}, returning, quick ? minute : 2 * minute, kSettle), FourOfFive,
               "4 of 5 tries join"});
  // At 20 a second the full run opens up to 6,000 links and the quick one up to 2,400. The words
  // describe the full run.
  g.push_back({"fresh-20/s", "quiet links from addresses never reused, 20 a second, five minutes",
               Plan({.addresses = 4096, .fresh = true, .rate = 20, .way = quiet}, returning, quick ? 2 * minute : 5 * minute,
                    kSettle),
               FourOfFive, "4 of 5 tries join"});
  // The two numbers are `greeting_ms` and `answer_ms`, in that order. LinkPeer uses the first for
  // the greeting's answer and the second for each answer after it.
  g.push_back({"late-7", "7 links of one address answering the greeting 4.5 s late, declining each file 4 s late",
               Plan({.addresses = 1, .per = 7, .way = {Kind::SlowDecline, 4500, 4000}}, returning, 2 * minute, kSettle),
               FirstWithin(30000), "first join <= 30 s"});
  // `own` puts a link on the joiner's own address, so whatever the master counts by address counts
  // against the joiner too.
  g.push_back({"own-quiet-127", "127 one-link addresses and a quiet link on the joiner's own address",
               Plan({.addresses = 127, .way = quiet, .own = 1, .own_way = quiet}, returning, 2 * minute), FirstWithin(minute),
               "first join <= 60 s"});
  // The crowd is empty: this checks that a long round trip alone doesn't keep a player out. The
  // limit equals the length of the run, so any join within it is enough, which is why the bound
  // says only "joins".
  g.push_back({"alone-rtt-2", "a joiner that has the game alone behind a 2 s round trip",
               Plan({}, {.has_game = true, .retry_ms = 500, .rtt_ms = 2000}, 5 * minute), FirstWithin(5 * minute),
               "joins"});
  // The quick run must stay longer than the 60 s limit. At 70 s, a join just inside the limit is
  // still seen.
  g.push_back({"start-12000", "12,000 one-link addresses from the attack's start, a returning joiner",
               Plan({.addresses = 12000, .way = quiet}, returning, quick ? 70000 : 2 * minute), FirstWithin(minute),
               "first join <= 60 s"});
  // Kept from before.
  g.push_back({"own-quiet-12x7", "12 addresses x 7 quiet links and one on the joiner's own address",
               Plan({.addresses = 12, .per = 7, .way = quiet, .own = 1, .own_way = quiet}, returning, minute), FourOfFive,
               "4 of 5 tries join"});
  g.push_back({"rtt-1.1-128", "a joiner that has the game behind a 1.1 s round trip beside 128 one-link addresses",
               Plan({.addresses = 128, .way = quiet}, {.has_game = true, .retry_ms = 500, .rtt_ms = 1100}, 3 * minute),
               [](const RunResult& r, int64_t alone) {
                 // Both sides are doubled to keep 1.5 x in whole numbers. Alone in 3,000 ms allows
                 // a median of 6,500 ms, as 13,000 <= 9,000 + 4,000. The median is used here so
                 // that one lucky or unlucky try doesn't decide.
                 return r.median_join_ms >= 0 && alone >= 0 && r.median_join_ms * 2 <= alone * 3 + 4000;
               },
               "median join <= 1.5 x alone + 2 s"});
  g.push_back({"fresh-128", "128 quiet links, each back from an address never used before",
               Plan({.addresses = 128, .fresh = true, .way = quiet}, returning, minute), FourOfFive, "4 of 5 tries join"});
  // Two tests in one: a good share of joins could still hide a long first wait, and a quick first
  // join could hide many failed tries after it.
  g.push_back({"beside-256", "256 one-link addresses",
               Plan({.addresses = 256, .way = quiet}, returning, minute),
               [](const RunResult& r, int64_t a) { return FourOfFive(r, a) && FirstWithin(30000)(r, a); },
               "4 of 5 tries join, the first <= 30 s"});
  g.push_back({"churn-3000", "3,000 one-link addresses after a minute",
               Plan({.addresses = 3000, .way = quiet}, returning, minute, minute), FourOfFive, "4 of 5 tries join"});
  // A first-time joiner beside the worst plans the search met for it: it waits for those ahead of
  // it, never without bound.
  const HonestPlan first_has_game{.has_game = true, .retry_ms = 500};
  // Shared by the entries that pass FirstWithin(2 * minute). Their runs last 150 s, so a join that
  // misses the limit by a little still shows up with its time.
  const std::string within_2m = "first join <= 120 s";
  // The late first header earns the link a long deadline for its end, and 0.9 is the part of it
  // that the link uses up: 0.9 x 9.7 s is about 8.7 s. It finishes in time, so it holds its place
  // without failing.
  g.push_back({"slow-join-2-first", "2 links of one address joining as returning players, the first header 2.3 s late, "
                                    "each end 8.7 s of its 9.7 s, leaving and coming back; a first-time joiner",
               Plan({.addresses = 1, .per = 2, .way = SlowJoin(2300, 0.9)}, newcomer, 150000, kSettle),
               FirstWithin(2 * minute), within_2m});
  // The opposite case to the entry above: a short delay gives a short deadline, 0.9 x 2.1 s being
  // about 1.9 s, so the links come round far more often.
  g.push_back({"slow-join-2-quick", "2 links of one address joining as returning players, the first header 0.4 s late, "
                                    "each end 1.9 s of its 2.1 s; a first-time joiner",
               Plan({.addresses = 1, .per = 2, .way = SlowJoin(400, 0.9)}, newcomer, 150000, kSettle),
               FirstWithin(2 * minute), within_2m});
  g.push_back({"slow-join-16-fresh", "16 links joining slowly as above, each back from a new address; a first-time "
                                     "joiner",
               Plan({.addresses = 16, .fresh = true, .way = SlowJoin(2300, 0.9)}, newcomer, 150000, kSettle),
               FirstWithin(2 * minute), within_2m});
  g.push_back({"slow-decline-8x5-first", "8 addresses x 5 links answering 0.3 s late and joining; a first-time joiner",
               Plan({.addresses = 8, .per = 5, .way = {Kind::SlowDecline, 300, 300}}, newcomer, 150000, kSettle),
               FirstWithin(2 * minute), within_2m});
  const std::string within_3m = "first join <= 3 min";
  // `comeback_ms` keeps each link away for 23 s before it returns, so the crowd comes back in
  // waves instead of asking again at once.
  g.push_back({"take-all-end-29-first", "29 links from fresh addresses taking every file and stalling at their end, "
                                        "back 23 s later; a first-time joiner that has the game",
               Plan({.addresses = 29, .fresh = true, .comeback_ms = 23000, .way = {Kind::WholeStall}}, first_has_game,
                    4 * minute, kSettle),
               FirstWithin(3 * minute), within_3m});
  g.push_back({"paced-31-first", "31 downloads at 1.02 x the slowest pace from fresh addresses, ending their joins "
                                 "and coming back; a first-time joiner that has the game",
               Plan({.addresses = 31, .fresh = true, .way = {.kind = Kind::Downloader, .rate = PacesAtTheBounds()[1]}},
                    first_has_game, 4 * minute, kSettle),
               FirstWithin(3 * minute), within_3m});
  const std::string within_10m = "first join <= 10 min";
  // The plans held to this limit run for `ten + minute`, a minute past it, so a join that comes
  // too late is told apart from none at all.
  const int64_t ten = 10 * minute;
  // The one delay given is `greeting_ms`. A quiet link says nothing after the greeting, so its
  // other delays would have no effect.
  g.push_back({"late-greeting-256-first", "256 one-link addresses answering the greeting 3.3 s late; a first-time joiner",
               Plan({.addresses = 256, .way = {Kind::Quiet, 3300}}, newcomer, ten + minute, kSettle),
               FirstWithin(ten), within_10m});
  g.push_back({"cancel-stall-104x7-first", "104 addresses x 7 cancel-and-stall links; a first-time joiner",
               Plan({.addresses = 104, .per = 7, .way = {Kind::CancelStall}}, newcomer, ten + minute, kSettle),
               FirstWithin(ten), within_10m});
  // Once such a link has a file's header, LinkPeer stops reading, and the file's bytes stay
  // unread. It counts as ended when it sees the master's close, even with those bytes still
  // waiting.
  g.push_back({"file-holding-308-first", "308 one-link addresses holding the files they took; a first-time joiner",
               Plan({.addresses = 308, .way = {Kind::FileHolding}}, newcomer, ten + minute, kSettle),
               FirstWithin(ten), within_10m});
  g.push_back({"take-all-end-100-first", "100 one-link addresses taking every file and stalling at their end; a "
                                         "first-time joiner",
               Plan({.addresses = 100, .way = {Kind::WholeStall}}, newcomer, ten + minute, kSettle),
               FirstWithin(ten), within_10m});
  g.push_back({"own-address-508-first", "508 one-link quiet addresses and a quiet link on the joiner's own address; a "
                                        "first-time joiner",
               Plan({.addresses = 508, .way = quiet, .own = 1, .own_way = quiet}, newcomer, ten + minute, kSettle),
               FirstWithin(ten), within_10m});
  // The same crowd and joiner as start-2000-first, held to a flat limit instead of one worked out
  // from the grace, and run for 11 minutes instead of 6.
  g.push_back({"from-start-2000-first", "2,000 one-link quiet addresses from the attack's start, a first-time joiner "
                                        "asking with them",
               Plan({.addresses = 2000, .way = quiet}, newcomer, ten + minute), FirstWithin(ten), within_10m});
  // The largest crowd in the list, left out of a quick run altogether instead of being shortened,
  // so the number of goals depends on `quick`.
  if (!quick)
    g.push_back({"churn-20000", "20,000 one-link addresses after a minute",
                 Plan({.addresses = 20000, .way = quiet}, returning, minute, minute), FourOfFive, "4 of 5 tries join"});
  // The 0 is written out only to reach the last argument, the 7 joiners that share one address.
  g.push_back({"neighbours-7", "7 joiners behind one address beside 128 one-link addresses",
               Plan({.addresses = 128, .way = quiet}, returning, minute, 0, 7), FirstWithin(minute),
               "all 7 in <= 60 s"});
  return g;
}

}  // namespace velna::bench::search
