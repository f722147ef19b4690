// The real runtime on an X server of the test's own, without a window manager (a display a
// game has to itself). When the server ends (a desktop session's end, a remote display
// dropped), the window system's library ends the runtime, and its shutdown steps run first, as
// on every other way out; caught before: it ended with none of them. Full screen fills the
// display; caught before: the window kept the picture's size and showed the picture cut off.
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
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace velna::runtime {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kXdotool = "/usr/bin/xdotool";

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

// xdotool's `command` at the window of `run`, once it is made; what it printed, nullopt when no
// window came within the bound.
std::optional<std::string> AtItsWindow(const testsupport::OwnXServer& x, const testing::RunningGame& run,
                                       const std::string& command = "") {
  const std::string line = "DISPLAY=" + x.Name() + " /usr/bin/timeout 120 " + kXdotool + " search --sync --pid " +
                           std::to_string(run.pid) + " --name . " + command + " 2>/dev/null";
  std::FILE* out = ::popen(line.c_str(), "r");
  if (out == nullptr) return std::nullopt;
  std::string said;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) said.append(buffer, n);
  return ::pclose(out) == 0 ? std::optional<std::string>(said) : std::nullopt;
}

TEST(RuntimeOnXDisplay, TheShutdownStepsRunBeforeTheWindowSystemEndsTheRuntime) {
  if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "no xdotool here";
  testsupport::OwnXServer x(1024, 768);
  if (x.Display() < 0) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
  testsupport::TempDir folder;
  testing::RunningGame run = StartOnDisplay(folder, x, {"/W"});
  ASSERT_GT(run.pid, 0);
  // Its window, made: the game has started on the display.
  const bool started = AtItsWindow(x, run).has_value();
  x.End();
  const int status = run.Wait();
  ASSERT_TRUE(started) << "the game's window never came\n" << run.said;
  ASSERT_NE(status, -1) << "did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
      << (WIFSIGNALED(status) ? "killed by signal " : "status ")
      << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "\n" << run.said;
  EXPECT_NE(run.said.find("velnarun: ended as its display went"), std::string::npos) << run.said;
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
