// The real runtime on an X server of the test's own, without a window manager (a display a
// game has to itself): the server's end (a desktop session's end, a remote display dropped)
// at moments of play, no display at all, and full screen filling the display (caught before:
// the window kept the picture's size and showed the picture cut off).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/instance_lock.h"
#include "platform/sys/kit_programs.h"
#include "runtime/session/master_start.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/platform/net/link_wait.h"
#include "tests/runtime/running_game.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/support/sanitizer_report.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace velna::runtime {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr int kFewSecondsMs = 20'000;  // a bound against a hang, not a time to meet

// The demo copied into `folder`; its folder.
stdfs::path DemoIn(const testsupport::TempDir& folder) {
  const stdfs::path game = folder / "game";
  stdfs::copy(VELNA_DEMO_DIR, game, stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks);
  stdfs::create_directories(game / "config");
  return game;
}

// The game in `folder` started on `x`'s display with `arguments` (none: full screen); `extra`
// adds to its environment.
testing::RunningGame StartOnDisplay(const testsupport::TempDir& folder, const testsupport::OwnXServer& x,
                                    const std::vector<std::string>& arguments = {},
                                    const std::vector<std::string>& extra = {}) {
  std::vector<std::string> env = {"DISPLAY=" + x.Name(), "SDL_VIDEODRIVER=x11",
                                  testsupport::DesktopLeakSuppressions(folder.Path().string(), true)};
  env.insert(env.end(), extra.begin(), extra.end());
  return testing::StartGame(folder / "game", env, arguments);
}

// A private runtime folder in `folder`, where the runtime of the game there keeps its lock;
// the lock's file.
stdfs::path LockFileIn(const testsupport::TempDir& folder) {
  const stdfs::path runtime = folder / "runtime";
  stdfs::create_directories(runtime);
  stdfs::permissions(runtime, stdfs::perms::owner_all, stdfs::perm_options::replace);
  return runtime / sys::InstanceLockFileName(std::string(sys::kRuntimeProgram), folder / "game");
}

// More folders named as sound effects than the log writes lines in its window: the start
// names each, and the log holds back the count of those past its bound until it is flushed.
void AddUnplayableSounds(const stdfs::path& game) {
  for (int i = 0; i < 105; ++i)
    stdfs::create_directories(game / "sounds" / ("unplayable" + std::to_string(1000 + i) + ".wav"));
}

// The line of `said` just before the first that is `line`; "" when there is none.
std::string LineBefore(const std::string& said, const std::string& line) {
  const size_t at = said.find("\n" + line + "\n");
  if (at == std::string::npos) return {};
  const size_t start = said.rfind('\n', at - 1);
  return said.substr(start == std::string::npos ? 0 : start + 1, at - (start == std::string::npos ? 0 : start + 1));
}

// The parts of files a download has under way in `game`: the kit's marked temporaries under
// its remotes folder.
std::vector<std::string> PartsUnder(const stdfs::path& game) {
  std::vector<std::string> parts;
  for (const std::string& name : testing::FilesUnder(game / "remotes"))
    if (name.find("velnatmp") != std::string::npos) parts.push_back(name);
  return parts;
}

// A master of the test's own at the port a joiner connects to, on a loopback address of its
// own (a test elsewhere may hold another), whose game holds a file too large to be taken
// within what the links' buffers hold.
class HoldingMaster {
 public:
  HoldingMaster() {
    peer_.h.WriteFile("maps/big.map", std::string(size_t{40} << 20, 'b'));
    RuntimeContext& c = peer_.ctx();
    c.Session.NetPort = SessionState{}.NetPort;
    c.Game.PlayerRecords[0].Name = "";
    for (int tries = 0; tries < 16 && c.Session.NetRole != "1"; ++tries) {
      const unsigned n = static_cast<unsigned>(::getpid()) + static_cast<unsigned>(tries) * 7919u;
      address_ = "127." + std::to_string(1 + n % 250) + "." + std::to_string((n >> 8) % 256) + ".1";
      c.Session.NetListenHost = address_;
      StartMaster(c);
    }
  }
  bool Listening() { return peer_.ctx().Session.NetRole == "1"; }
  const std::string& Address() const { return address_; }
  // Serves the joiner of `game` until a part of the large file is there, then no more: its
  // download stays amid that file. False when no part came within the links' patience.
  bool ServeUntilAPartIn(const stdfs::path& game) {
    const auto until = std::chrono::steady_clock::now() + net::testing::kLinkPatience * 4;
    while (std::chrono::steady_clock::now() < until) {
      PollSession(peer_.ctx());
      for (const std::string& part : PartsUnder(game))
        if (part.find("big.map") != std::string::npos) return true;
      net::TcpTransport* link = &peer_.ctx().Session.Link->Transport;
      net::testing::WaitOnAny({&link, 1});
    }
    return false;
  }

 private:
  testing::SessionPeer peer_{true};
  std::string address_;
};

// xdotool's `command` at the window of `run`, once it shows; what it printed, nullopt when no
// window came within the bound.
std::optional<std::string> AtItsWindow(const testsupport::OwnXServer& x, const testing::RunningGame& run,
                                       const std::string& command = "") {
  const std::string line = "DISPLAY=" + x.Name() + " /usr/bin/timeout 120 " + kXdotool + " search --sync --onlyvisible --pid " +
                           std::to_string(run.pid) + " --name . " + command + " 2>/dev/null";
  std::FILE* out = ::popen(line.c_str(), "r");
  if (out == nullptr) return std::nullopt;
  std::string said;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) said.append(buffer, n);
  return ::pclose(out) == 0 ? std::optional<std::string>(said) : std::nullopt;
}

