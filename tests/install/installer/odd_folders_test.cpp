// The setup starts from any folder a Linux file system allows: its own folder's name may hold
// ":" or "\", its per-user folder may lie on a file system that runs nothing.
#include <gtest/gtest.h>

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
namespace {

namespace fs = std::filesystem;

constexpr char kAnswers[] = "welcome next\nfolder install\ncompletion ok\n";

class OddFolders : public ::testing::Test {
 protected:
  // The setup in `folder` (below the test's own), installing to "game".
  fs::path MakeSetupIn(const std::string& folder) {
    // Made where its path has a Windows form, then moved.
    const fs::path setup = dir / "made" / "Game.exe";
    fs::remove_all(dir / "made");
    fs::create_directories(setup.parent_path());
    const std::string info = "[General]\r\nTitle=Odd\r\nLanguage=1\r\nDefInstallFolder=" +
                             testing::Win(game) + "\r\n";
    EXPECT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", {info.begin(), info.end()}}, {"Src\\a", {'a'}}}),
              0);
    fs::remove_all(dir / folder);
    fs::rename(dir / "made", dir / folder);
    return dir / folder / "Game.exe";
  }

  testsupport::TempDir dir;
  fs::path game = dir / "game";
  testing::InstallerSandbox sandbox{dir / "player"};
};

TEST_F(OddFolders, ASetupFolderWhoseNameHasNoWindowsFormInstalls) {
  for (const char* folder : {"dl 12:30", "back\\slash", "a:b\\c"}) {
    SCOPED_TRACE(folder);
    fs::remove_all(game);
    const auto run = sandbox.Run({MakeSetupIn(folder).string()}, kAnswers);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(testing::ReadBytes(game / "a"), std::vector<uint8_t>{'a'}) << run.out;
  }
}

// The per-user folder on a noexec mount (in a mount namespace of the test's own): the installer's
// copy there cannot run, and the setup installs by itself.
TEST_F(OddFolders, APerUserFolderOnANoexecMountInstalls) {
  const fs::path setup = MakeSetupIn("cd");
  const auto run = sandbox.Run({"/usr/bin/unshare", "-rm", "/bin/sh", "-c",
                                "mount -t tmpfs -o noexec tmpfs \"$0\" || exit 97; exec \"$1\"",
                                sandbox.data.string(), setup.string()},
                               kAnswers);
  if (run.exit_code == 97 || run.err.find("unshare:") != std::string::npos ||
      !fs::exists("/usr/bin/unshare"))
    GTEST_SKIP() << "a noexec mount needs a user and mount namespace (unshare): " << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(testing::ReadBytes(game / "a"), std::vector<uint8_t>{'a'}) << run.out;
}

}  // namespace
}  // namespace velna::install
