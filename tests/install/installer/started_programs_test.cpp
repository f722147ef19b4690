// The programs a setup starts (its zenity windows, the folder opener at the end, the programs
// of a next start) start clean: no signal blocked, none ignored that the setup's own starter did
// not ignore, and no descriptor open but their standard ones, whatever the setup held (the
// folder it was started from, its pipes, what its starter left open) or blocked (SIGPIPE for
// its windows, Ctrl-C at a terminal).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/run_program.h"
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

// This process's field of /proc/self/status ("SigIgn", say).
std::string OwnStatus(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return line.substr(line.find_first_not_of(" \t", field.size() + 1));
  return {};
}

// The lines the stand-in programs reported, each "<name> fds <n>… SigBlk <mask> SigIgn <mask>".
std::vector<std::string> Reports(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The reports once `count` have come, or as many as came within a bound a loaded machine's
// cold start fits in. The setup starts the folder opener without waiting for it: its line may
// come after the setup has ended, so the file is watched for it, not read at once.
std::vector<std::string> ReportsOnceThere(const fs::path& file, size_t count) {
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch >= 0) inotify_add_watch(watch, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MODIFY);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::vector<std::string> lines = Reports(file);
  while (watch >= 0 && lines.size() < count && std::chrono::steady_clock::now() < until) {
    pollfd changed{watch, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (poll(&changed, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) == 1) {
      char events[4096];
      if (read(watch, events, sizeof events) < 0) break;
    }
    lines = Reports(file);
  }
  if (watch >= 0) close(watch);
  return lines;
}

// What a clean start reports for the program `name`: nothing blocked, no descriptor but the
// standard ones, and ignored only what the starter of the setup ignored for it (`ignored`).
std::string CleanStart(const std::string& name, const std::string& ignored) {
  return name + " fds 0 1 2 SigBlk 0000000000000000 SigIgn " + ignored;
}

class StartedPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    // Started from a folder whose path has no Windows form: the setup reaches itself through
    // a descriptor of that folder.
    fs::create_directories(from);
    fs::create_directories(game);
    fs::create_directories(bin);
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             testing::Win(game) + "\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(dir / "Quest.exe", kSingleFile,
                                          {{"QBII", Bytes(info)}, {"Src\\a.txt", Bytes("a")}}),
              0);
    fs::rename(dir / "Quest.exe", setup);
    // Every program the setup finds on its search path reports, then the stand-in of its name
    // (in `real`) runs, when there is one.
    testing::WriteZenityStandIn(real);
    for (const char* name : {"zenity", "xdg-open"}) fs::create_symlink(VELNA_START_REPORT_PROGRAM, bin / name);
  }

  std::vector<std::string> Env(const std::string& display) const {
    return {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
            "TEMP=" + (dir / "tmp").string(),  "TMP=" + (dir / "tmp").string(),
            "TMPDIR=" + (dir / "tmp").string(), "DISPLAY=" + display,
            "WAYLAND_DISPLAY=",                 "VLNINST_ANSWERS=",
            "PATH=" + bin.string(),             "VELNA_START_REPORT=" + report.string(),
            "VELNA_START_THEN=" + real.string()};
  }

  // What a program started as the setup is started here is given to ignore.
  std::string StarterIgnores() const {
    const fs::path direct = dir / "direct";
    testing::RunCommand({VELNA_START_REPORT_PROGRAM}, {"VELNA_START_REPORT=" + direct.string()});
    const std::vector<std::string> lines = Reports(direct);
    const size_t at = lines.empty() ? std::string::npos : lines[0].find("SigIgn ");
    return at == std::string::npos ? "(none reported)" : lines[0].substr(at + 7);
  }

  testsupport::TempDir dir;
  fs::path from = dir / "Téléchargements", setup = from / "Quest.exe", game = dir / "game", bin = dir / "bin",
           real = dir / "real", report = dir / "report";
};

