// The bundled demo game as a player gets it: staged with the runtime, packed by the packager,
// installed by the stub headless, started; and an abort half-way that puts everything back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/packager_fixture.h"
#include "install/archive/archive_format.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tools/demo/demo_game.h"

namespace velna::install {
namespace {

using testing::InstallerSibling;

namespace fs = std::filesystem;

class DemoInstall : public ::testing::Test {
 protected:
  DemoInstall() : box(pack.root / "box") { game = box.program_files / "벨나 데모"; }
  // The demo game staged, with the runtime when the test starts it (the test build's runtime
  // is large: packing it takes most of a minute).
  void Build(bool with_runtime) {
    EXPECT_TRUE(demo::MakeDemoGame(pack.src, {}));
    if (with_runtime) fs::copy_file(VELNA_RUNTIME_PROGRAM, pack.src / "velnarun");
    pack.WriteIni(
        "[Install file language]\nLanguage=0\n[Install file volume size]\nVolumeSize=-1\n");
    pack.SetCommandLine(testing::Utf(testing::Win(pack.src)) +
                        "|벨나 데모|{ProgramFiles}\\벨나 데모|" +
                        testing::Utf(testing::Win(pack.out / "Quest")));
    pack.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_EQ(pack.Build(), 1);
  }
  size_t FileCount() const {
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(pack.src))
      n += e.is_regular_file() ? 1 : 0;
    return n;
  }

  testing::PackagerFixture pack;
  testing::InstallerSandbox box;
  fs::path game;
};

TEST_F(DemoInstall, InstallsWholeAndStartsHeadless) {
  Build(true);
  const auto run =
      box.Run({pack.Setup().string()}, "welcome next\nfolder install\ncompletion ok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  for (const auto& e : fs::recursive_directory_iterator(pack.src)) {
    const fs::path there = game / fs::relative(e.path(), pack.src);
    if (e.is_regular_file()) {
      EXPECT_EQ(testing::ReadBytes(there), testing::ReadBytes(e.path())) << there;
    }
  }
  EXPECT_EQ(fs::status(game / "velnarun").permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);
  // The log and the run's temporary files are gone with the run.
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  EXPECT_TRUE(fs::is_empty(box.tmp));
  // The installed runtime starts from its folder without a display (its help on standard
  // output, as a command line's help is, then its end).
  const auto started =
      testing::RunCommand({(game / "velnarun").string(), "?"},
                          {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(started.exit_code, 0) << started.err;
  EXPECT_NE(started.out.find("[/W]"), std::string::npos) << started.out << started.err;
}

TEST_F(DemoInstall, AnAbortHalfWayPutsEverythingBack) {
  Build(false);
  ASSERT_EQ(box.Run({pack.Setup().string()}, "welcome cancel\n").exit_code, 2);
  const auto before = box.Snapshot();
  const auto run =
      box.Run({pack.Setup().string()}, "welcome next\nfolder install\nabort " +
                                           std::to_string(FileCount() / 2) + "\nquestion yes\n");
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos) << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
}

// A player's folder that already holds the game's folders, a file of the player's that the
// game also has, and 1,536 files named as the installer names its temporary files and backups:
// the very names it tries first, found by following its log as it grows. An aborted install
// leaves everything exactly as it was and ends with 2; a finished one adds the game's files and
// leaves every file of the player's as it was, but the one the player let it replace.
TEST_F(DemoInstall, APlayersFolderOfInstallerNamesIsLeftAsItWas) {
  Build(false);
  ASSERT_EQ(box.Run({pack.Setup().string()}, "welcome cancel\n").exit_code, 2);
  std::string why;
  const auto setup = testing::DecodeSetup(pack.Setup(), StubSize, why);
  ASSERT_TRUE(setup) << why;
  std::vector<fs::path> files;
  for (const auto& e : setup->entries) {
    if (e.name.rfind("Src\\", 0) != 0) continue;
    std::string rel = testing::Utf(e.name.substr(4));
    std::replace(rel.begin(), rel.end(), '\\', '/');
    if (rel.back() == '/') {
      fs::create_directories(game / rel);
    } else {
      files.push_back(game / rel);
    }
  }
  ASSERT_GT(files.size(), 10u);
  const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};
  testing::WriteBytes(files[0], mine);  // the game has a file of this name too
  testing::WriteBytes(game / "save.dat", mine);
  // The log's list grows by a record per name: a temporary file's, then the file's (with "*"
  // when it replaced one, whose backup is named by that record's place).
  constexpr size_t kPlanted = 1536, kRecordBytes = testing::kListRecordTail;
  const size_t per_file = kPlanted / files.size();
  ASSERT_LT(per_file, 99u);
  size_t serial = testing::kListHeadBytes, planted = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    // The first file's backup takes one of its names.
    const size_t taken = i == 0 ? per_file + kPlanted % files.size() - 1 : per_file;
    for (size_t tag = 0; tag < taken; ++tag, ++planted)
      testing::WriteBytes(InstallerSibling(files[i], serial, static_cast<int>(tag)), mine);
    serial += 1 + testing::Win(InstallerSibling(files[i], serial, static_cast<int>(taken))).size() + kRecordBytes;
    if (i == 0) {
      testing::WriteBytes(InstallerSibling(files[i], serial, 0x80), mine);
      ++planted;
    }
    serial += 1 + testing::Win(files[i]).size() + (i == 0 ? 1 : 0) + kRecordBytes;
  }
  ASSERT_EQ(planted, kPlanted);
  const auto before = box.Snapshot();

  const auto aborted = box.Run({pack.Setup().string()},
                               "welcome next\nfolder install\nreplace yes\nabort " +
                                   std::to_string(files.size() / 2) + "\nquestion yes\n");
  EXPECT_EQ(aborted.exit_code, 2) << aborted.out;
  EXPECT_EQ(aborted.out.find("[unexpected]"), std::string::npos) << aborted.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");

  const auto finished = box.Run({pack.Setup().string()},
                                "welcome next\nfolder install\nreplace yes\ncompletion ok\n");
  EXPECT_EQ(finished.exit_code, 0) << finished.out;
  EXPECT_EQ(finished.out.find("[unexpected]"), std::string::npos) << finished.out;
  const auto after = box.Snapshot();
  const std::string replaced = fs::relative(files[0], box.root).string();
  for (const auto& [name, value] : before) {
    const auto it = after.find(name);
    if (name != replaced) {
      EXPECT_TRUE(it != after.end() && it->second == value) << name;
    }
  }
  for (const auto& [name, value] : after) {
    if (before.count(name) == 0) {
      EXPECT_NE(fs::path(name).filename().string().rfind("_qb", 0), 0u) << name;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(fs::is_regular_file(files[i])) << files[i];
  EXPECT_NE(testing::ReadBytes(files[0]), mine);
}

}  // namespace
}  // namespace velna::install
