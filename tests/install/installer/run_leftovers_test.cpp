// What runs of the installer leave in its per-user folder: the next start removes what a kill
// left of the installer's own making and nothing else, and never takes a run that is starting
// for one that was killed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/installer/installer_init.h"
#include "install/installer/interrupted_runs.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Win;
namespace fs = std::filesystem;

class RunLeftovers : public ::testing::Test {
 protected:
  RunLeftovers() : box(dir / "box") {}
  void SetUp() override {
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nDefInstallFolder=" +
                             Win(dir / "box" / "game") + "\r\n[DLLFiles]\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, {{"QBII", Bytes(info)}, {"Src\\a.txt", Bytes("a")}}),
              0);
    ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  }
  // A run folder of the installer's naming, private, named by the index.
  fs::path RunFolder(const std::string& name) const {
    const fs::path folder = box.windows / name;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    std::ofstream(box.windows / "installs.ini", std::ios::app)
        << "[Runs]\r\n" << Win(folder) << "=1\r\n";
    return folder;
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path setup = dir / "Quest.exe";
};

// What kills at each point leave: the temporary file of the install information beside it
// ("_qb0_0"), a run folder with nothing in it, a half-copied stub, a run index and a registry
// stand-in half-rewritten. (A run's entry is made after its folder: an entry whose folder is
// missing is a run whose folder was lost, kept and named.) The player's file and a temporary another run still
// holds stay.
TEST_F(RunLeftovers, TheNextStartRemovesWhatAKillLeftAndNothingElse) {
  const fs::path extracting = RunFolder("_qb000007");
  testing::WriteBytes(extracting / "_qblog", Bytes("[Folder]\r\n"));
  testing::WriteBytes(extracting / "_qb0_0", Bytes("[General]\r\nTit"));
  const fs::path empty = RunFolder("_qb000008");
  const std::vector<fs::path> planted = {box.windows / "_qbAb12Cd",
                                         box.windows / "installs.ini.Xy34Zw",
                                         box.windows / "registry.ini.Qr56St"};
  testing::WriteBytes(planted[0], std::vector<uint8_t>(StubSize, 0x7F));
  for (size_t i = 1; i < planted.size(); ++i) testing::WriteBytes(planted[i], Bytes("[Runs]\r\n"));
  const fs::path player = box.windows / "letter.txt", held = box.windows / "WININIT.INI.Hd78Ld";
  testing::WriteBytes(player, Bytes("the player's"));
  testing::WriteBytes(held, Bytes("[Rename]\r\n"));
  const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);

  const auto start = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(start.exit_code, 2) << start.out;
  for (const auto& gone : {extracting, empty, planted[0], planted[1], planted[2]})
    EXPECT_FALSE(fs::exists(gone)) << gone;
  EXPECT_TRUE(testing::IniValues(box.windows / "installs.ini").empty());
  EXPECT_EQ(testing::ReadBytes(player), Bytes("the player's"));
  EXPECT_TRUE(fs::exists(held));
  close(holder);
  // Once nobody holds it, the next start takes it too: then no "_qb" file is left anywhere.
  EXPECT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  EXPECT_FALSE(fs::exists(held));
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

// A killed run's log read with bounds: counts far beyond what it holds end the start at once,
// and a folder it names outside its install folder (here the one above it) stays.
TEST_F(RunLeftovers, AKilledRunsLogIsReadWithinWhatItHolds) {
  const fs::path outer = dir / "box" / "outer", killed = RunFolder("_qb000006");
  fs::create_directories(outer);
  testing::WriteBytes(killed / "_qblist", Bytes(testing::ListHead()));
  testing::WriteBytes(killed / "_qblog",
                      Bytes("[Folder]\r\nInstallDir=" + Win(outer / "game") +
                            "\r\nFolderCount=2000000000\r\n1=" + Win(outer) +
                            "\r\n[Store]\r\nStoreCount=2147483647\r\n[Rename]\r\n"
                            "RenameCount=2147483647\r\n"));
  const auto start = box.Run({"/usr/bin/timeout", "60", setup.string()}, "welcome cancel\n");
  EXPECT_EQ(start.exit_code, 2) << start.out;
  EXPECT_TRUE(fs::is_directory(outer));
  EXPECT_FALSE(fs::exists(killed));
}

