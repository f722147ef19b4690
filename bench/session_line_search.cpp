// A search of attacks on the master's waiting line: the master's real line and placing code, its
// links held in memory on its fake clock (bench/memory_links.h), against attackers of many
// strategies (pools of 1 to 20,000 addresses or a new address at every link, 1 to 7 links an
// address, opening 1 to 5,000 links a second, coming back at once or up to a minute later,
// answering the greeting up to 5 s late; links that sit quiet, cancel and stall, decline slowly
// or hold the files they took; a link on the joiner's own address) and honest joiners (new to
// the master or returning, with the game or without, trying every 0.5 to 10 s, behind a round
// trip of up to 2 s). It checks the line's goals on fixed runs, then samples each class of
// strategy, seeded, within a time budget, and prints for each class the worst honest join found.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/line_search_run.h"
#include "tools/demo/demo_game.h"

namespace {

using namespace velna::bench::search;
namespace stdfs = std::filesystem;

struct Options {
  double budget_seconds = 600;  // for the sampled search, beyond the goals
  bool quick = false;           // shorter goal runs, a smaller search
  bool goals = true;
  bool search = true;
  uint64_t seed = 134;
  int64_t tick_ms = kDefaultTickMs;
  std::vector<std::string> classes;  // only these (empty: all)
  std::vector<std::string> goal_names;  // only these goals (empty: all)
  bool verbose = false;
};

std::string Seconds(int64_t ms) {
  if (ms < 0) return "never";
  char text[32];
  std::snprintf(text, sizeof text, ms < 10000 ? "%.2f s" : "%.1f s", static_cast<double>(ms) / 1000);
  return text;
}

std::string KindName(Kind k) {
  switch (k) {
    case Kind::Quiet: return "quiet";
    case Kind::CancelStall: return "cancel-stall";
    case Kind::SlowDecline: return "slow-decline";
    case Kind::FileHolding: return "file-holding";
  }
  return "?";
}

// The plan's parameters, short.
std::string Describe(const RunPlan& p) {
  std::ostringstream o;
  const Attack& a = p.attack;
  if (a.addresses > 0) {
    o << (a.fresh ? "fresh " : "") << a.addresses << (a.fresh ? " links" : " addr");
    if (!a.fresh && a.per > 1) o << " x" << a.per;
    o << ' ' << KindName(a.way.kind);
    if (a.way.greeting_ms > 0) o << " greet+" << a.way.greeting_ms << "ms";
    if (a.way.answer_ms > 0) o << " ans+" << a.way.answer_ms << "ms";
    if (a.rate > 0) o << " " << a.rate << "/s";
    if (a.comeback_ms > 0) o << " back " << a.comeback_ms << "ms";
  }
  if (a.own > 0) {
    o << (a.addresses > 0 ? "; " : "") << "own " << a.own << ' ' << KindName(a.own_way.kind);
    if (a.own_way.greeting_ms > 0) o << " greet+" << a.own_way.greeting_ms << "ms";
  }
  if (a.addresses == 0 && a.own == 0) o << "alone";
  if (p.warmup_ms > 0) o << "; after " << p.warmup_ms / 1000 << " s";
  o << " | " << (p.honest.earlier_joins > 0 ? "joined " + std::to_string(p.honest.earlier_joins) + "x before" : "new")
    << (p.honest.has_game ? ", has the game" : "") << ", every " << p.honest.retry_ms << "ms";
  if (p.honest.rtt_ms > 0) o << " rtt " << p.honest.rtt_ms << "ms";
  if (p.honest.rate > 0) o << " " << p.honest.rate / 1024 << "KiB/s";
  if (p.neighbours > 1) o << " x" << p.neighbours << " neighbours";
  return o.str();
}

// The joiner's time alone, once for each kind of joiner.
class AloneTimes {
 public:
  AloneTimes(stdfs::path game, int64_t tick_ms) : game_(std::move(game)), tick_ms_(tick_ms) {}
  int64_t Of(const HonestPlan& h) {
    const auto key = std::make_tuple(h.earlier_joins, h.has_game, h.rtt_ms, h.rate);
    if (const auto it = times_.find(key); it != times_.end()) return it->second;
    // Its join after as many as it joined before the attack.
    MemoryMaster master(game_);
    for (int k = 0; k < h.earlier_joins; ++k) JoinAlone(master, kHonestAddress, h, tick_ms_);
    return times_[key] = JoinAlone(master, kHonestAddress, h, tick_ms_);
  }

