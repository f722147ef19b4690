// An honest joiner's chances against the real master (`velnarun /T /W` on the demo game, SDL's
// dummy drivers) beside links that answer the greeting and sit, each coming straight back when
// the master closes it, and the variants of them: one on the joiner's own address, ones whose
// addresses are never reused, ones that take the information file, cancel the rest and stall
// at their end; the joiner behind a round trip, at a capped rate, with neighbours behind its
// address, or with three busy loops per core beside the master. One summary line a scenario:
// its tries, joins, what each failed try was told, the first join from the attack's start, the
// join times, and the same joiner alone. Run without scenarios, it names them.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/session_line_links.h"
#include "platform/net/tcp_transport.h"

namespace {

using namespace velna::bench::line;
namespace stdfs = std::filesystem;

// Each link of a run, the probe's included, goes to this one port, and so does the master's own
// listening. Two trials at once therefore need two network namespaces.
constexpr uint16_t kPort = velna::net::kSessionPort;
// Addresses of the quiet crowd: 127.10.x.y; fresh ones 127.100.x.y on; the probe's its own.
constexpr uint8_t kCrowdFirst = 10;
constexpr uint32_t kProbe = (127u << 24) | (255u << 16) | (255u << 8) | 254u;

// An error whose output is to be read: the temporary folder holding it stays.
struct LoggedError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One run's plan: a crowd, a joiner and the times. The defaults describe a joiner alone that takes
// the whole game, so a table entry names only what differs. The entries use designated
// initializers, which must follow the order of declaration: moving a field here breaks the entries
// that set it beside one it has passed.
struct Scenario {
  std::string_view name, what;
  int addresses = 0;       // crowd addresses beside the joiner
  int per = 1;             // crowd links on each
  Way crowd = Way::Quiet;  // how they answer
  double late = 0;         // seconds their answers are held back, the greeting's too
  // Below 0 stands for not set, because 0 is a setting of its own: it already chooses the slow way
  // of joining, with the first answer at once.
  double first_late = -1;  // at or above 0: their first header's answer this late, their others
  double end_late = 0;     // at once but those of their end, each this late (CrowdLink)
  double back = 0;         // seconds a closed crowd link waits before it comes back
  // The scenarios just above the slowest pace set 8356, which is 8192 x 1.02 = 8355.84, rounded up
  // so that the rate does not fall below that factor.
  size_t crowd_rate = 0;   // bytes a second each of them reads at most (0: as they come)
  double hold = 0;         // once placed, each reads nothing for this long (CrowdLink::hold)
  double pace = 0;         // the links the crowd opens a second at most (0: each comes back at once)
  bool fresh = false;      // each of those links comes back from an address never used before
  bool own_quiet = false;  // one quiet link on the joiner's own address
  int cancel_stall = 0;    // links that take the information file, cancel the rest, stall at
                           // their end, each back from a new address
  int neighbours = 1;      // joiners behind one address: more than one, each joins once and stays
  Way way = Way::Whole;
  size_t rate = 0;         // the joiner's bytes a second (0: as they come)
  double rtt = 0;          // the joiner's round trip, seconds
  bool busy = false;       // three busy loops per core beside the master
  double warmup = 0;       // seconds the attack runs before the first try
  double seconds = 60;     // seconds of tries
  // These joins run before the crowd exists and start from no kept files, so their times are the
  // measure for the joins beside the attack. --alone replaces the number, 0 included.
  int alone = 3;           // joins of the joiner alone first, for comparison
  int joins = 0;           // the tries stop after as many joins (0: they go on)
  bool watch = false;      // a player joins before the crowd and stays, timing the game's pauses
};

// 200 << 10 is 204,800 bytes a second.
constexpr size_t k200KiB = 200 << 10;

// The table is built at the first call and lives until the program ends, unchanged. Pointers to
// its entries can therefore be kept, as Options::scenarios does. Names have to be unique, since
// the lookup stops at the first match.
const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> all = {
      {.name = "own-quiet", .what = "12 addresses x 7 quiet links, and one on the joiner's own address",
       .addresses = 12, .per = 7, .own_quiet = true},
      {.name = "own-quiet-127", .what = "127 one-link addresses, and one quiet link on the joiner's own address",
       .addresses = 127, .own_quiet = true},
      {.name = "fresh-128", .what = "128 quiet links, each back from an address never used before", .addresses = 128,
       .fresh = true},
      {.name = "beside-256", .what = "256 one-link addresses", .addresses = 256},
      {.name = "beside-1000", .what = "1,000 one-link addresses, 90 s", .addresses = 1000, .seconds = 90},
      {.name = "beside-3000", .what = "3,000 one-link addresses", .addresses = 3000,
       .seconds = 40},
      {.name = "start-2000", .what = "2,000 one-link addresses from the attack's start, 90 s", .addresses = 2000,
       .seconds = 90},
      {.name = "churn-3000", .what = "3,000 one-link addresses after a minute of churn", .addresses = 3000,
       .warmup = 60, .seconds = 50},
      {.name = "churn-20000", .what = "20,000 one-link addresses after a minute of churn, beyond the record's 16,384",
       .addresses = 20000, .warmup = 60, .seconds = 50},
      {.name = "settled-128", .what = "128 one-link addresses once the attack ran 30 s", .addresses = 128, .warmup = 30,
       .seconds = 45},
      {.name = "settled-2000", .what = "2,000 one-link addresses once the attack ran 30 s", .addresses = 2000,
       .warmup = 30, .seconds = 60},
      {.name = "busy-128", .what = "128 one-link addresses, three busy loops per core", .addresses = 128, .busy = true},
      {.name = "busy-256", .what = "256 one-link addresses, three busy loops per core", .addresses = 256, .busy = true},
      {.name = "one-address-128", .what = "one address's 128 quiet links", .addresses = 1, .per = 128, .seconds = 45},
      {.name = "spread-10", .what = "130 quiet links over 10 addresses", .addresses = 10, .per = 13, .seconds = 45},
      {.name = "spread-63", .what = "126 quiet links over 63 addresses", .addresses = 63, .per = 2, .seconds = 45},
      {.name = "neighbours-7", .what = "7 joiners behind one address beside 128 one-link addresses", .addresses = 128,
       .neighbours = 7},
      {.name = "households-32", .what = "7 joiners behind one address beside 32 one-link addresses", .addresses = 32,
       .neighbours = 7, .seconds = 45},
      {.name = "rtt-0.8", .what = "a returning joiner behind a 0.8 s round trip beside 128 one-link addresses",
       .addresses = 128, .way = Way::Returning, .rtt = 0.8, .seconds = 110, .alone = 0},
      {.name = "rtt-1.1", .what = "a returning joiner behind a 1.1 s round trip beside 128 one-link addresses",
       .addresses = 128, .way = Way::Returning, .rtt = 1.1, .seconds = 115, .alone = 0},
      {.name = "cancel-stall", .what = "a joiner at 200 KiB/s beside 8 links that cancel every file and stall",
       .cancel_stall = 8, .rate = k200KiB, .seconds = 110, .alone = 0},
      {.name = "cancel-stall-8", .what = "a joiner at 200 KiB/s that joined once alone beside 8 links that cancel "
                                         "every file and stall",
       .cancel_stall = 8, .rate = k200KiB, .seconds = 110, .alone = 1},
      {.name = "stall-returning",
       .what = "a returning player (it has the game) beside 8 links that cancel every file and stall", .cancel_stall = 8,
       .way = Way::Returning, .seconds = 110},
      {.name = "late-7", .what = "7 links of one address answering 4.5 s late, taking the information file and "
                                 "declining the rest, stalling at their end",
       .addresses = 1, .per = 7, .crowd = Way::CancelStall, .late = 4.5, .seconds = 60},
      {.name = "late-quiet-256", .what = "256 one-link addresses answering the greeting 4 s late", .addresses = 256,
       .late = 4, .seconds = 60},
      {.name = "paced-600", .what = "600 one-link addresses opening 20 links a second", .addresses = 600, .pace = 20,
       .warmup = 30, .seconds = 120},
      {.name = "fresh-20", .what = "addresses never reused, 20 new links a second, five minutes", .addresses = 600,
       .pace = 20, .fresh = true, .warmup = 30, .seconds = 300},
      {.name = "start-12000", .what = "a returning player from the start of 12,000 one-link addresses", .addresses = 12000,
       .way = Way::Returning, .seconds = 60, .alone = 1},
      {.name = "end-hold-3", .what = "a returning player (it has the game) beside 3 links of one address that take "
                                     "the information file and one more and stall at their end",
       .addresses = 1, .per = 3, .crowd = Way::HoldEnd, .way = Way::Returning, .seconds = 90},
      {.name = "take-all-3", .what = "a first-time joiner behind a 0.2 s round trip beside 3 links of one address "
                                     "that take every file and stall at their end",
       .addresses = 1, .per = 3, .crowd = Way::WholeStall, .rtt = 0.2, .seconds = 150, .alone = 0, .joins = 1},
      {.name = "paced-7", .what = "a returning player (it has the game) beside 7 downloads at 10 KiB/s, each from a "
                                  "new address, ending their joins and coming back",
       .addresses = 7, .crowd = Way::Whole, .crowd_rate = 10 << 10, .fresh = true, .way = Way::Returning,
       .seconds = 90},
      {.name = "paced-16-first", .what = "a first-time joiner beside 16 downloads at 1.02 x the slowest pace, each "
                                         "from a new address, ending their joins and coming back",
       .addresses = 16, .crowd = Way::Whole, .crowd_rate = 8356, .fresh = true, .seconds = 240, .alone = 0,
       .joins = 1},
      {.name = "fresh-128-first", .what = "a first-time joiner beside 128 quiet links, each back from a new address",
       .addresses = 128, .fresh = true, .seconds = 90, .alone = 0, .joins = 1},
      {.name = "start-2000-first", .what = "a first-time joiner from the start of 2,000 one-link addresses, asking "
                                           "with them: its turn comes once each was tried",
       .addresses = 2000, .seconds = 330, .alone = 0, .joins = 1},
      {.name = "slow-join-2-first", .what = "a first-time joiner beside 2 links of one address joining as returning "
                                            "players, the first header 2.3 s late, each end 8.7 s of its 9.7 s",
       .addresses = 1, .per = 2, .crowd = Way::Returning, .first_late = 2.3, .end_late = 2.91, .warmup = 20,
       .seconds = 150, .alone = 0, .joins = 1, .watch = true},
      {.name = "slow-join-2-quick", .what = "a first-time joiner beside 2 links of one address joining as returning "
                                            "players, the first header 0.4 s late, each end 1.9 s of its 2.1 s",
       .addresses = 1, .per = 2, .crowd = Way::Returning, .first_late = 0.4, .end_late = 0.63, .warmup = 20,
       .seconds = 150, .alone = 0, .joins = 1, .watch = true},
      {.name = "slow-decline-8x5-first", .what = "a first-time joiner beside 8 addresses x 5 links answering 0.3 s "
                                                 "late and joining",
       .addresses = 8, .per = 5, .crowd = Way::Returning, .late = 0.3, .warmup = 20, .seconds = 150, .alone = 0,
       .joins = 1, .watch = true},
      {.name = "take-all-end-29-first", .what = "a first-time joiner that has the game beside 29 links from fresh "
                                                "addresses taking every file and stalling at their end, back 23 s later",
       .addresses = 29, .crowd = Way::WholeStall, .back = 23, .fresh = true, .way = Way::Returning, .warmup = 30,
       .seconds = 200, .alone = 0, .joins = 1, .watch = true},
      {.name = "paced-31-first", .what = "a first-time joiner that has the game beside 31 downloads at 1.02 x the "
                                         "slowest pace, each from a new address, ending their joins and coming back",
       .addresses = 31, .crowd = Way::Whole, .crowd_rate = 8356, .fresh = true, .way = Way::Returning, .warmup = 30,
       .seconds = 200, .alone = 0, .joins = 1, .watch = true},
      {.name = "late-greeting-256-first", .what = "a first-time joiner beside 256 one-link addresses answering their "
                                                  "greeting 3.3 s late",
       .addresses = 256, .late = 3.3, .warmup = 30, .seconds = 620, .alone = 0, .joins = 1, .watch = true},
      {.name = "cancel-stall-104x7-first", .what = "a first-time joiner beside 104 addresses x 7 cancel-and-stall links",
       .addresses = 104, .per = 7, .crowd = Way::CancelStall, .warmup = 30, .seconds = 620, .alone = 0, .joins = 1,
       .watch = true},
      {.name = "own-address-508-first", .what = "a first-time joiner beside 508 one-link quiet addresses and a quiet "
                                                "link on its own address",
       .addresses = 508, .own_quiet = true, .warmup = 30, .seconds = 620, .alone = 0, .joins = 1, .watch = true},
      {.name = "custom", .what = "the crowd and joiner the --crowd-* and --joiner-* options set (a search's plan)",
       .seconds = 120},
      {.name = "alone", .what = "the joiner alone", .seconds = 15, .alone = 0},
      {.name = "alone-rtt-0.2", .what = "the first-time joiner alone behind a 0.2 s round trip", .rtt = 0.2,
       .seconds = 60, .alone = 0, .joins = 1},
      {.name = "alone-rtt-0.8", .what = "the returning joiner alone behind a 0.8 s round trip", .way = Way::Returning,
       .rtt = 0.8, .seconds = 115, .alone = 0, .joins = 1},
      {.name = "alone-rtt-1.1", .what = "the returning joiner alone behind a 1.1 s round trip", .way = Way::Returning,
       .rtt = 1.1, .seconds = 115, .alone = 0, .joins = 1},
      {.name = "alone-200k", .what = "the joiner alone at 200 KiB/s", .rate = k200KiB, .seconds = 60, .alone = 0,
       .joins = 1},
      {.name = "alone-rtt-2", .what = "the returning joiner alone behind a 2 s round trip", .way = Way::Returning,
       .rtt = 2, .seconds = 240, .alone = 0, .joins = 1},
  };
  return all;
}

