// A search of attacks on the master's waiting line: the master's real line and placing code, its
// links held in memory on its fake clock (bench/memory_links.h), against attackers of many
// strategies (pools of 1 to 20,000 addresses or a new address at every link, 1 to 7 links an
// address, opening 1 to 5,000 links a second, coming back at once or up to a minute later,
// answering the greeting up to 5 s late; links that sit quiet, cancel and stall, decline slowly
// or hold the files they took, take more than the joiner at every step and stall or decline at
// their end, or download at paces at and just above the master's bounds; a link on the joiner's
// own address) and honest joiners (new to the master or returning, with the game or without,
// trying every 0.5 to 10 s, behind a round trip of up to 2 s). It checks the line's goals on fixed runs, then samples each class of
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

#include "bench/line_search_classes.h"
#include "bench/line_search_goals.h"
#include "bench/line_search_run.h"
#include "tools/demo/demo_game.h"

namespace {

using namespace velna::bench::search;
namespace stdfs = std::filesystem;

struct Options {
  double budget_seconds = 600;  // for the sampled search, beyond the goals
  int rounds = 0;               // runs of each class, whatever the time they take (0: the budget decides)
  bool quick = false;           // shorter goal runs, a smaller search
  bool goals = true;
  bool search = true;
  uint64_t seed = 134;
  MasterPace pace;
  std::vector<std::string> classes;  // only these (empty: all)
  std::vector<std::string> goal_names;  // only these goals (empty: all)
  bool verbose = false;
  bool asked = false;  // an option other than Google Benchmark's was given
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
    case Kind::HoldEnd: return "hold-end";
    case Kind::HoldDecline: return "hold-decline";
    case Kind::WholeStall: return "whole-stall";
    case Kind::WholeDecline: return "whole-decline";
    case Kind::Downloader: return "downloader";
    case Kind::SlowJoin: return "slow-join";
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
    if (a.way.answer_ms > 0) o << (a.way.kind == Kind::SlowJoin ? " first+" : " ans+") << a.way.answer_ms << "ms";
    if (a.way.kind == Kind::SlowJoin) o << " end+" << a.way.end_ms << "ms x3";
    if (a.way.rate > 0) o << " at " << a.way.rate << "B/s";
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

// The same plan against the real master: the trial's "custom" scenario. The trial's links come
// back at once or at the crowd's pace, its joiner tries every 0.5 s, and a link's answers are
// all as late as its greeting's: where the plan differs, the trial's run is near it, not it.
std::string TrialCommand(const RunPlan& p) {
  std::ostringstream o;
  const Attack& a = p.attack;
  o << "bench_session_line_trial custom";
  if (a.addresses > 0) {
    const bool slow_join = a.way.kind == Kind::SlowJoin;
    o << " --crowd-way "
      << (a.way.kind == Kind::SlowDecline || slow_join ? "returning"
          : a.way.kind == Kind::FileHolding            ? "whole"
                                                       : KindName(a.way.kind))
      << " --crowd-addresses " << a.addresses;
    if (a.per > 1 && !a.fresh) o << " --crowd-per " << a.per;
    if (a.fresh) o << " --crowd-fresh";
    if (slow_join) {
      if (a.way.greeting_ms > 0) o << " --crowd-late " << static_cast<double>(a.way.greeting_ms) / 1000;
      o << " --crowd-first-late " << static_cast<double>(a.way.answer_ms) / 1000 << " --crowd-end-late "
        << static_cast<double>(a.way.end_ms) / 1000;
    } else if (a.way.greeting_ms > 0 || a.way.answer_ms > 0) {
      o << " --crowd-late " << static_cast<double>(std::max(a.way.greeting_ms, a.way.answer_ms)) / 1000;
    }
    if (a.comeback_ms > 0) o << " --crowd-back " << static_cast<double>(a.comeback_ms) / 1000;
    if (a.way.rate > 0) o << " --crowd-rate " << a.way.rate;
    if (a.rate > 0) o << " --crowd-pace " << a.rate;
    // Past the master's stall bound: it ended the link before the holder reads on.
    if (a.way.kind == Kind::FileHolding) o << " --crowd-hold " << (velna::runtime::kJoinStallMs + 1000) / 1000;
  }
  if (a.own > 0) o << " --own-quiet";
  const HonestPlan& h = p.honest;
  o << " --joiner-way " << (h.has_game ? "returning" : "whole") << " --alone " << h.earlier_joins;
  if (h.earlier_joins == 0) o << " --joins 1";
  if (h.rtt_ms > 0) o << " --joiner-rtt " << static_cast<double>(h.rtt_ms) / 1000;
  if (h.rate > 0) o << " --joiner-rate " << h.rate;
  o << " --warmup " << p.warmup_ms / 1000 << " --seconds " << p.tries_ms / 1000;
  return o.str();
}

// The joiner's time alone, once for each kind of joiner.
class AloneTimes {
 public:
  AloneTimes(stdfs::path game, const MasterPace& pace) : game_(std::move(game)), pace_(pace) {}
  int64_t Of(const HonestPlan& h) {
    const auto key = std::make_tuple(h.earlier_joins, h.has_game, h.rtt_ms, h.rate);
    if (const auto it = times_.find(key); it != times_.end()) return it->second;
    // Its join after as many as it joined before the attack.
    MemoryMaster master(game_, pace_);
    for (int k = 0; k < h.earlier_joins; ++k) JoinAlone(master, kHonestAddress, h);
    return times_[key] = JoinAlone(master, kHonestAddress, h);
  }

