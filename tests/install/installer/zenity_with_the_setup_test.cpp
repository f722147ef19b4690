// A setup ended by a signal (a logout's SIGHUP, a `kill`, Ctrl-C sent to it alone) takes its
// zenity window with it: a window left on screen, orphaned, would show buttons that do
// nothing. The setup still ends by the signal, as before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/local_display.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/install/support/zenity_stand_in.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

constexpr int kWindowWait = 120000;  // ms; against a hang only (a cold start on a busy machine)

// The process id a stand-in window wrote to the FIFO `told` (held open for reading and
// writing, so it never reads as ended); 0 when none came within the bound.
pid_t WindowShown(int told) {
  pollfd said{told, POLLIN, 0};
  if (poll(&said, 1, kWindowWait) != 1) return 0;
  char text[32] = {};
  const ssize_t n = read(told, text, sizeof text - 1);
  return n > 0 ? static_cast<pid_t>(atol(text)) : 0;
}

TEST(ZenityWithTheSetup, ASetupEndedByASignalTakesItsWindowWithIt) {
  testing::ListeningDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "no display number to listen on";
  const struct {
    const char* what;
    const char* kind;  // the window held open: zenity's first argument
    std::vector<std::string> queue;  // the stand-in's answers to the pages before it
  } windows[] = {
      {"the welcome page", "--question", {}},
      {"the progress window, the setup at work beside it", "--progress", {"ok", "ok"}},
  };
  for (const auto& window : windows) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(window.what) + ", " + strsignal(signal));
      testsupport::TempDir dir;
      const fs::path bin = dir / "bin", stand_in = dir / "stand-in", game = dir / "game", setup = dir / "Quest.exe";
      const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                               testing::Win(game) + "\r\n";
      ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, {{"QBII", Bytes(info)}, {"Src\\a.txt", Bytes("a")}}),
                0);
      testing::WriteZenityStandIn(stand_in);
      testing::QueueZenityAnswers(stand_in, window.queue);
      fs::create_directories(bin);
      fs::create_directories(dir / "tmp");
      const fs::path told = dir / "shown", never = dir / "never";
      ASSERT_EQ(mkfifo(told.c_str(), 0600), 0);
      ASSERT_EQ(mkfifo(never.c_str(), 0600), 0);
      // The window held says its id, then waits on a FIFO nobody writes (reading none of its
      // input: the progress window's setup waits for it to read). The others answer.
      std::ofstream(bin / "zenity") << "#!/bin/sh\n[ \"$1\" = " << window.kind << " ] && { echo $$ > '"
                                    << told.string() << "'; read x < '" << never.string() << "'; }\nexec '"
                                    << (stand_in / "zenity").string() << "' \"$@\"\n";
      fs::permissions(bin / "zenity", fs::perms::owner_all);
      const int shown = open(told.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(shown, 0);
      const pid_t run = testing::StartCommand(
          {setup.string()},
          {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
           "TEMP=" + (dir / "tmp").string(), "TMP=" + (dir / "tmp").string(), "TMPDIR=" + (dir / "tmp").string(),
           "DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=", "VLNINST_ANSWERS=", "PATH=" + bin.string()});
      ASSERT_GT(run, 0);
      const pid_t zenity = WindowShown(shown);
      close(shown);
      const int zenity_end = zenity > 0 ? static_cast<int>(syscall(SYS_pidfd_open, zenity, 0)) : -1;
      kill(run, signal);
      int status = 0;
      ASSERT_EQ(waitpid(run, &status, 0), run);
      ASSERT_GT(zenity, 0) << "no window shown";
      ASSERT_GE(zenity_end, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "the setup's end: " << status;
      // Returns as soon as the window has gone; the bound is reached only when it stays.
      pollfd gone{zenity_end, POLLIN, 0};
      const bool went = poll(&gone, 1, kWindowWait) == 1;
      EXPECT_TRUE(went) << "the window outlived the setup";
      if (!went) kill(zenity, SIGKILL);
      close(zenity_end);
    }
  }
}

}  // namespace
}  // namespace velna::install
