// The setup starts from any folder a Linux file system allows: its own folder's name and its own
// name may hold ":" or "\" (so may a folder typed to install to), its per-user folder may lie
// on a file system that runs nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/install_limits.h"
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
  // The setup in `folder` (below the test's own), installing to "game", saved as `name` (its
  // volumes named after it, as a player renames a set).
  fs::path MakeSetupIn(const std::string& folder, const std::string& name = "Game.exe",
                       uint32_t volume_size = kSingleFile) {
    // Made where its path has a Windows form, then moved and renamed.
    const fs::path setup = dir / "made" / "Game.exe";
    fs::remove_all(dir / "made");
    fs::create_directories(setup.parent_path());
    const std::string info = "[General]\r\nTitle=Odd\r\nLanguage=1\r\nDefInstallFolder=" +
                             testing::Win(game) + "\r\n";
    EXPECT_EQ(testing::WriteRunnableSetup(setup, volume_size,
                                          {{"QBII", {info.begin(), info.end()}}, {"Src\\a", {'a'}}}),
              0);
    const std::string base = name.substr(0, name.rfind('.'));
    for (const auto& e : fs::directory_iterator(dir / "made")) {
      const std::string ext = e.path().extension().string();
      fs::rename(e.path(), dir / "made" / (ext == ".exe" ? name : base + ext));
    }
    fs::remove_all(dir / folder);
    fs::rename(dir / "made", dir / folder);
    return dir / folder / name;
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

// A setup saved under a name with ":" or "\\" (a download renamed), one file or a volume set
// renamed with it: the same bytes install as under any other name.
TEST_F(OddFolders, ASetupSavedUnderANameWithAColonOrABackslashInstalls) {
  struct Case {
    const char* name;
    uint32_t volume_size;
  };
  // The entries end past the stub and the header: a volume size just behind them splits them.
  for (const Case& c : {Case{"Game 12:30.exe", kSingleFile}, Case{"Game:v2.exe", kSingleFile},
                        Case{"Game\\v3.exe", kSingleFile}, Case{"G:1.exe", StubSize + 100},
                        Case{"G\\2.exe", StubSize + 100}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(game);
    const fs::path setup = MakeSetupIn("cd", c.name, c.volume_size);
    if (c.volume_size != kSingleFile) {
      const std::string base = c.name;
      ASSERT_TRUE(fs::exists(dir / "cd" / (base.substr(0, base.rfind('.')) + ".001")));
    }
    const auto run = sandbox.Run({setup.string()}, kAnswers);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(testing::ReadBytes(game / "a"), std::vector<uint8_t>{'a'}) << run.out;
  }
}

// A folder typed to install to whose names hold ":" or "\\" is the folder typed: made when it
// is missing (after asking) and installed to.
TEST_F(OddFolders, ATypedInstallFolderWithAColonOrABackslashIsTakenAsTyped) {
  const fs::path setup = MakeSetupIn("cd");
  for (const char* name : {"Quest: Part 2", "back\\slash"}) {
    SCOPED_TRACE(name);
    const fs::path typed = dir / "Games" / name;
    const auto run = sandbox.Run({setup.string()}, "welcome next\nfolder install " + typed.string() +
                                                      "\nquestion yes\ncompletion ok\n");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("'" + typed.string() + "'"), std::string::npos) << run.out;
    EXPECT_EQ(testing::ReadBytes(typed / "a"), std::vector<uint8_t>{'a'}) << run.out;
  }
  EXPECT_FALSE(fs::exists(dir / "Games" / "back"));
}

// A typed install folder as long as the installer's names beside its files leave room for
// ("\_qb", a serial of 8 and a tag of 2 hex digits, "_" between) installs; a byte longer is
// refused by name before anything is made there, and the folder page asks again.
TEST_F(OddFolders, ATypedInstallFolderIsTakenUpToTheRoomOfTheNamesBesideItsFiles) {
  const size_t room = std::strlen("\\_qb12345678_80");
  const fs::path setup = MakeSetupIn("cd");
  const fs::path games = dir / "Games";
  const size_t fixed = testing::Win(games).size() + 1;
  ASSERT_LT(fixed + 20, kPathSize - room) << "the test's folder is too long for this test";
  for (const size_t length : {kPathSize - room - 1, kPathSize - room}) {
    SCOPED_TRACE(length);
    const fs::path typed = games / std::string(length - fixed, 'g');
    ASSERT_EQ(testing::Win(typed).size(), length);
    fs::create_directories(typed);
    const bool fits = length + room < kPathSize;
    const auto run = sandbox.Run({setup.string()}, "welcome next\nfolder install " + typed.string() +
                                                      (fits ? "\ncompletion ok\n" : "\nfolder cancel\nquestion yes\n"));
    EXPECT_EQ(run.exit_code, fits ? 0 : 2) << run.out << run.err;
    const std::string refusal = "The path '" + typed.string() + "' is too long or unreadable.";
    EXPECT_EQ(run.out.find(refusal) != std::string::npos, !fits) << run.out;
    if (fits) {
      EXPECT_EQ(testing::ReadBytes(typed / "a"), std::vector<uint8_t>{'a'}) << run.out;
    } else {
      EXPECT_TRUE(fs::is_empty(typed)) << run.out;
    }
    fs::remove_all(games);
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