 private:
  stdfs::path game_;
  int64_t tick_ms_;
  std::map<std::tuple<int, bool, int64_t, uint64_t>, int64_t> times_;
};

// ---- The goals ----

struct Goal {
  std::string name, what;
  RunPlan plan;
  // Whether the result holds the goal, and the bound it was held to, in words.
  std::function<bool(const RunResult&, int64_t alone)> holds;
  std::string bound;
};

RunPlan Plan(Attack a, HonestPlan h, int64_t tries_ms, int64_t warmup_ms = 0, int neighbours = 1) {
  return {.attack = a, .honest = h, .neighbours = neighbours, .warmup_ms = warmup_ms, .tries_ms = tries_ms};
}

// The attack runs this long before the first try where it takes a while to stand.
constexpr int64_t kSettle = 10000;

bool FourOfFive(const RunResult& r, int64_t) { return r.tries > 0 && r.joined * 5 >= r.tries * 4; }
std::function<bool(const RunResult&, int64_t)> FirstWithin(int64_t ms) {
  return [ms](const RunResult& r, int64_t) { return r.first_join_ms >= 0 && r.first_join_ms <= ms; };
}

std::vector<Goal> Goals(bool quick) {
  const PeerWay quiet{Kind::Quiet};
  // As the loopback trial's joiner: it joins alone three times first, then tries every 0.5 s.
  const HonestPlan first{.earlier_joins = 3, .retry_ms = 500};
  const HonestPlan back = first;
  const int64_t minute = 60000;
  std::vector<Goal> g;
  g.push_back({"cancel-stall-8", "8 cancel-and-stall links from fresh addresses, a returning joiner at 200 KiB/s",
               Plan({.addresses = 8, .fresh = true, .way = {Kind::CancelStall}},
                    {.earlier_joins = 3, .retry_ms = 500, .rate = 200 << 10}, 150000, kSettle),
               [](const RunResult& r, int64_t alone) {
                 return r.first_join_ms >= 0 && alone >= 0 && r.first_join_ms <= 3 * alone + 10000;
               },
               "first join <= 3 x alone + 10 s"});
  g.push_back({"paced-600", "600 addresses opening 20 quiet links a second",
               Plan({.addresses = 600, .rate = 20, .way = quiet}, first, quick ? minute : 2 * minute, kSettle), FourOfFive,
               "4 of 5 tries join"});
  g.push_back({"fresh-20/s", "quiet links from addresses never reused, 20 a second, five minutes",
               Plan({.addresses = 4096, .fresh = true, .rate = 20, .way = quiet}, first, quick ? 2 * minute : 5 * minute,
                    kSettle),
               FourOfFive, "4 of 5 tries join"});
  g.push_back({"late-7", "7 links of one address answering the greeting 4.5 s late, declining each file 4 s late",
               Plan({.addresses = 1, .per = 7, .way = {Kind::SlowDecline, 4500, 4000}}, first, 2 * minute, kSettle),
               FirstWithin(30000), "first join <= 30 s"});
  g.push_back({"own-quiet-127", "127 one-link addresses and a quiet link on the joiner's own address",
               Plan({.addresses = 127, .way = quiet, .own = 1, .own_way = quiet}, first, 2 * minute), FirstWithin(minute),
               "first join <= 60 s"});
  g.push_back({"alone-rtt-2", "a joiner that has the game alone behind a 2 s round trip",
               Plan({}, {.has_game = true, .retry_ms = 500, .rtt_ms = 2000}, 5 * minute), FirstWithin(5 * minute),
               "joins"});
  g.push_back({"start-12000", "12,000 one-link addresses from the attack's start, a returning joiner",
               Plan({.addresses = 12000, .way = quiet}, back, quick ? 70000 : 2 * minute), FirstWithin(minute),
               "first join <= 60 s"});
  // Kept from before.
  g.push_back({"own-quiet-12x7", "12 addresses x 7 quiet links and one on the joiner's own address",
               Plan({.addresses = 12, .per = 7, .way = quiet, .own = 1, .own_way = quiet}, first, minute), FourOfFive,
               "4 of 5 tries join"});
  g.push_back({"rtt-1.1-128", "a joiner that has the game behind a 1.1 s round trip beside 128 one-link addresses",
               Plan({.addresses = 128, .way = quiet}, {.has_game = true, .retry_ms = 500, .rtt_ms = 1100}, 3 * minute),
               [](const RunResult& r, int64_t alone) {
                 return r.median_join_ms >= 0 && alone >= 0 && r.median_join_ms * 2 <= alone * 3 + 4000;
               },
               "median join <= 1.5 x alone + 2 s"});
  g.push_back({"fresh-128", "128 quiet links, each back from an address never used before",
               Plan({.addresses = 128, .fresh = true, .way = quiet}, first, minute), FourOfFive, "4 of 5 tries join"});
  g.push_back({"beside-256", "256 one-link addresses",
               Plan({.addresses = 256, .way = quiet}, first, minute),
               [](const RunResult& r, int64_t a) { return FourOfFive(r, a) && FirstWithin(30000)(r, a); },
               "4 of 5 tries join, the first <= 30 s"});
  g.push_back({"churn-3000", "3,000 one-link addresses after a minute",
               Plan({.addresses = 3000, .way = quiet}, first, minute, minute), FourOfFive, "4 of 5 tries join"});
  if (!quick)
    g.push_back({"churn-20000", "20,000 one-link addresses after a minute",
                 Plan({.addresses = 20000, .way = quiet}, first, minute, minute), FourOfFive, "4 of 5 tries join"});
  g.push_back({"neighbours-7", "7 joiners behind one address beside 128 one-link addresses",
               Plan({.addresses = 128, .way = quiet}, first, minute, 0, 7), FirstWithin(minute),
               "all 7 in <= 60 s"});
  return g;
}

std::string ResultText(const RunResult& r) {
  std::ostringstream o;
  o << r.joined << " of " << r.tries << " joined, first " << Seconds(r.first_join_ms) << ", median "
    << Seconds(r.median_join_ms);
  return o.str();
}

std::string ToldText(const RunResult& r) {
  std::ostringstream o;
  for (const auto& [words, n] : r.told) o << ' ' << words << " x" << n;
  return o.str();
}

int RunGoals(const stdfs::path& game, const Options& o, AloneTimes& alone) {
  int failed = 0;
  std::cout << "Goals (the master's own line on links in memory; tick " << o.tick_ms << " ms):\n";
  for (const Goal& g : Goals(o.quick)) {
    if (!o.goal_names.empty() && std::find(o.goal_names.begin(), o.goal_names.end(), g.name) == o.goal_names.end())
      continue;
    const int64_t alone_ms = alone.Of(g.plan.honest);
    const RunResult r = RunOnce(game, g.plan, o.tick_ms);
    const bool ok = g.holds(r, alone_ms);
    failed += !ok;
    char line[512];
    std::snprintf(line, sizeof line, "  %-4s %-15s %-44s alone %-8s [%s]", ok ? "PASS" : "FAIL", g.name.c_str(),
                  ResultText(r).c_str(), Seconds(alone_ms).c_str(), g.bound.c_str());
    std::cout << line << "  (" << r.wall_seconds << " s wall)\n";
    if (o.verbose || !ok) std::cout << "       " << g.what << ";" << ToldText(r) << "\n       tries: " << r.letters << '\n';
    std::cout << std::flush;
  }
  return failed;
}

// ---- The search ----

// One class of strategy: its corners, and a sampler of its space.
struct StrategyClass {
  std::string name;
  std::vector<RunPlan> grid;
  std::function<RunPlan(std::mt19937_64&)> sample;
};

double LogUniform(std::mt19937_64& r, double lo, double hi) {
  return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(r));
}
int64_t Uniform(std::mt19937_64& r, int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(r); }
bool Coin(std::mt19937_64& r, double p = 0.5) { return std::bernoulli_distribution(p)(r); }