TEST_F(StartedPrograms, WindowsAndTheFolderOpenerStartClean) {
  testing::ListeningDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "no display number to listen on";
  testing::QueueZenityAnswers(real, {"ok", "ok " + game.string(), "ok"});
  const auto run = testing::RunCommand({setup.string()}, Env(display.Name()));
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(testing::ReadBytes(game / "a.txt"), Bytes("a"));
  // The welcome, folder, progress and completion windows, then the opener.
  const std::vector<std::string> reports = ReportsOnceThere(report, 5);
  ASSERT_EQ(reports.size(), 5u) << ::testing::PrintToString(reports);
  for (size_t i = 0; i < reports.size(); ++i)
    EXPECT_EQ(reports[i], CleanStart(i + 1 < reports.size() ? "zenity" : "xdg-open", StarterIgnores())) << i;
}

// A setup started with SIGHUP ignored (nohup) and another plain signal: the programs it starts
// keep them ignored, as its starter meant for all it runs; the editor's starts do otherwise
// (platform/sys/clean_start_test.cpp).
TEST_F(StartedPrograms, SignalsTheSetupsStarterIgnoredStayIgnoredInWhatItStarts) {
  testing::ListeningDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "no display number to listen on";
  testing::QueueZenityAnswers(real, {"ok", "ok " + game.string(), "ok"});
  const auto run = testing::RunCommand({"/bin/sh", "-c", "trap '' HUP USR2; exec \"$0\"", setup.string()},
                                       Env(display.Name()));
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  std::ostringstream ignored;
  ignored << std::hex << std::setw(16) << std::setfill('0')
          << (std::stoull(StarterIgnores(), nullptr, 16) | 1ull << (SIGHUP - 1) | 1ull << (SIGUSR2 - 1));
  const std::vector<std::string> reports = ReportsOnceThere(report, 5);
  ASSERT_EQ(reports.size(), 5u) << ::testing::PrintToString(reports);
  for (size_t i = 0; i < reports.size(); ++i)
    EXPECT_EQ(reports[i], CleanStart(i + 1 < reports.size() ? "zenity" : "xdg-open", ignored.str())) << i;
}

// At a terminal the setup holds Ctrl-C back for its own questions: the opener gets it.
TEST_F(StartedPrograms, TheOpenerOfATerminalRunStartsClean) {
  const auto run = testing::RunCommand({setup.string()}, Env(""), "next\n" + game.string() + "\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(ReportsOnceThere(report, 1), std::vector<std::string>{CleanStart("xdg-open", StarterIgnores())})
      << run.out;
}

// What the setup changed for itself is undone in the child, and what it holds stays its own;
// a program that cannot be started leaves no process behind.
TEST(StartProgram, TheChildGetsOnlyWhatIsHandedOver) {
  testsupport::TempDir dir;
  const fs::path report = dir / "report";
  // Run in a child of the test, whose signals and descriptors it may change.
  const pid_t tester = fork();
  if (tester == 0) {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGPIPE);
    sigaddset(&blocked, SIGINT);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    signal(SIGXFSZ, SIG_IGN);
    const int held = open(dir.Path().c_str(), O_PATH | O_DIRECTORY);  // not closed on exec
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int pipe_fds[2];
    if (held < 0 || nothing < 0 || pipe(pipe_fds) != 0) _exit(10);
    std::string entry = "VELNA_START_REPORT=" + report.string();
    char* envp[] = {entry.data(), nullptr};
    char program[] = VELNA_START_REPORT_PROGRAM;
    char* argv[] = {program, nullptr};
    // Its input and output handed over, its errors this process's.
    const int standard[3] = {nothing, pipe_fds[1], -1};
    const pid_t child = StartProgram(program, argv, envp, standard);
    if (child <= 0) _exit(11);
    close(pipe_fds[1]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) _exit(12);
    // A program that is not there: the error, and no child left to wait for.
    char missing[] = "/nonexistent/program";
    char* none[] = {missing, nullptr};
    if (StartProgram(missing, none, envp, standard) != -1 || errno != ENOENT) _exit(13);
    if (waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(tester, &status, 0), tester);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::vector<std::string> reports = Reports(report);
  ASSERT_EQ(reports.size(), 1u);
  const std::string name = fs::path(VELNA_START_REPORT_PROGRAM).filename().string();
  EXPECT_EQ(reports[0], CleanStart(name, OwnStatus("SigIgn")));
}

}  // namespace
}  // namespace velna::install
