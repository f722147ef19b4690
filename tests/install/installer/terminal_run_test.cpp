// The installer in a terminal: questions on standard output, answers typed on standard input
// (here a pipe), a missing volume placed while its prompt waits.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

// A program with pipes on its input and output.
class Typed {
 public:
  // Starts argv[0], which must be a path because posix_spawn does not search PATH, with `env` as
  // its whole environment. Standard error is not redirected, so it stays the test's own.
  Typed(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the far ends of its own pipes: holding in[1] open itself, it would
    // never see its input end when End() closes to_.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // posix_spawn takes writable char pointers, so the strings are copied; the copies must stay
    // unchanged until the call returns.
    std::vector<std::string> a = argv, e = env;
    std::vector<char*> args, envp;
    for (auto& s : a) args.push_back(s.data());
    for (auto& s : e) envp.push_back(s.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With out[1] still open here, read() would never report the end of the output after the child
    // exits, and WaitFor would sit out its timeout.
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  // Both pipes are closed before the wait, so a child still reading sees its input end and one
  // blocked on a full output pipe is released. After End() the -1 values skip what is already
  // done.
  ~Typed() {
    if (to_ >= 0) close(to_);
    close(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  // The text waits in the pipe until the program reads it, so answers can be typed ahead of their
  // questions. Not to be called after End().
  void Type(const std::string& text) {
    EXPECT_EQ(write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Reads until `text` has been shown (or the output ends); false when it was not.
  bool WaitFor(const std::string& text) {
    // The search covers everything shown so far, so a text split over two reads is found, and one
    // shown before the call matches at once.
    while (shown_.find(text) == std::string::npos) {
      struct pollfd p = {from_, POLLIN, 0};
      if (poll(&p, 1, 120000) <= 0) return false;  // a guard against a hang, beyond a busy machine's start
      char buf[4096];
      const ssize_t n = read(from_, buf, sizeof buf);
      if (n <= 0) return false;
      shown_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  // Ends the input, reads the output to its end and gives the exit code, or -1 when a signal ended
  // the program.
  int End() {
    close(to_);
    to_ = -1;
    // A text not expected in any output, so the wait runs to the end. Draining before waitpid
    // keeps the child from blocking on a full pipe.
    WaitFor("\x01never");
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Shown() const { return shown_; }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string shown_;
};

TEST(TerminalInstall, AMissingVolumeIsPlacedAndRetriedOverAPipe) {
  testsupport::TempDir dir;
  const fs::path setup = dir / "Vol.exe", game = dir / "game";
  const std::string info =
      "[General]\r\nTitle=Vol\r\nLanguage=1\r\nDefInstallFolder=" + testing::Win(game) + "\r\n";
  // Random bytes hardly compress, so 90000 of them do not fit in 60000 and a second volume,
  // Vol.001, is written.
  const auto big = testing::RandomData(90000, 9);
  ASSERT_EQ(testing::WriteRunnableSetup(setup, 60000, {{"QBII", {info.begin(), info.end()}}, {"Src\\big", big}}),
            0);
  fs::create_directories(dir / "away");
  fs::rename(dir / "Vol.001", dir / "away" / "Vol.001");

  Typed run({setup.string()},
            {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
             "TEMP=" + (dir / "tmp").string(), "PATH=/usr/bin:/bin"});
  fs::create_directories(dir / "tmp");
  run.Type("next\n\n");  // the welcome page, then the folder shown
  // The text runs up to "> ", so once it is seen the whole question has been shown.
  const std::string prompt =
      "[warning] Installation of Vol\nCan't find volume 'Vol.001' in the folder '" +
      dir.Path().string() + "'.\n[retry] Retry  [cancel] Cancel  > ";
  ASSERT_TRUE(run.WaitFor(prompt)) << run.Shown();
  // Only now: put back before the prompt, the volume would be found and nothing asked.
  fs::rename(dir / "away" / "Vol.001", dir / "Vol.001");
  // One letter is enough, as "r" begins retry and not cancel.
  run.Type("r\n");
  ASSERT_TRUE(
      run.WaitFor("[completion] Installation of Vol\nInstallation of Vol completed.\n[ok] Ok  > "))
      << run.Shown();
  run.Type("ok\n");
  EXPECT_EQ(run.End(), 0) << run.Shown();
  EXPECT_EQ(testing::ReadBytes(game / "big"), big);
}

// A second start of the same setup while its wizard waits for the player says so and is no
// success; the first goes on.
TEST(TerminalInstall, ASecondStartWhileTheWizardIsOpenSaysItIsRunning) {
  testsupport::TempDir dir;
  const fs::path setup = dir / "Twice.exe", game = dir / "game";
  const std::string info =
      "[General]\r\nTitle=Twice\r\nLanguage=1\r\nDefInstallFolder=" + testing::Win(game) + "\r\n";
  ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                        {{"QBII", {info.begin(), info.end()}}, {"Src\\a", {'a'}}}),
            0);
  fs::create_directories(dir / "tmp");
  const std::vector<std::string> env = {"HOME=" + (dir / "home").string(),
                                        "XDG_DATA_HOME=" + (dir / "data").string(),
                                        "TEMP=" + (dir / "tmp").string(), "PATH=/usr/bin:/bin"};
  Typed first({setup.string()}, env);
  // The first wizard is known to be open before the second start, otherwise either could come
  // first.
  ASSERT_TRUE(first.WaitFor("[next] Next  [cancel] Cancel  > ")) << first.Shown();
  testing::WriteBytes(dir / "answers.txt", {});
  std::vector<std::string> second_env = env;
  // The second start gets an empty answers file but the same home, data and temporary folders as
  // the first.
  second_env.push_back("VLNINST_ANSWERS=" + (dir / "answers.txt").string());
  Typed second({setup.string()}, second_env);
  EXPECT_TRUE(second.WaitFor("[error] Installation of Twice\nSetup is already running.\n"))
      << second.Shown();
  EXPECT_EQ(second.End(), 255) << second.Shown();
  first.Type("next\n\n");
  ASSERT_TRUE(first.WaitFor("[ok] Ok  > ")) << first.Shown();
  first.Type("ok\n");
  EXPECT_EQ(first.End(), 0) << first.Shown();
  EXPECT_EQ(testing::ReadBytes(game / "a"), std::vector<uint8_t>{'a'});
}

// At the replace question a letter that begins more than one answer ("n": no, nomore) answers
// nothing: the terminal names the answers it begins, in the wizard's language, and asks again.
TEST(TerminalInstall, ALetterOfMoreThanOneAnswerIsNamedAndAskedAgain) {
  for (const auto& [language, said] : std::vector<std::pair<int, std::string>>{
           {0, "'n'(으)로 시작하는 답이 여럿입니다: no, nomore\n"},
           {1, "'n' begins more than one answer: no, nomore\n"}}) {
    SCOPED_TRACE(language);
    testsupport::TempDir dir;
    const fs::path setup = dir / "Quest.exe", game = dir / "game";
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=" + std::to_string(language) +
                             "\r\nDefInstallFolder=" + testing::Win(game) + "\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", {info.begin(), info.end()}}, {"Src\\a.txt", {'n', 'e', 'w'}}}),
              0);
    fs::create_directories(game);
    testing::WriteBytes(game / "a.txt", {'o', 'l', 'd'});
    fs::create_directories(dir / "tmp");
    // All input is given at once: next, an empty line for the folder, the ambiguous "n", then "no"
    // to keep the file and "ok" at the end.
    const auto run = testing::RunCommand(
        {setup.string()},
        {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
         "TEMP=" + (dir / "tmp").string(), "TMPDIR=" + (dir / "tmp").string(), "DISPLAY=",
         "WAYLAND_DISPLAY=", "VLNINST_ANSWERS=", "PATH=/usr/bin:/bin"},
        "next\n\nn\nno\nok\n");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const size_t asked = run.out.find("[nomore] ");
    ASSERT_NE(asked, std::string::npos) << run.out;
    // The first "  > " after "[nomore] " closes that same question.
    const size_t prompt_end = run.out.find("  > ", asked);
    ASSERT_NE(prompt_end, std::string::npos) << run.out;
    // Said once, right after the answer, and the question asked again.
    EXPECT_EQ(run.out.substr(prompt_end + 4, said.size() + 6), said + "[yes] ") << run.out;
    // The search starts one byte past where the message begins, so only a repeat matches. "no"
    // also begins nomore, yet as a whole answer it must not bring the message again.
    EXPECT_EQ(run.out.find(said, prompt_end + 5), std::string::npos) << run.out;
    EXPECT_EQ(testing::ReadBytes(game / "a.txt"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  }
}

}  // namespace
}  // namespace velna::install