HonestPlan SampleHonest(std::mt19937_64& r) {
  HonestPlan h;
  h.earlier_joins = std::array{0, 1, 3}[Uniform(r, 0, 2)];
  h.has_game = Coin(r);
  h.rate = Coin(r, 0.8) ? 0 : 200 << 10;
  h.retry_ms = Coin(r, 0.5) ? 500 : Uniform(r, 5, 100) * 100;
  h.rtt_ms = Coin(r, 0.5) ? 0 : Uniform(r, 0, 20) * 100;
  return h;
}
int64_t SampleComeback(std::mt19937_64& r) { return Coin(r, 0.6) ? 0 : Uniform(r, 0, 60) * 1000; }
double SampleRate(std::mt19937_64& r) { return Coin(r, 0.3) ? 0 : std::round(LogUniform(r, 1, 5000)); }

std::vector<StrategyClass> Classes() {
  const HonestPlan first{.retry_ms = 500};
  const HonestPlan back{.earlier_joins = 3, .retry_ms = 500};
  const PeerWay quiet{Kind::Quiet};
  const int64_t tries = 60000;
  std::vector<StrategyClass> c;
  c.push_back({"quiet",
               {Plan({.addresses = 64, .per = 7, .way = quiet}, first, tries),
                Plan({.addresses = 1000, .way = quiet}, back, tries)},
               [=](std::mt19937_64& r) {
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 1, 20000)),
                              .per = static_cast<uint32_t>(Uniform(r, 1, 7)), .rate = SampleRate(r),
                              .comeback_ms = SampleComeback(r), .way = quiet},
                             SampleHonest(r), tries, Coin(r) ? 0 : 30000);
               }});
  c.push_back({"late-greeting",
               {Plan({.addresses = 1, .per = 7, .way = {Kind::Quiet, 4500}}, first, tries),
                Plan({.addresses = 256, .way = {Kind::Quiet, 4000}}, first, tries)},
               [=](std::mt19937_64& r) {
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 1, 2000)),
                              .per = static_cast<uint32_t>(Uniform(r, 1, 7)), .rate = SampleRate(r),
                              .comeback_ms = SampleComeback(r), .way = {Kind::Quiet, Uniform(r, 0, 50) * 100}},
                             SampleHonest(r), tries);
               }});
  c.push_back({"churn-fresh",
               {Plan({.addresses = 128, .fresh = true, .way = quiet}, first, tries),
                Plan({.addresses = 4096, .fresh = true, .rate = 20, .way = quiet}, first, tries)},
               [=](std::mt19937_64& r) {
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 8, 4096)), .fresh = true,
                              .rate = SampleRate(r), .comeback_ms = SampleComeback(r),
                              .way = {Kind::Quiet, Coin(r, 0.7) ? 0 : Uniform(r, 0, 50) * 100}},
                             SampleHonest(r), tries);
               }});
  c.push_back({"churn-reused",
               {Plan({.addresses = 600, .rate = 20, .way = quiet}, first, tries),
                Plan({.addresses = 5000, .rate = 1000, .way = quiet}, back, tries)},
               [=](std::mt19937_64& r) {
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 64, 20000)),
                              .per = static_cast<uint32_t>(Uniform(r, 1, 7)),
                              .rate = std::round(LogUniform(r, 1, 5000)), .comeback_ms = SampleComeback(r), .way = quiet},
                             SampleHonest(r), tries, Coin(r) ? 0 : 30000);
               }});
  c.push_back({"cancel-stall",
               {Plan({.addresses = 8, .fresh = true, .way = {Kind::CancelStall}}, back, 120000),
                Plan({.addresses = 16, .per = 7, .way = {Kind::CancelStall}}, first, tries)},
               [=](std::mt19937_64& r) {
                 const bool fresh = Coin(r);
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 1, 128)), .per = fresh ? 1u : static_cast<uint32_t>(Uniform(r, 1, 7)),
                              .fresh = fresh, .comeback_ms = SampleComeback(r),
                              .way = {Kind::CancelStall, Coin(r) ? 0 : Uniform(r, 0, 50) * 100}},
                             SampleHonest(r), 120000);
               }});
  c.push_back({"slow-decline",
               {Plan({.addresses = 1, .per = 7, .way = {Kind::SlowDecline, 4500, 4000}}, first, 120000),
                Plan({.addresses = 16, .per = 7, .way = {Kind::SlowDecline, 0, 4900}}, back, tries)},
               [=](std::mt19937_64& r) {
                 const bool fresh = Coin(r, 0.3);
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 1, 256)), .per = fresh ? 1u : static_cast<uint32_t>(Uniform(r, 1, 7)),
                              .fresh = fresh, .comeback_ms = SampleComeback(r),
                              .way = {Kind::SlowDecline, Uniform(r, 0, 50) * 100, Uniform(r, 0, 49) * 100}},
                             SampleHonest(r), 120000);
               }});
  c.push_back({"file-holding",
               {Plan({.addresses = 16, .per = 7, .way = {Kind::FileHolding}}, first, tries),
                Plan({.addresses = 64, .fresh = true, .way = {Kind::FileHolding, 4500}}, back, tries)},
               [=](std::mt19937_64& r) {
                 const bool fresh = Coin(r, 0.3);
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 1, 512)), .per = fresh ? 1u : static_cast<uint32_t>(Uniform(r, 1, 7)),
                              .fresh = fresh, .comeback_ms = SampleComeback(r),
                              .way = {Kind::FileHolding, Coin(r) ? 0 : Uniform(r, 0, 50) * 100}},
                             SampleHonest(r), tries);
               }});
  c.push_back({"own-address",
               {Plan({.addresses = 127, .way = quiet, .own = 1, .own_way = quiet}, first, tries),
                Plan({.addresses = 96, .way = quiet, .own = 1, .own_way = quiet}, back, tries)},
               [=](std::mt19937_64& r) {
                 const Kind own_kind = std::array{Kind::Quiet, Kind::CancelStall, Kind::SlowDecline, Kind::FileHolding}[Uniform(r, 0, 3)];
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 1, 3000)),
                              .per = static_cast<uint32_t>(Uniform(r, 1, 7)), .rate = SampleRate(r),
                              .comeback_ms = SampleComeback(r), .way = quiet, .own = 1,
                              .own_way = {own_kind, Coin(r) ? 0 : Uniform(r, 0, 50) * 100, Coin(r) ? 0 : Uniform(r, 0, 49) * 100}},
                             SampleHonest(r), tries);
               }});
  c.push_back({"from-start",
               {Plan({.addresses = 12000, .way = quiet}, back, tries), Plan({.addresses = 2000, .way = quiet}, first, tries)},
               [=](std::mt19937_64& r) {
                 return Plan({.addresses = static_cast<uint32_t>(LogUniform(r, 500, 20000)), .way = quiet}, SampleHonest(r),
                             tries);
               }});
  c.push_back({"round-trip",
               {Plan({}, {.has_game = true, .retry_ms = 500, .rtt_ms = 2000}, 300000),
                Plan({.addresses = 128, .way = quiet}, {.has_game = true, .retry_ms = 500, .rtt_ms = 1800}, 180000)},
               [=](std::mt19937_64& r) {
                 HonestPlan h = SampleHonest(r);
                 h.rtt_ms = Uniform(r, 5, 20) * 100;
                 return Plan({.addresses = Coin(r) ? 0u : static_cast<uint32_t>(LogUniform(r, 1, 512)), .way = quiet}, h,
                             180000);
               }});
  return c;
}