 private:
  stdfs::path game_;
  MasterPace pace_;
  std::map<std::tuple<int, bool, int64_t, uint64_t>, int64_t> times_;
};

std::string ResultText(const RunResult& r) {
  std::ostringstream o;
  o << r.joined << " of " << r.tries << " joined, first " << Seconds(r.first_join_ms) << ", median "
    << Seconds(r.median_join_ms) << ", slowest " << Seconds(r.max_join_ms) << ", paused "
    << Seconds(r.worst_minute_pause_ms) << "/min";
  return o.str();
}

std::string ToldText(const RunResult& r) {
  std::ostringstream o;
  for (const auto& [words, n] : r.told) o << ' ' << words << " x" << n;
  return o.str();
}

int RunGoals(const stdfs::path& game, const Options& o, AloneTimes& alone) {
  int failed = 0;
  std::cout << "Goals (the master's own line on links in memory; a poll every " << o.pace.tick_ms << " ms"
            << (o.pace.poll_cost > 0 ? " or " + std::to_string(o.pace.poll_cost) + " x its own time" : std::string()) << "):\n";
  uint64_t largest = 0;
  for (const auto& e : stdfs::recursive_directory_iterator(game))
    if (e.is_regular_file()) largest = std::max<uint64_t>(largest, e.file_size());
  for (const Goal& g : Goals(o.quick, largest)) {
    if (!o.goal_names.empty() && std::find(o.goal_names.begin(), o.goal_names.end(), g.name) == o.goal_names.end())
      continue;
    const int64_t alone_ms = alone.Of(g.plan.honest);
    const RunResult r = RunOnce(game, g.plan, o.pace);
    const bool ok = g.holds(r, alone_ms) && PausesWithinShare(r);
    failed += !ok;
    char line[512];
    std::snprintf(line, sizeof line, "  %-4s %-22s %-62s alone %-8s [%s]", ok ? "PASS" : "FAIL", g.name.c_str(),
                  ResultText(r).c_str(), Seconds(alone_ms).c_str(), (g.bound + ", pauses <= 12 s a minute").c_str());
    std::cout << line << "  (" << r.wall_seconds << " s wall)\n";
    if (o.verbose || !ok) std::cout << "       " << g.what << ";" << ToldText(r) << "\n       tries: " << r.letters << '\n';
    std::cout << std::flush;
  }
  return failed;
}

// ---- The search ----

// The worst a class met: the smallest share of tries that joined, and the latest first join.
struct Worst {
  int runs = 0;
  std::optional<std::pair<RunPlan, RunResult>> share, first;
  int64_t share_alone = -1, first_alone = -1;
};

// A first join that never came is the worst; then the latest beyond three times the time alone.
double Lateness(const RunResult& r, int64_t alone) {
  if (r.first_join_ms < 0) return 1e18;
  return static_cast<double>(r.first_join_ms) - 3.0 * static_cast<double>(std::max<int64_t>(alone, 0));
}

void Note(Worst& w, const RunPlan& p, const RunResult& r, int64_t alone) {
  ++w.runs;
  // A run whose one try waited to its end joined none of its tries: 0 of 0 stands as a share of 0.
  if (!w.share || r.Share() < w.share->second.Share() ||
      (r.Share() == w.share->second.Share() && r.tries > w.share->second.tries)) {
    w.share = {p, r};
    w.share_alone = alone;
  }
  if (!w.first || Lateness(r, alone) > Lateness(w.first->second, w.first_alone)) {
    w.first = {p, r};
    w.first_alone = alone;
  }
}

// The worse of a class's two worst: the one whose first join never came, else the fewest joins.
const RunPlan& Worse(const Worst& w) {
  if (!w.share || Lateness(w.first->second, w.first_alone) >= 1e18) return w.first->first;
  return w.share->first;
}

void PrintRow(const std::string& name, const char* worst, const RunPlan& p, const RunResult& r, int64_t alone) {
  char joined[64];
  std::snprintf(joined, sizeof joined, "%d of %d (%.0f%%)", r.joined, r.tries, 100 * r.Share());
  char line[256];
  std::snprintf(line, sizeof line, "%-20s %-6s %-18s %-9s %-9s %-9s ", name.c_str(), worst, joined,
                Seconds(r.first_join_ms).c_str(), Seconds(r.median_join_ms).c_str(), Seconds(alone).c_str());
  std::cout << line << Describe(p) << '\n';
  if (!r.told.empty()) std::cout << std::string(22, ' ') << "told:" << ToldText(r) << '\n';
  std::cout << std::string(22, ' ') << "on the real master: " << TrialCommand(p) << '\n';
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
  std::cout << "\nSearch (seed " << o.seed << ", "
            << (o.rounds > 0 ? std::to_string(o.rounds) + " runs a class" : "budget " + std::to_string(static_cast<int>(budget)) + " s")
            << "):\n"
            << std::flush;
  // The corners of every class first, then samples in turn.
  const auto more = [&](size_t round) { return o.rounds > 0 ? round < static_cast<size_t>(o.rounds) : spent() < budget; };
  for (size_t round = 0; more(round); ++round) {
    for (size_t c = 0; c < classes.size() && more(round); ++c) {
      // Past its corners, every other run of a class tries a plan near the worst it met so far.
      const Worst& w = worst[c];
      RunPlan plan = round < classes[c].grid.size() ? classes[c].grid[round]
                     : round % 2 == 1 && w.first        ? Nudge(Worse(w), random)
                                                        : classes[c].sample(random);
      const int64_t alone_ms = alone.Of(plan.honest);
      // Long enough for a joiner whose join alone is long to join beside the attack.
      plan.tries_ms = std::max(plan.tries_ms, 3 * alone_ms + 10000);
      const RunResult r = RunOnce(game, plan, o.pace);
      Note(worst[c], plan, r, alone_ms);
      if (o.verbose)
        std::cout << "  " << classes[c].name << ": " << Describe(plan) << " -> " << ResultText(r) << " (alone "
                  << Seconds(alone_ms) << ", " << r.wall_seconds << " s wall)\n"
                  << std::flush;
    }
  }
  std::cout << "\nThe worst honest join of each class (" << spent() << " s of search):\n";
  std::cout << "class (runs)         worst  joined             first     median    alone     strategy | joiner\n";
  for (size_t c = 0; c < classes.size(); ++c) {
    const Worst& w = worst[c];
    const std::string name = classes[c].name + " (" + std::to_string(w.runs) + ")";
    if (w.share) PrintRow(name, "share", w.share->first, w.share->second, w.share_alone);
    if (w.first && (!w.share || Describe(w.first->first) != Describe(w.share->first)))
      PrintRow(w.share ? "" : name, "first", w.first->first, w.first->second, w.first_alone);
  }
  std::cout << "(share: the run with the fewest tries joined; first: the latest first join beyond 3 x alone;\n"
               " first join from the first try, which comes once the attack ran its while)\n";
}

void Usage(std::ostream& out) {
  out << "usage: bench_session_line_search [options] (at least one; --quick for a short run)\n"
         "  --budget-seconds S  wall seconds for the sampled search (default 600)\n"
         "  --rounds N          N runs of each class instead, however long they take\n"
         "  --quick             shorter goal runs and at most 120 s of search\n"
         "  --goals-only        only the goals; --search-only: only the search\n"
         "  --class NAME        search only this class (again for more)\n"
         "  --goal NAME         check only this goal (again for more)\n"
         "  --seed N            the search's seed (default 134)\n"
         "  --tick-ms N         the master polls every N ms of its clock (default 5)\n"
         "  --poll-cost F       or, when longer, F times the real time its poll took (default 0:\n"
         "                      off; the result then depends on this machine and its load)\n"
         "  --verbose           every run, and every goal's tries\n"
         "Tries: J joined, 1/2/3 told -1/-2/-3, T turned over, I/S/H/G gave way (idle/slow/held/waited),\n"
         "E its end waited too long, W other words, C closed without words, N no link, x cut by the run's end.\n"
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
    o.asked = true;
    const bool valued = a == "--budget-seconds" || a == "--rounds" || a == "--class" || a == "--goal" || a == "--seed" || a == "--tick-ms" || a == "--poll-cost";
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
    else if (a == "--rounds") o.rounds = static_cast<int>(n);
    else if (a == "--seed") o.seed = static_cast<uint64_t>(n);
    else if (a == "--tick-ms") o.pace.tick_ms = std::max<int64_t>(1, static_cast<int64_t>(n));
    else if (a == "--poll-cost") o.pace.poll_cost = n;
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
  // Run without options (as scripts/bench does), it says what it runs and ends.
  if (!o.asked) {
    Usage(std::cout);
    return 0;
  }
  char work_template[] = "/tmp/velna-line-search-XXXXXX";
  if (!::mkdtemp(work_template)) {
    std::cerr << "bench_session_line_search: no temporary folder\n";
    return 1;
  }
  const stdfs::path work = work_template;
  const stdfs::path game = work / "demo";
  if (const auto made = velna::demo::MakeDemoGame(game); !made) {
    for (const auto& e : made.Errors) std::cerr << "bench_session_line_search: " << e << '\n';
    return 1;
  }
  int failed = 0;
  {
    AloneTimes alone(game, o.pace);
    if (o.goals) failed = RunGoals(game, o, alone);
    if (o.search) RunSearch(game, o, alone);
  }
  std::error_code ec;
  stdfs::remove_all(work, ec);
  if (o.goals) std::cout << '\n' << failed << " goal(s) not held\n";
  return 0;
}