// Returns null for an unknown name, which Parse turns into its error. The comparison is exact: no
// prefixes, no change of case.
const Scenario* FindScenario(std::string_view name) {
  for (const Scenario& s : Scenarios())
    if (s.name == name) return &s;
  return nullptr;
}

// The ways' names, as the search prints its links' kinds ("downloader": "whole" at a rate).
constexpr std::pair<std::string_view, Way> kWayNames[] = {
    {"quiet", Way::Quiet},           {"cancel-stall", Way::CancelStall}, {"whole", Way::Whole},
    {"downloader", Way::Whole},      {"returning", Way::Returning},      {"hold-end", Way::HoldEnd},
    {"hold-decline", Way::HoldDecline}, {"whole-stall", Way::WholeStall}, {"whole-decline", Way::WholeDecline}};

// "whole" and "downloader" give the same way; only the rate, a separate option, tells them apart.
// Both the crowd's and the joiner's way are looked up here, so a name added to the list becomes
// valid for both.
std::optional<Way> WayNamed(std::string_view name) {
  for (const auto& [n, w] : kWayNames)
    if (n == name) return w;
  return std::nullopt;
}

// What the command line chose. The values given for all scenarios are kept apart from the
// scenarios themselves, and RunScenario picks between the two for each run.
struct Options {
  stdfs::path velnarun, demo_maker, game;
  // A copy, so the options can change it while the table stays as it is. The dereference relies on
  // the table holding an entry named "custom": renaming that entry would make this read through a
  // null pointer.
  Scenario custom = *FindScenario("custom");  // the options' crowd and joiner
  uint32_t address = (127u << 24) | (9u << 8) | 1u;  // 127.0.9.1
  // Below 0 means that the option was not given and the scenario's own value holds. 0 could not
  // mark that, because --warmup 0 is a real choice that switches a scenario's warmup off.
  double seconds = -1, warmup = -1;
  int alone = -1;
  bool busy = false;
  bool watch = false;
  // While Parse runs, a null entry stands for the custom scenario; main puts the address of
  // `custom` in its place before anything reads the list.
  std::vector<const Scenario*> scenarios;
};

