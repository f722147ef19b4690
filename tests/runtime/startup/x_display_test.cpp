// The real runtime on an X server of the test's own, without a window manager (a display a
// game has to itself): the server's end (a desktop session's end, a remote display dropped)
// at moments of play, no display at all, and full screen filling the display (caught before:
// the window kept the picture's size and showed the picture cut off).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/runtime/running_game.h"
#include "tests/support/sanitizer_report.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace velna::runtime {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr int kFewSecondsMs = 20'000;  // a bound against a hang, not a time to meet

// The demo copied into `folder` and started on `x`'s display with `arguments` (none: full
// screen).
testing::RunningGame StartOnDisplay(const testsupport::TempDir& folder, const testsupport::OwnXServer& x,
                                    const std::vector<std::string>& arguments = {}) {
  const stdfs::path game = folder / "game";
  stdfs::copy(VELNA_DEMO_DIR, game, stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks);
  stdfs::create_directories(game / "config");
  return testing::StartGame(game,
                            {"DISPLAY=" + x.Name(), "SDL_VIDEODRIVER=x11",
                             testsupport::DesktopLeakSuppressions(folder.Path().string())},
                            arguments);
}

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
// menu open, keys held down as it goes): each time the runtime does what only it can put
// right and ends at once with status 1, the status the window system's library gives.
// Caught before: the end steps ran inside exit() and, beside the mixer's thread, which had
// reached the gone display holding the sound lock, waited for ever.
TEST(RuntimeOnXDisplay, WhereverThePlayIsTheDisplaysEndEndsTheRuntimeAtOnceWithItsStepsDone) {
  if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "no xdotool here";
  const struct {
    const char* moment;
    const char* keys;  // xdotool's commands at the game's window before the display goes
  } kMoments[] = {
      {"its window just made", ""},
      {"an arrow held", "windowfocus --sync %1 keydown Right"},
      {"the first message closed, walking fast", "windowfocus --sync %1 key Return keydown ctrl keydown Left"},
      {"the game menu open", "windowfocus --sync %1 key Return key Escape"},
      {"the help shown, keys held", "windowfocus --sync %1 key F1 keydown space keydown Up"},
  };
  for (const auto& m : kMoments) {
    SCOPED_TRACE(m.moment);
    testsupport::OwnXServer x(1024, 768);
    if (x.Display() < 0) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    testsupport::TempDir folder;
    testing::RunningGame run = StartOnDisplay(folder, x, {"/W"});
    ASSERT_GT(run.pid, 0);
    const bool started = AtItsWindow(x, run, m.keys).has_value();
    x.End();
    const int status = run.Wait(kFewSecondsMs);
    ASSERT_TRUE(started) << "the game's window never came\n" << run.said;
    ASSERT_NE(status, -1) << "did not end\n" << run.said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
        << (WIFSIGNALED(status) ? "killed by signal " : "status ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "\n" << run.said;
    // Said once the steps were done.
    EXPECT_NE(run.said.find("velnarun: ended as its display went"), std::string::npos) << run.said;
    EXPECT_EQ(testsupport::SanitizerReportIn(run.said), "") << run.said;
  }
}

// Where no display answers (none named, or its server gone), the runtime says it cannot
// prepare its screen, on the terminal since no box can show, and ends; SDL's headless drivers
// serve only where they are asked for. Caught before: it fell back to a driver that shows
// nobody and played unseen, holding the game's folder, until killed.
TEST(RuntimeOnXDisplay, WithoutADisplayTheRuntimeSaysItCannotPrepareItsScreenAndEnds) {
  testsupport::TempDir folder;
  const stdfs::path game = folder / "game";
  stdfs::copy(VELNA_DEMO_DIR, game, stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks);
  stdfs::create_directories(game / "config");
  // A display that was and is gone: a server's socket name that nothing answers.
  testsupport::OwnXServer gone;
  const std::string gone_name = gone.Display() < 0 ? ":99" : gone.Name();
  gone.End();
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