// The worst a class met: the smallest share of tries that joined, and the latest first join.
struct Worst {
  int runs = 0;
  std::optional<std::pair<RunPlan, RunResult>> share, first;
  int64_t share_alone = -1, first_alone = -1;
};

// A first join that never came is the worst; then the latest against the joiner's time alone.
double Lateness(const RunResult& r, int64_t alone) {
  if (r.first_join_ms < 0) return 1e18;
  return static_cast<double>(r.first_join_ms) - 3.0 * static_cast<double>(std::max<int64_t>(alone, 0));
}

void Note(Worst& w, const RunPlan& p, const RunResult& r, int64_t alone) {
  ++w.runs;
  if (r.tries > 0 && (!w.share || r.Share() < w.share->second.Share() ||
                      (r.Share() == w.share->second.Share() && r.tries > w.share->second.tries))) {
    w.share = {p, r};
    w.share_alone = alone;
  }
  if (!w.first || Lateness(r, alone) > Lateness(w.first->second, w.first_alone)) {
    w.first = {p, r};
    w.first_alone = alone;
  }
}

void RunSearch(const stdfs::path& game, const Options& o, AloneTimes& alone) {
  std::vector<StrategyClass> classes = Classes();
  if (!o.classes.empty())
    std::erase_if(classes, [&](const StrategyClass& c) {
      return std::find(o.classes.begin(), o.classes.end(), c.name) == o.classes.end();
    });
  if (classes.empty()) return;
  std::mt19937_64 random(o.seed);
  std::vector<Worst> worst(classes.size());
  const auto start = std::chrono::steady_clock::now();
  const auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  const double budget = o.quick ? std::min(o.budget_seconds, 120.0) : o.budget_seconds;
  std::cout << "\nSearch (seed " << o.seed << ", budget " << budget << " s):\n" << std::flush;
  // The corners of every class first, then samples in turn, each class's runs from its own stream.
  size_t round = 0;
  for (bool any = true; any && spent() < budget; ++round) {
    any = false;
    for (size_t c = 0; c < classes.size() && spent() < budget; ++c) {
      std::optional<RunPlan> plan;
      if (round < classes[c].grid.size()) plan = classes[c].grid[round];
      else plan = classes[c].sample(random);
      any = true;
      const int64_t alone_ms = alone.Of(plan->honest);
      const RunResult r = RunOnce(game, *plan, o.tick_ms);
      Note(worst[c], *plan, r, alone_ms);
      if (o.verbose)
        std::cout << "  " << classes[c].name << ": " << Describe(*plan) << " -> " << ResultText(r) << " (alone "
                  << Seconds(alone_ms) << ", " << r.wall_seconds << " s wall)\n"
                  << std::flush;
    }
  }
  std::cout << "\nThe worst honest join of each class (" << spent() << " s):\n";
  for (size_t c = 0; c < classes.size(); ++c) {
    const Worst& w = worst[c];
    std::cout << "  " << classes[c].name << " (" << w.runs << " runs)\n";
    if (w.share)
      std::cout << "    fewest joins: " << ResultText(w.share->second) << "; alone " << Seconds(w.share_alone) << "\n      "
                << Describe(w.share->first) << "\n      told:" << ToldText(w.share->second) << '\n';
    if (w.first)
      std::cout << "    latest first: " << ResultText(w.first->second) << "; alone " << Seconds(w.first_alone) << "\n      "
                << Describe(w.first->first) << '\n';
  }
}