// A child process running `args` in `folder`, its output to `log`; it ends with this one.
pid_t Spawn(const std::vector<std::string>& args, const stdfs::path& folder, const stdfs::path& log) {
  // The parent gets the child's id, or -1 if there is none, and leaves at the next line. All below
  // it runs in the child alone and must end in execv or _exit, never in a return, or a second copy
  // of the trial would run on. The death signal is tied to the thread that forks, so Spawn belongs
  // on the main thread, which lasts as long as the program.
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The log is emptied at each start, so a scenario named twice in one command keeps only the
  // later run's output.
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // If the log can't be opened, the child still runs and writes to the trial's own output.
  if (out >= 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
  }
  // _exit and not exit: the child holds a copy of the parent's unwritten output buffers, and exit
  // would print them a second time. 127 is the shell's code for a command that could not be run.
  // As the folder changes before execv, a relative program path would be looked up in the new
  // folder; Parse makes the paths absolute for that reason.
  if (::chdir(folder.c_str()) != 0) ::_exit(127);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // execv wants an array of char pointers closed by a null pointer. It does not write to the
  // strings, which is why the const_cast is allowed, and `args` outlives the call because a
  // successful execv replaces the whole process.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Ends the child: asked first, then killed.
void EndChild(pid_t pid) {
  ::kill(pid, SIGTERM);
  // 200 turns of 50 ms give the child 10 s to end by itself. After that it is killed, and the last
  // wait may block because SIGKILL can't be caught or ignored.
  for (int i = 0; i < 200; ++i) {
    // waitpid gives back the pid once the child has ended and been collected. From then on the
    // system may hand the number to another process, so it must not be signalled again.
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// Whether something answers a link from `from` within `seconds`: with `greeting`, only a
// master's greeting counts.
bool Answers(uint32_t from, bool greeting, double seconds) {
  // The probe goes through two states on one socket: it waits to become writable, which shows that
  // the connection attempt is settled, and then reads until the greeting is there. Without
  // `greeting` it stops after the first state. Running out of time counts as no answer.
  const int fd = OpenLink(from, kPort);
  if (fd < 0) return false;
  const double end = Now() + seconds;
  bool connected = false, greeted = false;
  std::string got;
  while (!greeted && Now() < end) {
    pollfd pf{fd, static_cast<short>(connected ? POLLIN : POLLOUT), 0};
    // Waiting in slices of 100 ms lets the loop look at its deadline even when nothing arrives.
    if (::poll(&pf, 1, 100) <= 0) continue;
    if (!connected) {
      // A socket also turns writable when its connection attempt failed, so the error has to be
      // read before the link counts as connected.
      if (LinkError(fd) != 0) break;
      connected = true;
      // For the check that the port is free, any listener counts, whether or not it speaks the
      // master's protocol.
      if (!greeting) break;
      continue;
    }
    char c[256];
    const ssize_t n = ::recv(fd, c, sizeof c, 0);
    // 0 means that the other side closed, below 0 that the read failed. Either way no greeting can
    // follow.
    if (n <= 0) break;
    // TCP may cut the greeting at any byte, so the pieces are gathered and the whole of them is
    // searched each time; looking at the last piece alone would miss a greeting that came in two.
    got.append(c, static_cast<size_t>(n));
    greeted = got.find("%CON_WITH_HOST") != std::string::npos;
  }
  ::close(fd);
  return greeting ? greeted : connected;
}

// `velnarun /T /W` in the game folder, greeting links.
class Master {
 public:
  // Returns only once the master has greeted a probe, so a scenario never starts against one that
  // is still loading. Each turn looks first whether the child has ended, then probes for up to 1
  // s, then rests 200 ms, for about 60 s in all.
  Master(const stdfs::path& game, const stdfs::path& log) : log_(log) {
    pid_ = Spawn({(game / "velnarun").string(), "/T", "/W"}, game, log);
    for (const double end = Now() + 60; Now() < end;) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        // The child is already collected here, so its id is dropped and the code after the loop
        // does not signal it.
        pid_ = -1;
        break;
      }
      if (Answers(kProbe, true, 1)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // A constructor that throws gets no destructor call, so the child has to be ended here or it
    // would go on holding the port.
    if (pid_ > 0) EndChild(pid_);
    // The type matters: main keeps the temporary folder for a LoggedError, and with it the log
    // this message names.
    throw LoggedError("the master did not start or greet; its output: " + log.string());
  }
  ~Master() {
    if (pid_ > 0) EndChild(pid_);
  }
  // Whether it still runs.
  bool Runs() { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  stdfs::path log_;
  pid_t pid_ = -1;
};

// Three processes per core that only spin, while it lives.
class BusyLoops {
 public:
  BusyLoops() {
    // hardware_concurrency may return 0 when the number is not known; then one core is assumed and
    // three loops run. With 4 cores there are 12.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < 3 * cores; ++i) {
      const pid_t pid = ::fork();
      // The child must never leave this block, or it would carry on as a second trial. It ends
      // only by a signal: from the destructor, or from the kernel when the parent dies.
      if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A loop without visible effects may be assumed to end and be optimized away. Writing a
        // volatile variable is such an effect, so the loop keeps its core busy.
        volatile uint64_t spins = 0;
        for (;;) spins = spins + 1;
      }
      // A fork that failed is passed over: the run goes on with fewer loops, and the destructor
      // handles only those that exist.
      if (pid > 0) pids_.push_back(pid);
    }
  }
  // All are killed before any is waited for, so none goes on spinning during the waits. The waits
  // collect them, so that no ended children pile up over many scenarios.
  ~BusyLoops() {
    for (const pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (const pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }

 private:
  std::vector<pid_t> pids_;
};

// The first number of /proc/loadavg, the system's average over about the last minute. It lags: a
// short scenario's figure still holds part of what ran before it. If the file can't be read the
// result is 0.
double LoadAverage() {
  double one = 0;
  std::ifstream("/proc/loadavg") >> one;
  return one;
}

// The crowd a scenario sets beside the joiner.
std::vector<CrowdLink> CrowdOf(const Scenario& s, uint32_t own) {
  // Address 0 asks for a new address at every link; any other is kept for each return. The number
  // of links is addresses x per plus the extras: "own-quiet" gives 12 x 7 + 1 = 85. The values are
  // given by position, so they must stay in the order of CrowdLink's fields.
  std::vector<CrowdLink> plan;
  for (int a = 0; a < s.addresses; ++a)
    for (int k = 0; k < s.per; ++k)
      plan.push_back({s.crowd, s.fresh ? 0 : NthAddress(kCrowdFirst, static_cast<uint32_t>(a)), s.late, s.crowd_rate,
                      s.first_late, s.end_late, s.hold});
  // `own` is the joiner's address after --address was applied, so the link follows the joiner
  // wherever it is placed.
  if (s.own_quiet) plan.push_back({Way::Quiet, own});
  for (int k = 0; k < s.cancel_stall; ++k) plan.push_back({Way::CancelStall, 0});
  return plan;
}

// Two decimals below ten seconds and one from there on: 2.34 s, but 12.3 s.
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, s < 10 ? "%.2f s" : "%.1f s", s);
  return text;
}

// "median, max" of the joined tries' times, or "-".
std::string JoinTimes(const std::vector<Try>& tries) {
  // Only tries that joined are timed; the time a refused try took says nothing about a join. For
  // an even count the median is the upper of the middle two: with 1, 2, 3 and 4 s, index 4 / 2 = 2
  // gives 3 s. The test for an empty list also guards the index and back().
  std::vector<double> took;
  for (const Try& t : tries)
    if (t.outcome == "joined") took.push_back(t.took);
  if (took.empty()) return "-";
  std::sort(took.begin(), took.end());
  return Seconds(took[took.size() / 2]) + " median, " + Seconds(took.back()) + " max";
}

// The joiners' tries, each neighbour's its own list.
std::vector<std::vector<Try>> RunJoiners(const Scenario& s, const HonestPlan& plan, double origin, double end) {
  // The list gets its full size before the first thread starts, and each thread writes only its
  // own slot, so no lock is needed. It must not grow while they run, since that would move the
  // slots.
  std::vector<std::vector<Try>> tries(static_cast<size_t>(s.neighbours));
  std::vector<std::thread> threads;
  // `n` is captured by value because the loop goes on changing it. The rest is captured by
  // reference and stays valid, since the function returns only after every thread has been joined.
  for (size_t n = 0; n < tries.size(); ++n) threads.emplace_back([&, n] { tries[n] = TryToJoin(plan, origin, end); });
  for (auto& t : threads) t.join();
  return tries;
}

// The order of the steps carries the measurement: a new master, the load, the joins alone, the
// watching player, the crowd, the warmup, the tries. The results are then gathered while all of
// them still exist.
void RunScenario(const Scenario& s, const Options& o, const stdfs::path& work) {
  // Each scenario gets a master of its own, so nothing the last one noted about addresses carries
  // over. Declared first, it is destroyed last, after the crowd, the watcher and the busy loops.
  Master master(o.game, work / (std::string(s.name) + ".log"));
  std::unique_ptr<BusyLoops> busy;
  // The loops start once the master has greeted, so they don't slow its start, but before the
  // joins alone. Those joins then bear the same load, and the comparison shows the crowd's effect
  // by itself.
  if (s.busy || o.busy) busy = std::make_unique<BusyLoops>();
  HonestPlan plan{.port = kPort, .address = o.address, .way = s.way, .rate = s.rate, .rtt = s.rtt};
  const int alone_joins = o.alone >= 0 ? o.alone : s.alone;
  std::vector<Try> alone;
  if (alone_joins > 0) {
    HonestPlan first = plan;
    first.most_joins = alone_joins;
    first.keeps_files = false;  // each of them a whole join, to compare with
    // The joins alone get 100 s in all, so a slow joiner may finish fewer than were asked for; the
    // summary prints how many tries there were.
    alone = TryToJoin(first, Now(), Now() + 100);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  const double warmup = o.warmup >= 0 ? o.warmup : s.warmup;
  const double seconds = o.seconds >= 0 ? o.seconds : s.seconds;
  // A player in the game from before the crowd comes, on an address of its own.
  std::unique_ptr<PauseWatch> watch;
  if (s.watch || o.watch) {
    watch = std::make_unique<PauseWatch>(kPort, o.address + 1);
    // Waits up to 30 s for the watcher to be in the game. If it does not get in, the scenario runs
    // all the same and the summary says so.
    for (const double end = Now() + 30; !watch->Joined() && Now() < end;)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The zero of all times printed as from the attack's start. With a warmup of 30 s, a joiner that
  // gets in 2 s after its first try is shown at about 32 s, not 2 s.
  const double origin = Now();
  Crowd crowd(kPort, CrowdOf(s, o.address), s.pace, 100, s.back);
  // The first try comes once the master met the whole crowd, not in a race with it.
  while (!crowd.AllHeard() && Now() < origin + 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The warmup counts from the crowd's start, so the wait for the crowd to be heard is part of it:
  // heard after 4 s with a warmup of 30 s, this sleeps the other 26 s. If the wait already took
  // longer, nothing is added.
  if (origin + warmup > Now()) std::this_thread::sleep_for(std::chrono::duration<double>(origin + warmup - Now()));
  // Neighbours keep their places in the game, so each one that joins leaves less room for the
  // next. A single joiner leaves and tries again, which gives many samples in one run.
  plan.stay = s.neighbours > 1;
  plan.most_joins = s.joins;
  // The time for the tries begins here, after the warmup, so a long warmup does not shorten it.
  const std::vector<std::vector<Try>> tries = RunJoiners(s, plan, origin, Now() + seconds);
  // Read before the crowd is stopped, while the machine is still under the scenario's load.
  const double load = LoadAverage();
  const CrowdCounts crowd_counts = crowd.Stop();
  // The pair for a run without a watcher is only a filler: the summary leaves that part out then.
  const std::pair<double, size_t> paused = watch ? watch->Stop() : std::pair<double, size_t>{-1, 0};
  // Has to be asked before the function ends, because the master's destructor stops the process
  // itself.
  const bool master_ran = master.Runs();

  std::map<std::string, int> told;
  int count = 0, joined = 0;
  double first_join = -1;
  std::vector<Try> all;
  for (const auto& one : tries)
    for (const Try& t : one) {
      all.push_back(t);
      // A try cut off by the end of the run neither joined nor was refused, so it stays out of the
      // counts. It is still kept in `all`, where JoinTimes passes over it. A run of joined,
      // refused and cut thus reads as 2 tries, 1 joined.
      if (t.outcome == "cut") continue;
      ++count;
      if (t.outcome != "joined") {
        ++told[t.outcome];
        continue;
      }
      ++joined;
      // With several neighbours the lists follow one another and are not in order of time, so the
      // earliest join is searched for rather than taken from the first one met.
      if (first_join < 0 || t.start + t.took < first_join) first_join = t.start + t.took;
    }
  std::ostringstream line;
  line << s.name << ": " << count << " tries in " << seconds << " s, " << joined << " joined";
  if (!told.empty()) {
    line << "; told";
    for (const auto& [words, n] : told) line << ' ' << words << " x" << n;
  }
  line << "; first join " << (first_join < 0 ? "-" : Seconds(first_join)) << " from the attack's start";
  line << "; join " << JoinTimes(all);
  if (alone_joins > 0) line << "; alone " << JoinTimes(alone) << " (" << alone.size() << " tries)";
  // Both tests keep out runs without a crowd, and the first also prevents a division by zero. The
  // rate is cut to a whole number: 305 closed links in 60 s print as 5 closed/s.
  if (crowd_counts.seconds > 0 && crowd_counts.links > 0)
    line << "; crowd " << crowd_counts.links << " links, "
         << static_cast<long>(static_cast<double>(crowd_counts.closed) / crowd_counts.seconds) << " closed/s";
  if (watch)
    line << "; a player saw " << paused.second << " pauses, at most "
         << (paused.first < 0 ? std::string("- (it did not join)") : Seconds(paused.first)) << " in any minute";
  // A master that ended early makes every later try fail, so the line says so where the numbers
  // stand.
  line << "; load " << load;
  if (!master_ran) line << "; THE MASTER ENDED";
  std::cout << line.str() << '\n';
  std::ostringstream detail;
  detail << "  tries:";
  // One letter a try in the order they were made, a space between neighbours; the usage text
  // explains the letters. Cut tries are shown here, so there can be more letters than counted
  // tries.
  for (const auto& one : tries) {
    detail << ' ';
    for (const Try& t : one) detail << Letter(t.outcome);
  }
  if (s.neighbours > 1) {
    detail << "\n  joined at:";
    for (const auto& one : tries) {
      // The first join in this neighbour's own list, counted from the attack's start like the
      // summary's, or "-" if it never joined.
      const auto it = std::find_if(one.begin(), one.end(), [](const Try& t) { return t.outcome == "joined"; });
      detail << ' ' << (it == one.end() ? std::string("-") : Seconds(it->start + it->took));
    }
  }
  detail << "\n  crowd told:";
  for (const auto& [words, n] : crowd_counts.told) detail << ' ' << words << " x" << n;
  // The flush puts each scenario's result out at once, so it is not lost in a buffer if a later
  // one, minutes long, is stopped.
  std::cout << detail.str() << '\n' << std::flush;
}

// Starts from the program's own folder rather than the caller's, so the defaults hold wherever it
// is run from: /b/bench/x with ../runtime/velnarun gives /b/runtime/velnarun. The path is worked
// out as text and not checked. If the link can't be read it is empty, and main then reports that
// there is no runtime.
stdfs::path Beside(const char* relative) {
  std::error_code ec;
  const stdfs::path self = stdfs::read_symlink("/proc/self/exe", ec);
  return ec ? stdfs::path() : (self.parent_path() / relative).lexically_normal();
}

void Usage(std::ostream& out) {
  out << "usage: bench_session_line_trial [options] scenario...\n"
         "  --velnarun PATH     the runtime (default: ../runtime/velnarun beside this program)\n"
         "  --demo-maker PATH   make_demo_game (default: ../tools/make_demo_game)\n"
         "  --game DIR          a demo game made before; a link to the runtime is put in it\n"
         "  --address A         the joiner's address (default 127.0.9.1)\n"
         "  --seconds S         tries for S seconds (default: the scenario's)\n"
         "  --warmup S          the attack runs S seconds before the first try\n"
         "  --alone N           N joins alone first, for comparison (0: none)\n"
         "  --busy              three busy loops per core beside the master\n"
         "  --watch-pauses      a player (the joiner's address + 1) joins first and stays, timing\n"
         "                      the pauses the joins' ends make\n"
         "The scenario \"custom\" takes its crowd and joiner from these (a plan of the search):\n"
         "  --crowd-way W       how the crowd's links answer (default quiet): quiet, cancel-stall,\n"
         "                      whole, downloader, hold-end, hold-decline, whole-stall, whole-decline\n"
         "  --crowd-addresses N, --crowd-per N   addresses, and links on each (default 0, 1)\n"
         "  --crowd-fresh       each link comes back from a new address\n"
         "  --crowd-late S      their answers, the greeting's too, S seconds late\n"
         "  --crowd-first-late S, --crowd-end-late S   they join slowly: their first header's answer\n"
         "                      S seconds late, each answer of their end S seconds late, others at once\n"
         "  --crowd-back S      a closed link comes back S seconds later\n"
         "  --crowd-rate B      each reads B bytes a second at most\n"
         "  --crowd-hold S      once it has a header each reads nothing for S seconds, then reads on\n"
         "  --crowd-pace N      the crowd opens N links a second at most\n"
         "  --own-quiet         and a quiet link on the joiner's own address\n"
         "  --joiner-way W      whole (default) or returning (it has the game)\n"
         "  --joiner-rtt S, --joiner-rate B   the joiner's round trip and bytes a second\n"
         "  --joins N           its tries stop after N joins\n"
         "The master listens on port 9286: to run beside another, run this in a network namespace\n"
         "(unshare -rn sh -c 'ip link set lo up && exec bench_session_line_trial ...').\n"
         "Tries: J joined, 1/2/3 told -1/-2/-3, T turned over, I/S/H/G gave way (idle/slow/held/waited),\n"
         "E its end waited too long, W other words, C closed without words, N no link, x cut by the run's end.\n"
         "Scenarios:\n";
  // Names are padded to 16 columns: "own-quiet" has 9 letters and gets 7 spaces. Longer ones get a
  // single space; without that case the unsigned subtraction would wrap round to a huge count.
  for (const Scenario& s : Scenarios()) out << "  " << s.name << std::string(s.name.size() < 16 ? 16 - s.name.size() : 1, ' ') << s.what << '\n';
}

// Options and scenarios, or an error.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
  // On the first bad argument the function gives up with `error` set, so the values stored on the
  // way there are never used. Options and scenarios may come in any order, as nothing is run or
  // combined until all are read.
  Options o;
  o.velnarun = Beside("../runtime/velnarun");
  o.demo_maker = Beside("../tools/make_demo_game");
  // The whole text has to be a number: "1e3" passes as 1000, while "5s", "-1" and an empty text do
  // not. A "nan" fails too, since it is not at or above 0.
  const auto number = [&](const std::string& text, double& to) {
    char* end = nullptr;
    to = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && to >= 0;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // scripts/bench hands every benchmark program the Google Benchmark flags it was given.
    if (a.starts_with("--benchmark_")) continue;
    // These share one check and one branch below. A new numeric option of the custom scenario
    // needs its name here and its assignment there; with the name alone its value would be read
    // and dropped.
    const bool crowd_number = a == "--crowd-addresses" || a == "--crowd-per" || a == "--crowd-late" ||
                              a == "--crowd-first-late" || a == "--crowd-end-late" || a == "--crowd-back" ||
                              a == "--crowd-rate" || a == "--crowd-hold" || a == "--crowd-pace" ||
                              a == "--joiner-rtt" || a == "--joiner-rate" || a == "--joins";
    // Decides which options take the next argument. One missing here would get an empty value, and
    // the word after it would be read as a scenario's name.
    const bool valued = a == "--velnarun" || a == "--demo-maker" || a == "--game" || a == "--address" ||
                        a == "--seconds" || a == "--warmup" || a == "--alone" || a == "--crowd-way" ||
                        a == "--joiner-way" || crowd_number;
    if (valued && i + 1 == argc) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string v = valued ? argv[++i] : "";
    double n = 0;
    if (a == "--velnarun") o.velnarun = v;
    else if (a == "--demo-maker") o.demo_maker = v;
    else if (a == "--game") o.game = v;
    else if (a == "--busy") o.busy = true;
    else if (a == "--watch-pauses") o.watch = true;
    else if (a == "--address") {
      // The 0 put in for a bad address is never used, because the error set above ends the parse.
      const auto parsed = ParseAddress(v);
      if (!parsed) error = "--address takes an address of 127/8, not '" + v + "'";
      o.address = parsed.value_or(0);
    } else if (a == "--seconds" || a == "--warmup" || a == "--alone") {
      if (!number(v, n)) error = a + " takes a number of 0 or more, not '" + v + "'";
      if (a == "--seconds") o.seconds = n;
      if (a == "--warmup") o.warmup = n;
      // Cut to a whole number: 2.7 means 2 joins.
      if (a == "--alone") o.alone = static_cast<int>(n);
    } else if (a == "--crowd-way" || a == "--joiner-way") {
      const std::optional<Way> way = WayNamed(v);
      if (!way) error = a + " takes a way's name, not '" + v + "'";
      (a == "--crowd-way" ? o.custom.crowd : o.custom.way) = way.value_or(Way::Quiet);
    } else if (a == "--crowd-fresh") {
      o.custom.fresh = true;
    } else if (a == "--own-quiet") {
      o.custom.own_quiet = true;
    } else if (crowd_number) {
      if (!number(v, n)) error = a + " takes a number of 0 or more, not '" + v + "'";
      if (a == "--crowd-addresses") o.custom.addresses = static_cast<int>(n);
      // At least one link an address: 0 would leave the crowd empty however many addresses were
      // asked for.
      if (a == "--crowd-per") o.custom.per = std::max(1, static_cast<int>(n));
      if (a == "--crowd-late") o.custom.late = n;
      if (a == "--crowd-first-late") o.custom.first_late = n;
      if (a == "--crowd-end-late") o.custom.end_late = n;
      if (a == "--crowd-back") o.custom.back = n;
      if (a == "--crowd-rate") o.custom.crowd_rate = static_cast<size_t>(n);
      if (a == "--crowd-hold") o.custom.hold = n;
      if (a == "--crowd-pace") o.custom.pace = n;
      if (a == "--joiner-rtt") o.custom.rtt = n;
      if (a == "--joiner-rate") o.custom.rate = static_cast<size_t>(n);
      if (a == "--joins") o.custom.joins = static_cast<int>(n);
    } else if (const Scenario* s = FindScenario(a)) {
      // The options' scenario is the one they set, taken once every option is read.
      o.scenarios.push_back(s->name == "custom" ? nullptr : s);
    }
    else error = "no scenario or option '" + a + "'";
    if (!error.empty()) return std::nullopt;
  }
  // The children run in other folders.
  for (stdfs::path* path : {&o.velnarun, &o.demo_maker, &o.game})
    if (!path->empty()) *path = stdfs::absolute(*path);
  return o;
}

}  // namespace

// Ends with 2 when the trial could not begin as asked (bad arguments, no runtime, the port taken),
// with 1 when it broke off, and otherwise with 0. The figures themselves, even a master that
// ended, do not change the code.
int main(int argc, char** argv) {
  std::string error;
  std::optional<Options> parsed = Parse(argc, argv, error);
  if (!parsed) {
    std::cerr << "bench_session_line_trial: " << error << '\n';
    Usage(std::cerr);
    return 2;
  }
  Options& o = *parsed;
  // Done here and not in Parse, because Parse's Options is a local that is moved into the returned
  // value: a pointer to its `custom` would have been left dangling. The object `o` refers to stays
  // in place until main returns.
  for (const Scenario*& s : o.scenarios)
    if (!s) s = &o.custom;
  // Run without scenarios (as scripts/bench does), it says what it runs and ends.
  if (o.scenarios.empty()) {
    Usage(std::cout);
    return 0;
  }
  ::signal(SIGPIPE, SIG_IGN);
  // Every link holds a file descriptor, and crowds go up to 20,000 links, beyond the usual soft
  // limit. The limit is raised as far as the system allows and is inherited by the master started
  // later, which needs a socket for each link as well. If raising it fails, the trial goes on with
  // what it has.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  if (!stdfs::is_regular_file(o.velnarun)) {
    std::cerr << "bench_session_line_trial: no runtime at " << o.velnarun << " (--velnarun)\n";
    return 2;
  }
  // Asked before the master is started: another master on this port would greet the probe, and the
  // whole trial would then measure that one.
  if (Answers(kProbe, false, 1)) {
    std::cerr << "bench_session_line_trial: port " << kPort
              << " is taken; stop what listens there or run in a network namespace\n";
    return 2;
  }
  // mkdtemp writes the name it chose over the X's, so this has to be an array that can be written,
  // not a pointer to a literal.
  char work_template[] = "/tmp/velna-line-trial-XXXXXX";
  if (!::mkdtemp(work_template)) {
    std::cerr << "bench_session_line_trial: no temporary folder\n";
    return 1;
  }
  const stdfs::path work = work_template;
  bool failed = false;
  try {
    // Without --game a new game is made inside the temporary folder and goes away with it. A
    // folder given by --game stays, with the link to the runtime left in it.
    if (o.game.empty()) {
      o.game = work / "demo";
      const pid_t maker = Spawn({o.demo_maker.string(), o.game.string()}, work, work / "demo.log");
      int status = 0;
      ::waitpid(maker, &status, 0);
      // A maker killed by a signal has no exit code, so both are tested. One that could not be
      // started at all arrives here too, as Spawn's 127.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw LoggedError("the demo game was not made: " + o.demo_maker.string() + ", see " +
                          (work / "demo.log").string());
    }
    // The runtime plays the game of its own folder: it is started through a link there.
    const stdfs::path link = o.game / "velnarun";
    // symlink_status looks at the link itself, not at what it points to, so a link whose target is
    // gone is still recognized and replaced. A real file of that name stops the run instead of
    // being deleted.
    if (stdfs::exists(stdfs::symlink_status(link)) && !stdfs::is_symlink(link))
      throw std::runtime_error(link.string() + " is no link; it is left as it is");
    stdfs::remove(link);
    // create_symlink fails if the name exists, which is why the old link is removed first. The
    // runtime's path has to be absolute here, as a relative target would be resolved from the game
    // folder.
    stdfs::create_symlink(o.velnarun, o.game / "velnarun");
    std::cout << "joiner " << AddressText(o.address) << ", " << std::thread::hardware_concurrency() << " cores, load "
              << LoadAverage() << " at the start\n";
    // One after another in the order given, since they share the port. An exception in one ends
    // the rest.
    for (const Scenario* s : o.scenarios) RunScenario(*s, o, work);
  } catch (const LoggedError& e) {
    std::cerr << "bench_session_line_trial: " << e.what() << '\n';
    // Returns past the removal below, so the log named in the message is still there to read. This
    // handler has to stand before the general one, which would otherwise catch a LoggedError as
    // well.
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "bench_session_line_trial: " << e.what() << '\n';
    failed = true;
  }
  std::error_code ec;
  // With an error code the removal does not throw, so leftovers in the folder can't turn a
  // finished trial into a failure. Links are removed without being followed, so the runtime itself
  // is not touched.
  stdfs::remove_all(work, ec);
  return failed ? 1 : 0;
}
