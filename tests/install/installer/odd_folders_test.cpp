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

// Where the setup truly cannot start, its box says why and names the path: a name in the
// per-user folder that holds the other kind than the installer keeps there.
TEST_F(OddFolders, ANameTakenInThePerUserFolderIsNamedInTheBox) {
  struct Case {
    const char* name;
    bool folder;  // planted as a folder (else as a file)
  };
  for (const Case& c : {Case{"installs.ini", true}, Case{"VlnInst10.exe", true},
                        Case{"system", false}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(sandbox.windows);
    fs::create_directories(sandbox.windows);
    const fs::path taken = sandbox.windows / c.name;
    if (c.folder) {
      fs::create_directories(taken / "inside");
    } else {
      testing::WriteBytes(taken, std::vector<uint8_t>{'x'});
    }
    const auto run = sandbox.Run({MakeSetupIn("cd").string()}, kAnswers);
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    EXPECT_NE(run.out.find("Can't initialize installation."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("'" + taken.string() + "'"), std::string::npos) << run.out;
    const bool why = run.out.find("is taken by a file or folder of another kind") !=
                         std::string::npos ||
                     run.out.find("다른 종류의 파일이나 폴더가 차지하고") != std::string::npos;
    EXPECT_TRUE(why) << run.out;
    EXPECT_FALSE(fs::exists(game / "a"));
  }
}

}  // namespace
}  // namespace velna::install