// A run folder swapped for a link (to the home, say) while the run's files are removed: nothing
// behind the link goes.
TEST_F(RunLeftovers, ARunFolderSwappedForALinkLosesNothingThroughIt) {
  const fs::path home = dir / "elsewhere", run = box.windows / "_qb000005";
  const std::vector<std::string> names = {"_qbinfo", "_qblog", "_qblist", "_qbdone", "_qbend",
                                          "_qb0_0"};
  for (const auto& name : names) dir.Write("elsewhere/" + name, "the player's");
  fs::create_directory_symlink(home, run);
  static InstallerState state;
  std::memset(&state, 0, sizeof state);
  state.log_list_fd = state.run_folder_fd = -1;
  std::strcpy(state.variables[kWinDir], Win(box.windows).c_str());
  std::strcpy(state.temp_folder, Win(run).c_str());
  NameRunFiles(&state);
  CleanupInstaller(&state);
  for (const auto& name : names) EXPECT_TRUE(fs::exists(home / name)) << name;
  EXPECT_TRUE(fs::is_symlink(run));
}

// A setup started while another is making its run folder (here the test, holding the Windows
// folder's lock as a starting run does, between making the folder and locking it) waits for it,
// and then leaves that run alone.
TEST_F(RunLeftovers, ASecondSetupNeverTakesARunThatIsStartingForAKilledOne) {
  const int folder = open(box.windows.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  const fs::path first = RunFolder("_qb000000");
  struct stat facts;
  ASSERT_EQ(stat(box.windows.c_str(), &facts), 0);

  testing::CommandResult second;
  bool done = false;
  std::thread runner([&] {
    second = box.Run({setup.string()}, "welcome cancel\n");
    __atomic_store_n(&done, true, __ATOMIC_RELEASE);
  });
  // Until the second setup waits for the lock (or, were it not to wait, has ended).
  while (!__atomic_load_n(&done, __ATOMIC_ACQUIRE) && !testing::SomeoneWaitsFor(facts.st_ino))
    std::this_thread::yield();
  // The first run's folder, locked, with its list: it is running.
  const int list = open(first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(list, 0);
  ASSERT_EQ(flock(list, LOCK_EX | LOCK_NB), 0);
  testing::WriteBytes(first / "_qblist", Bytes(testing::ListHead()));
  close(folder);
  runner.join();
  EXPECT_EQ(second.exit_code, 2) << second.out;
  EXPECT_TRUE(fs::exists(first / "_qblist"));
  EXPECT_EQ(testing::IniValues(box.windows / "installs.ini"),
            std::vector<std::string>{"Runs/" + Win(first) + "=1"});
  close(list);
}

}  // namespace
}  // namespace velna::install

namespace velna::install {
namespace {

// The start's sweep of the Windows folder takes only what the installer names its temporaries
// ("_qb" and six characters, "….ini.XXXXXX") and nobody holds; names a character off stay.
TEST_F(RunLeftovers, TheSweepTakesOnlyTheInstallersOwnTemporaryNames) {
  const std::vector<std::string> taken = {"_qbAb12Cd", "registry.ini.x1Y2z3", "Game.INI.abcdef"};
  const std::vector<std::string> kept = {"_qbAb12C",        "_qbAb12Cde",        ".icons",
                                         "x.i123456789",    "registry.ini.x1Y2z", "registry.ini.x1Y2z3a",
                                         "registry.inx.x1Y2z3", "registry_ini.x1Y2z3", "_qAb12Cde"};
  for (const auto& n : taken) testing::WriteBytes(box.windows / n, Bytes("left by a kill"));
  for (const auto& n : kept) testing::WriteBytes(box.windows / n, Bytes("the player's"));
  EXPECT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  for (const auto& n : taken) EXPECT_FALSE(fs::exists(box.windows / n)) << n;
  for (const auto& n : kept) EXPECT_EQ(testing::ReadBytes(box.windows / n), Bytes("the player's")) << n;
}

}  // namespace
}  // namespace velna::install
