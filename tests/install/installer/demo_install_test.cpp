// The bundled demo game as a player gets it: staged with the runtime, packed by the packager,
// installed by the stub headless, started; and an abort half-way that puts everything back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/packager_fixture.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/win_paths.h"
#include "tools/demo/demo_game.h"

namespace velna::install {
namespace {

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
  // The installed runtime starts from its folder without a display (its help, then its end).
  const auto started = testing::RunCommand({(game / "velnarun").string(), "?"},
                                           {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(started.exit_code, 0) << started.err;
  EXPECT_NE(started.err.find("[/W]"), std::string::npos) << started.err;
}

TEST_F(DemoInstall, AnAbortHalfWayPutsEverythingBack) {
  Build(false);
  ASSERT_EQ(box.Run({pack.Setup().string()}, "welcome cancel\n").exit_code, 0);
  const auto before = box.Snapshot();
  const auto run =
      box.Run({pack.Setup().string()}, "welcome next\nfolder install\nabort " +
                                           std::to_string(FileCount() / 2) + "\nquestion yes\n");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos) << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
}

}  // namespace
}  // namespace velna::install
