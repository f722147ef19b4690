// A killed run's list names the folders it made: the next start removes those that are empty
// where a rollback may act (inside the install folder), and leaves a folder the list names
// outside it, empty or not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace rolled_back_folders {

namespace fs = std::filesystem;

std::vector<uint8_t> AsBytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(RolledBackFolders, OnlyFoldersInsideTheInstallFolderAreRemoved) {
  testsupport::TempDir dir;
  testing::InstallerSandbox box(dir / "box");
  const fs::path game = dir / "box" / "game", setup = dir / "Quest.exe";
  fs::create_directories(game);
  const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                           testing::Win(game) + "\r\n[DLLFiles]\r\n";
  ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, {{"QBII", AsBytes(info)}, {"Src\\a.txt", AsBytes("a")}}),
            0);
  ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);

  const fs::path made = game / "maps", outside = dir / "box" / "saves";
  fs::create_directories(made);
  fs::create_directories(outside);
  const fs::path run = box.windows / "_qbkill01";
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all);
  testing::WriteBytes(run / "_qblist", AsBytes(testing::ListHead() + testing::ListRecord(testing::Win(outside) + "\\", 0) +
                                               testing::ListRecord(testing::Win(made) + "\\", 0)));
  testing::WriteBytes(run / "_qblog", AsBytes("[Folder]\r\nInstallDir=" + testing::Win(game) + "\r\n"));
  testing::WriteBytes(box.windows / "installs.ini", AsBytes("[Runs]\r\n" + testing::Win(run) + "=1\r\n"));

  const auto next = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(next.exit_code, 2) << next.out;
  EXPECT_FALSE(fs::exists(made)) << "made by the run, empty";
  EXPECT_TRUE(fs::is_directory(outside)) << "outside the install folder";
  EXPECT_FALSE(fs::exists(run));
}

// An empty "Program Files" (with its "Common Files") that was there before a run is the
// player's: a cancelled run leaves both as they were; ones the run made go again.
TEST(RolledBackFolders, AnEmptyProgramFilesThatWasThereStaysAfterACancel) {
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "there before" : "made by the run");
    testsupport::TempDir dir;
    testing::InstallerSandbox box(dir / "box");
    const fs::path setup = dir / "Quest.exe";
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nDefInstallFolder={ProgramFiles}\\Quest\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, {{"QBII", AsBytes(info)}, {"Src\\a.txt", AsBytes("a")}}),
              0);
    const fs::path common = box.program_files / "Common Files";
    if (existed) fs::create_directories(common);
    for (const int start : {1, 2}) {
      SCOPED_TRACE("start " + std::to_string(start));
      const auto run = box.Run({setup.string()}, "welcome next\nfolder cancel\nquestion yes\n");
      EXPECT_EQ(run.exit_code, 2) << run.out;
      EXPECT_EQ(fs::is_directory(box.program_files), existed);
      EXPECT_EQ(fs::is_directory(common), existed);
    }
  }
}

}  // namespace rolled_back_folders
}  // namespace velna::install
