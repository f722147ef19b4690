// Two setups of two games at once: one ending while the other starts and is then killed. The
// ending run never drops the other's place in the run index, and no start takes a run that is
// still ending for a killed one, so the next start undoes the killed run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Win;
namespace fs = std::filesystem;


// A gate of the preloaded faults (VELNA_FAULT_GATE): the test learns when a run stands at it
// and lets it go on.
class Gate {
 public:
  explicit Gate(const fs::path& fifo) : fifo_(fifo) {
    mkfifo(fifo.c_str(), 0600);
    mkfifo((fifo.string() + ".go").c_str(), 0600);
    told_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~Gate() { close(told_); }
  std::string Env(const char* call) const { return std::string("VELNA_FAULT_GATE=") + call + "|" + fifo_.string(); }
  // Whether the run stands at the gate, waiting at most `wait_ms` (a guard: -1 never ends).
  bool Reached(int wait_ms) {
    if (reached_) return true;
    struct pollfd p = {told_, POLLIN, 0};
    char byte;
    reached_ = poll(&p, 1, wait_ms) == 1 && read(told_, &byte, 1) == 1;
    return reached_;
  }
  void Open() {
    const int go = open((fifo_.string() + ".go").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(go, 0);
    ASSERT_EQ(write(go, "o", 1), 1);
    close(go);
  }

 private:
  fs::path fifo_;
  int told_;
  bool reached_ = false;
};

class RacingRuns : public ::testing::Test {
 protected:
  RacingRuns() : box(dir / "box") {}
  void SetUp() override {
    for (const char* title : {"First", "Second"}) {
      const fs::path game = box.root / title;
      fs::create_directories(game);
      testing::WriteBytes(game / "old.txt", Bytes("the player's old file"));
      const std::string info = std::string("[General]\r\nTitle=") + title +
                               "\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" + Win(game) +
                               "\r\n[DLLFiles]\r\n";
      ASSERT_EQ(testing::WriteRunnableSetup(dir / (std::string(title) + ".exe"), kSingleFile,
                                            {{"QBII", Bytes(info)},
                                             {"Src\\first.txt", Bytes("first")},
                                             {"Src\\old.txt", Bytes("the new content")},
                                             {"Src\\data\\after.txt", Bytes("after")}}),
                0);
      const fs::path answers = dir / (std::string(title) + "-answers.txt");
      std::ofstream(answers, std::ios::binary) << testing::kInstallReplacing;
    }
    // The first run puts the stub in place.
    ASSERT_EQ(box.Run({(dir / "First.exe").string()}, "welcome cancel\n").exit_code, 2);
  }
  // The setup of `title`, installing to the end, with the faults' environment.
  testing::CommandResult Start(const std::string& title, std::vector<std::string> env) const {
    std::vector<std::string> all = box.Env();
    all.push_back("VLNINST_ANSWERS=" + (dir / (title + "-answers.txt")).string());
    all.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
    all.insert(all.end(), env.begin(), env.end());
    return testing::RunCommand({(dir / (title + ".exe")).string()}, all);
  }

  // The second game is left half new, its run folder (the only one left) keeps its place in
  // the index, and the next start undoes the second game's install whole and leaves no "_qb"
  // name.
  void TheKilledSecondIsUndoneByTheNextStart() const {
    const fs::path second_game = box.root / "Second";
    ASSERT_EQ(testing::ReadBytes(second_game / "old.txt"), Bytes("the new content"));
    std::vector<std::string> runs;
    for (const auto& e : fs::directory_iterator(box.windows))
      if (e.is_directory() && e.path().filename().string().starts_with("_qb"))
        runs.push_back("Runs/" + Win(e.path()) + "=" + Win(second_game));
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(testing::IniValues(box.windows / "installs.ini"), runs);

    const auto next = box.Run({(dir / "First.exe").string()}, "welcome cancel\n");
    EXPECT_EQ(next.exit_code, 2) << next.out;
    EXPECT_EQ(testing::ReadBytes(second_game / "old.txt"), Bytes("the player's old file"));
    EXPECT_FALSE(fs::exists(second_game / "first.txt"));
    EXPECT_EQ(testing::ReadBytes(box.root / "First" / "old.txt"), Bytes("the new content"));
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
    EXPECT_TRUE(testing::IniValues(box.windows / "installs.ini").empty())
        << ::testing::PrintToString(testing::IniValues(box.windows / "installs.ini"));
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
};

// The first game's setup ends (held just before it removes its run folder) while the second's
// starts (held at the making of its own run folder) and is then killed while it replaces
// old.txt. Were the ending run to drop the entry of the same name that the second made, the
// killed run would be lost to every later start; were the second to take the ending run for a
// killed one, it would reuse its folder's name. Either way round, the next start undoes the
// second game's install whole and leaves no "_qb" name.
TEST_F(RacingRuns, AnEndingRunNeverDropsTheRunOfAnotherThatStartsMeanwhile) {
  Gate ending(dir / "ending"), starting(dir / "starting");
  std::atomic<bool> first_done{false}, second_done{false};
  testing::CommandResult first, second;
  std::thread first_run([&] {
    first = Start("First", {ending.Env("rmdir")});
    first_done = true;
  });
  ASSERT_TRUE(ending.Reached(120000)) << "the first run never came to remove its run folder";
  struct stat windows;
  ASSERT_EQ(stat(box.windows.c_str(), &windows), 0);
  std::thread second_run([&] {
    second = Start("Second", {starting.Env("mkdir"), "VELNA_FAULT_KILL_STATX=4"});
    second_done = true;
  });
  // Until the second run makes its folder, or waits for the Windows folder that the ending run
  // holds.
  while (!starting.Reached(0) && !second_done && !testing::SomeoneWaitsFor(windows.st_ino)) std::this_thread::yield();
  ending.Open();
  // Until the first run has ended, or waits for the lock the held second run has.
  while (!first_done && !testing::SomeoneWaitsFor(windows.st_ino)) std::this_thread::yield();
  ASSERT_TRUE(starting.Reached(120000)) << "the second run never came to make its run folder";
  starting.Open();
  first_run.join();
  second_run.join();
  EXPECT_EQ(first.exit_code, 0) << first.out;
  EXPECT_EQ(second.exit_code, -1) << "killed: " << second.out;
  TheKilledSecondIsUndoneByTheNextStart();
}

// The first game's setup ends and stands just after its run folder went, before that folder's
// place in the index goes, while the second's starts and is killed while it replaces old.txt.
// The ending run holds the Windows folder from before its folder goes, so the second names its
// run folder (the same name, free again) only once the first's entry is gone, and the first
// never drops the second's entry for its own.
TEST_F(RacingRuns, AnEndingRunHoldsTheWindowsFolderFromBeforeItsRunFolderGoes) {
  Gate ending(dir / "ending");
  std::atomic<bool> second_done{false};
  testing::CommandResult first, second;
  std::thread first_run([&] { first = Start("First", {ending.Env("rmdir-made")}); });
  ASSERT_TRUE(ending.Reached(120000)) << "the first run never removed its run folder";
  struct stat windows;
  ASSERT_EQ(stat(box.windows.c_str(), &windows), 0);
  std::thread second_run([&] {
    second = Start("Second", {"VELNA_FAULT_KILL_STATX=4"});
    second_done = true;
  });
  // Until the second run waits for the Windows folder the ending run holds, or has run.
  while (!second_done && !testing::SomeoneWaitsFor(windows.st_ino)) std::this_thread::yield();
  ending.Open();
  first_run.join();
  second_run.join();
  EXPECT_EQ(first.exit_code, 0) << first.out;
  EXPECT_EQ(second.exit_code, -1) << "killed: " << second.out;
  TheKilledSecondIsUndoneByTheNextStart();
}

// Each game's setup has a single-instance lock of its own: while the first game's is held (as
// its running setup holds it), the second game's setup goes on, and a second setup of the first
// game says that it is already running.
TEST_F(RacingRuns, EachGamesSetupHasASingleInstanceLockOfItsOwn) {
  // The lock files are what the setups left in the Windows folder: the first game's, so far.
  std::vector<int> held;
  for (const auto& e : fs::directory_iterator(box.windows)) {
    if (e.path().extension() != ".lock") continue;
    held.push_back(open(e.path().c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(flock(held.back(), LOCK_EX | LOCK_NB), 0) << e.path();
  }
  ASSERT_EQ(held.size(), 1u);
  const auto second = box.Run({(dir / "Second.exe").string()}, "welcome cancel\n");
  EXPECT_EQ(second.exit_code, 2) << second.out;
  EXPECT_FALSE(testing::Contains(second.out, "Setup is already running.")) << second.out;
  const auto first = box.Run({(dir / "First.exe").string()}, "welcome cancel\n");
  EXPECT_TRUE(testing::Contains(first.out, "Setup is already running.")) << first.out;
  EXPECT_NE(first.exit_code, 2) << first.out;
  for (const int fd : held) close(fd);
}

}  // namespace
}  // namespace velna::install