void Usage(std::ostream& out) {
  out << "usage: bench_session_line_search [options]\n"
         "  --budget-seconds S  wall seconds for the sampled search (default 600)\n"
         "  --quick             shorter goal runs and at most 120 s of search\n"
         "  --goals-only        only the goals; --search-only: only the search\n"
         "  --class NAME        search only this class (again for more)\n"
         "  --goal NAME         check only this goal (again for more)\n"
         "  --seed N            the search's seed (default 134)\n"
         "  --tick-ms N         the master polls every N ms of its clock (default 5)\n"
         "  --verbose           every run, and every goal's tries\n"
         "Tries: J joined, 1/2/3 told -1/-2/-3, T turned over, I/S/H gave way (idle/slow/held),\n"
         "W other words, C closed without words, N no link, x cut by the run's end.\n"
         "Classes:";
  for (const StrategyClass& c : Classes()) out << ' ' << c.name;
  out << '\n';
}

std::optional<Options> Parse(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // scripts/bench hands every benchmark program the Google Benchmark flags it was given.
    if (a.starts_with("--benchmark_")) continue;
    const bool valued = a == "--budget-seconds" || a == "--class" || a == "--goal" || a == "--seed" || a == "--tick-ms";
    if (valued && i + 1 == argc) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string v = valued ? argv[++i] : "";
    char* end = nullptr;
    const double n = valued ? std::strtod(v.c_str(), &end) : 0;
    const bool number = valued && !v.empty() && *end == '\0' && n >= 0;
    if (a == "--quick") o.quick = true;
    else if (a == "--goals-only") o.search = false;
    else if (a == "--search-only") o.goals = false;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--class") o.classes.push_back(v);
    else if (a == "--goal") o.goal_names.push_back(v);
    else if (a == "--help") return std::nullopt;
    else if (valued && !number) error = a + " takes a number of 0 or more, not '" + v + "'";
    else if (a == "--budget-seconds") o.budget_seconds = n;
    else if (a == "--seed") o.seed = static_cast<uint64_t>(n);
    else if (a == "--tick-ms") o.tick_ms = std::max<int64_t>(1, static_cast<int64_t>(n));
    else error = "no option '" + a + "'";
    if (!error.empty()) return std::nullopt;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> parsed = Parse(argc, argv, error);
  if (!parsed) {
    if (!error.empty()) std::cerr << "bench_session_line_search: " << error << '\n';
    Usage(error.empty() ? std::cout : std::cerr);
    return error.empty() ? 0 : 2;
  }
  const Options& o = *parsed;
  const stdfs::path work = stdfs::temp_directory_path() / ("velna-line-search-" + std::to_string(::getpid()));
  const stdfs::path game = work / "demo";
  if (const auto made = velna::demo::MakeDemoGame(game); !made) {
    for (const auto& e : made.Errors) std::cerr << "bench_session_line_search: " << e << '\n';
    return 1;
  }
  int failed = 0;
  {
    AloneTimes alone(game, o.tick_ms);
    if (o.goals) failed = RunGoals(game, o, alone);
    if (o.search) RunSearch(game, o, alone);
  }
  std::error_code ec;
  stdfs::remove_all(work, ec);
  if (o.goals) std::cout << '\n' << failed << " goal(s) not held\n";
  return 0;
}
