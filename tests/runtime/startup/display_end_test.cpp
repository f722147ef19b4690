// The real runtime in a window on an X server of the test's own: when the server ends (a
// desktop session's end, a remote display dropped), the window system's library ends the
// runtime, and its shutdown steps run first, as on every other way out. Caught before: it
// ended with none of them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/runtime/running_game.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace velna::runtime {
namespace {

namespace stdfs = std::filesystem;

TEST(RuntimeDisplayEnd, TheShutdownStepsRunBeforeTheWindowSystemEndsTheRuntime) {
  constexpr const char* kXdotool = "/usr/bin/xdotool";
  if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "no xdotool here";
  testsupport::OwnXServer x(1024, 768);
  if (x.Display() < 0) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
  testsupport::TempDir folder;
  const stdfs::path game = folder / "game";
  stdfs::copy(VELNA_DEMO_DIR, game, stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks);
  stdfs::create_directories(game / "config");
  testing::RunningGame run = testing::StartGame(
      game, {"DISPLAY=" + x.Name(), "SDL_VIDEODRIVER=x11",
             testsupport::DesktopLeakSuppressions(folder.Path().string())});
  ASSERT_GT(run.pid, 0);
  // Its window, made: the game has started on the display.
  const std::string shown = "DISPLAY=" + x.Name() + " /usr/bin/timeout 120 " + kXdotool + " search --sync --pid " +
                            std::to_string(run.pid) + " >/dev/null 2>&1";
  const bool started = std::system(shown.c_str()) == 0;
  x.End();
  const int status = run.Wait();
  ASSERT_TRUE(started) << "the game's window never showed\n" << run.said;
  ASSERT_NE(status, -1) << "did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
      << (WIFSIGNALED(status) ? "killed by signal " : "status ")
      << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "\n" << run.said;
  EXPECT_NE(run.said.find("velnarun: ended as its display went"), std::string::npos) << run.said;
}

}  // namespace
}  // namespace velna::runtime