// The display goes at moments of play (the window just made, an arrow held, a box or the
// menu open, keys held down as it goes, amid a download from a master): each time the runtime
// does what only it can put right and ends at once with status 1, the status the window
// system's library gives. What it put right is looked at: the folder's lock free before the
// process ends, the log lines held back written, the part of the file the download took gone.
// Caught before: the end steps ran inside exit() and, beside the mixer's thread, which had
// reached the gone display holding the sound lock, waited for ever.
TEST(RuntimeOnXDisplay, WhereverThePlayIsTheDisplaysEndEndsTheRuntimeAtOnceWithItsStepsDone) {
  if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "no xdotool here";
  const struct {
    const char* moment;
    const char* keys;  // xdotool's commands at the game's window before the display goes
    bool joining;      // started to join a master of the test's, whose file it is amid
  } kMoments[] = {
      {"its window just made", "", false},
      {"an arrow held", "windowfocus --sync %1 keydown Right", false},
      {"the first message closed, walking fast", "windowfocus --sync %1 key Return keydown ctrl keydown Left", false},
      {"the game menu open", "windowfocus --sync %1 key Return key Escape", false},
      {"the help shown, keys held", "windowfocus --sync %1 key F1 keydown space keydown Up", false},
      {"amid a download from a master", nullptr, true},
  };
  for (const auto& m : kMoments) {
    SCOPED_TRACE(m.moment);
    testsupport::OwnXServer x(1024, 768);
    if (x.Display() < 0) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    testsupport::TempDir folder;
    const stdfs::path game = DemoIn(folder);
    AddUnplayableSounds(game);
    std::unique_ptr<HoldingMaster> master;
    std::vector<std::string> arguments = {"/W"};
    if (m.joining) {
      master = std::make_unique<HoldingMaster>();
      ASSERT_TRUE(master->Listening()) << "no loopback address to listen on";
      arguments.push_back("/J:" + master->Address());
    }
    const stdfs::path lock = LockFileIn(folder);
    testing::RunningGame run = StartOnDisplay(folder, x, arguments,
                                              {"XDG_RUNTIME_DIR=" + lock.parent_path().string(),
                                               "LD_PRELOAD=" VELNA_FILES_AT_EXIT, "ASAN_OPTIONS=verify_asan_link_order=0",
                                               "VELNA_FILES_AT_EXIT=" + lock.string()});
    ASSERT_GT(run.pid, 0);
    const bool started = m.joining ? master->ServeUntilAPartIn(game) : AtItsWindow(x, run, m.keys).has_value();
    x.End();
    const int status = run.Wait(kFewSecondsMs);
    ASSERT_TRUE(started) << (m.joining ? "no part of the file came\n" : "the game's window never came\n") << run.said;
    ASSERT_NE(status, -1) << "did not end\n" << run.said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
        << (WIFSIGNALED(status) ? "killed by signal " : "status ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "\n" << run.said;
    // Said once the steps were done, right after the count of the lines held back.
    const std::string before = LineBefore(run.said, "velnarun: ended as its display went");
    EXPECT_TRUE(before.starts_with("velnarun: (") && before.find(" more left out within ") != std::string::npos)
        << run.said;
    EXPECT_NE(run.said.find("velnarun at _exit(1): " + lock.string() + " is there\n"), std::string::npos)
        << "the folder's lock was held as the process ended\n" << run.said;
    EXPECT_EQ(PartsUnder(game), std::vector<std::string>{});
    EXPECT_EQ(testsupport::SanitizerReportIn(run.said), "") << run.said;
  }
}

// Where no display answers (none named, or its server gone), the runtime says it cannot
// prepare its screen, on the terminal since no box can show, and ends; SDL's headless drivers
// serve only where they are asked for. Caught before: it fell back to a driver that shows
// nobody and played unseen, holding the game's folder, until killed.
TEST(RuntimeOnXDisplay, WithoutADisplayTheRuntimeSaysItCannotPrepareItsScreenAndEnds) {
  testsupport::TempDir folder;
  const stdfs::path game = DemoIn(folder);
  // A display nothing answers. Not one a server of the test's own had: the servers other tests
  // start take the lowest number free, so one of them could answer in its place.
  const std::string gone_name = ":59999";
  ASSERT_FALSE(stdfs::exists("/tmp/.X11-unix/X59999")) << "a server is there";
  for (const std::string& display : {std::string(), gone_name}) {
    SCOPED_TRACE("DISPLAY=" + display);
    testing::RunningGame run = testing::StartGame(game, {"SDL_VIDEODRIVER", "DISPLAY=" + display}, {"/W"});
    ASSERT_GT(run.pid, 0);
    const int status = run.Wait(kFewSecondsMs);
    ASSERT_NE(status, -1) << "played on unseen\n" << run.said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status << "\n" << run.said;
    EXPECT_NE(run.said.find("화면을 준비할 수 없습니다"), std::string::npos) << run.said;
  }
}

TEST(RuntimeOnXDisplay, FullScreenFillsADisplayWithoutAWindowManager) {
  if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "no xdotool here";
  testsupport::OwnXServer x(1024, 768);
  if (x.Display() < 0) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
  testsupport::TempDir folder;
  DemoIn(folder);
  testing::RunningGame run = StartOnDisplay(folder, x);
  ASSERT_GT(run.pid, 0);
  const std::optional<std::string> geometry = AtItsWindow(x, run, "getwindowgeometry --shell");
  const int status = run.Terminate();
  ASSERT_TRUE(geometry) << "the game's window never came\n" << run.said;
  EXPECT_NE(geometry->find("X=0\nY=0\nWIDTH=1024\nHEIGHT=768\n"), std::string::npos) << *geometry;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << run.said;
}

}  // namespace
}  // namespace velna::runtime
