// The setup's own files on a volume that keeps no modes (the player's data folder on exFAT:
// every file shows 0777): its install information, store and run folders are the player's own
// all the same, told by their owner; and what it cannot read of its own stops it in words.
// Tried through a modeless view of the data folder (preloaded:
// tests/support_preload/file_system_faults.cpp), and on a real exFAT volume where the machine
// can mount one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/exfat_volume.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Contains;
using testing::Win;
namespace fs = std::filesystem;

class ModelessVolume : public ::testing::Test {
 protected:
  // The player's machine below `root` (its data folder there, and the game folder).
  void Prepare(const fs::path& root) {
    box = std::make_unique<testing::InstallerSandbox>(root);
    game = root / "game";
    fs::create_directories(game);
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             Win(game) + "\r\n[DLLFiles]\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", Bytes(info)},
                                           {"Src\\first.txt", Bytes("first")},
                                           {"Src\\data\\big.bin", testing::RandomData(1u << 20, 3)},
                                           {"Src\\after.txt", Bytes("after")}}),
              0);
  }
  testing::CommandResult Run(const std::string& answers, std::vector<std::string> env) const {
    if (!env.empty()) env.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
    return box->Run({setup.string()}, answers, env);
  }
  // A whole install: the game named, into the folder its information names, nothing beside the
  // setup file.
  void ExpectInstalled(const testing::CommandResult& run) const {
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "This will install Quest on your computer.")) << run.out;
    EXPECT_EQ(testing::ReadBytes(game / "first.txt"), Bytes("first"));
    EXPECT_EQ(testing::ReadBytes(game / "after.txt"), Bytes("after"));
    EXPECT_FALSE(fs::exists(dir / "first.txt"));
    EXPECT_EQ(run.err.find("[set aside]"), std::string::npos) << run.err;
  }

  testsupport::TempDir dir;
  std::unique_ptr<testing::InstallerSandbox> box;
  fs::path game, setup = dir / "Quest.exe";
};

// Caught before: the setup set its own install information aside (group- and other-writable,
// as the volume shows every file) and installed an untitled game beside the setup file, with 0;
// a killed run's folder there was never undone, only warned of at every start.
TEST_F(ModelessVolume, TheSetupsOwnFilesAreItsOwnWhereTheVolumeKeepsNoModes) {
  Prepare(dir / "box");
  const std::string modeless = "VELNA_FAULT_NO_MODES=" + box->data.string();
  ExpectInstalled(Run(testing::kInstallReplacing, {modeless}));
  // Again over it, killed half-way (at data\big.bin): the next start undoes it.
  const auto before = box->Snapshot();
  const auto killed = Run("welcome next\nfolder install\nreplace nomore\nreplace yes\n",
                          {modeless, "VELNA_FAULT_KILL_STATX=3"});
  EXPECT_EQ(killed.exit_code, -1) << killed.out;
  const auto next = Run("welcome cancel\n", {modeless});
  EXPECT_EQ(next.exit_code, 2) << next.out;
  EXPECT_FALSE(Contains(next.out, "half")) << next.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box->Snapshot()), "") << next.out;
  EXPECT_TRUE(box->Leftovers().empty()) << ::testing::PrintToString(box->Leftovers());
}

// The install information it wrote shows another owner (put there by another user): it is
// not read, and the setup stops, saying which file, with 255; nothing is installed anywhere.
TEST_F(ModelessVolume, InstallInformationItCannotReadStopsTheSetupInWords) {
  Prepare(dir / "box");
  ASSERT_EQ(box->Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  const auto before = box->Snapshot();
  const fs::path info = box->windows / "_qb000000" / "_qbinfo";
  const auto run = Run(testing::kInstallReplacing, {"VELNA_FAULT_FOREIGN=" + info.string()});
  EXPECT_EQ(run.exit_code, 255) << run.out;
  EXPECT_TRUE(Contains(run.out, "Can't read install information '" + info.string() + "'.\n\nAborting installation."))
      << run.out;
  EXPECT_FALSE(Contains(run.out, "[welcome]")) << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box->Snapshot()), "");
  EXPECT_TRUE(fs::is_empty(game));
  EXPECT_FALSE(fs::exists(dir / "first.txt"));
}

// The same on a real exFAT volume: the player's home, data and temporary folders on it.
TEST_F(ModelessVolume, OnARealExfatDataFolderTheSetupInstallsWhole) {
  testing::ExfatVolume volume(dir / "exfat");
  if (!volume.Mounted()) GTEST_SKIP() << volume.Why();
  Prepare(volume.Folder() / "box");
  ExpectInstalled(Run(testing::kInstallReplacing, {}));
  EXPECT_TRUE(box->Leftovers().empty()) << ::testing::PrintToString(box->Leftovers());
}

}  // namespace
}  // namespace velna::install
