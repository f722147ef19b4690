// The run index under a data folder whose path holds "=" (a byte settings keys cannot hold):
// a killed run there is still found and undone, and a run that ended leaves no entry behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "install/archive/archive_format.h"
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

TEST(RunIndexKeys, AnEqualsSignInTheDataFolderLosesNoRun) {
  testsupport::TempDir dir;
  const fs::path root = dir / "saves=1";
  testing::InstallerSandbox box(root / "box");
  const fs::path game = root / "box" / "game", setup = dir / "Quest.exe";
  const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\n"
                           "DefInstallFolder=" + Win(game) + "\r\n";
  ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                        {{"QBII", Bytes(info)},
                                         {"Src\\first.txt", Bytes("first")},
                                         {"Src\\data\\after.txt", Bytes("after")}}),
            0);
  // Killed while it writes its first file: the next start finds the run and undoes it.
  const auto killed = box.Run({setup.string()}, testing::kInstallReplacing,
                              {std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS,
                               "VELNA_FAULT_KILL_STATX=1"});
  ASSERT_NE(killed.exit_code, 0) << killed.out;
  ASSERT_FALSE(box.Leftovers().empty());
  const auto next = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(next.exit_code, 2) << next.out;
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  EXPECT_FALSE(fs::exists(game / "first.txt"));
  // A whole run takes its entry along: the start after it names nothing.
  const auto whole = box.Run({setup.string()}, testing::kInstallReplacing);
  ASSERT_EQ(whole.exit_code, 0) << whole.out;
  const auto after = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(after.exit_code, 2) << after.out;
  EXPECT_EQ(after.out.find("cut off"), std::string::npos) << after.out;
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  for (const std::string& v : testing::IniValues(box.windows / "installs.ini"))
    ADD_FAILURE() << "left in the run index: " << v;
}

}  // namespace
}  // namespace velna::install
