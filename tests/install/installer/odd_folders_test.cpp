// The setup starts from any folder a Linux file system allows: its own folder's name and its own
// name may hold ":" or "\" (so may a folder typed to install to), its per-user folder may lie
// on a file system that runs nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/installer/install_log.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

constexpr char kAnswers[] = "welcome next\nfolder install\ncompletion ok\n";

// A folder of its own below "/tmp", whatever the temporary folder's length: the tests of path
// lengths build their paths there. Empty when none could be made.
class ShortDir {
 public:
  ShortDir() {
    char name[] = "/tmp/vlnXXXXXX";
    if (mkdtemp(name) != nullptr) path = name;
  }
  ~ShortDir() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  ShortDir(const ShortDir&) = delete;
  ShortDir& operator=(const ShortDir&) = delete;

  fs::path path;
};

// `base` with folders of 'x' behind it, `length` bytes in all (base shorter).
std::string PaddedPath(const fs::path& base, size_t length) {
  std::string padded = base.string();
  while (padded.size() < length) {
    const size_t room = length - padded.size();
    size_t take = std::min<size_t>(room - 1, 200);
    if (room - 1 - take == 1) --take;
    padded += "/" + std::string(take, 'x');
  }
  return padded;
}

// The folder page's words for a folder that leaves no room for the game's longest name.
bool SaysTooLongForTheGame(const std::string& out, const std::string& folder) {
  return out.find("The path '" + folder + "' is too long for this game: its longest file name does not fit below it.") !=
         std::string::npos;
}

class OddFolders : public ::testing::Test {
 protected:
  // The setup in `folder` (below the test's own), installing to "game", saved as `name` (its
  // volumes named after it, as a player renames a set).
  // `def_folder` (Windows form) is the install folder it offers, "game" when empty; `files` its
  // program files.
  fs::path MakeSetupIn(const std::string& folder, const std::string& name = "Game.exe",
                       uint32_t volume_size = kSingleFile, const std::string& def_folder = "",
                       const std::vector<testing::EntrySpec>& files = {{"Src\\a", {'a'}}}) {
    // Made where its path has a Windows form, then moved and renamed.
    const fs::path setup = dir / "made" / "Game.exe";
    fs::remove_all(dir / "made");
    fs::create_directories(setup.parent_path());
    const std::string info = "[General]\r\nTitle=Odd\r\nLanguage=1\r\nDefInstallFolder=" +
                             (def_folder.empty() ? testing::Win(game) : def_folder) + "\r\n";
    std::vector<testing::EntrySpec> entries = {{"QBII", {info.begin(), info.end()}}};
    entries.insert(entries.end(), files.begin(), files.end());
    EXPECT_EQ(testing::WriteRunnableSetup(setup, volume_size, entries), 0);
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

// A setup saved under a name that has no Windows form (bytes that are no UTF-8 text: a name
// made on a system of another code page; or 255 bytes, past what a Windows path holds with its
// folder) installs, a copy of it alike; a relative install folder lies beside it as for any
// setup. Its volumes, named after it, cannot be found: a set so named says to rename it.
TEST_F(OddFolders, ASetupSavedUnderANameWithoutAWindowsFormInstallsOrSaysToRenameIt) {
  const std::string cp949 = "\xB0\xD4\xC0\xD3";  // "게임" in CP949
  struct Case {
    const char* what;
    std::string name;
    uint32_t volume_size;
    bool relative;  // the install folder offered is relative: beside the setup
  };
  const Case cases[] = {
      {"0xFF", "Game\xFF.exe", kSingleFile, false},
      {"CP949", cp949 + ".exe", kSingleFile, false},
      {"a copy, CP949 and 0xFF", cp949 + " copy\xFF.exe", kSingleFile, true},
      {"255 bytes", std::string(251, 'g') + ".exe", kSingleFile, false},
      {"255 bytes", std::string(251, 'g') + ".exe", kSingleFile, true},
      {"0xFF", "G\xFF.exe", StubSize + 100, false},
      {"CP949", cp949 + ".exe", StubSize + 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.volume_size == kSingleFile ? "" : ", volumes") +
                 (c.relative ? ", relative" : ""));
    fs::remove_all(game);
    const fs::path setup = MakeSetupIn("cd", c.name, c.volume_size, c.relative ? "Beside" : "");
    const fs::path installed = c.relative ? dir / "cd" / "Beside" / "a" : game / "a";
    const auto run = sandbox.Run({setup.string()}, kAnswers);
    if (c.volume_size == kSingleFile) {
      EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
      EXPECT_EQ(testing::ReadBytes(installed), std::vector<uint8_t>{'a'}) << run.out;
    } else {
      EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
      EXPECT_NE(run.out.find("[error] Velna installer\nThe name of this install file cannot be read. "
                             "Rename it (and its volumes, if any) and start it again.\n"),
                std::string::npos)
          << run.out;
      EXPECT_FALSE(fs::exists(installed));
    }
    EXPECT_EQ(run.out.find("corrupted"), std::string::npos) << run.out;
    EXPECT_TRUE(sandbox.Leftovers().empty()) << ::testing::PrintToString(sandbox.Leftovers());
  }
}

// A typed folder without a Windows form (bytes that are no text, a path longer than a Windows
// path may be) is refused at the page in words, the typed bytes that are no text shown as "?".
TEST_F(OddFolders, ATypedFolderWithoutAWindowsFormIsRefusedInWords) {
  const fs::path setup = MakeSetupIn("cd");
  std::string long_path = dir.Path().string();
  while (long_path.size() < 270) long_path += "/" + std::string(40, 'l');
  struct Case {
    std::string typed, shown;
  };
  const Case cases[] = {
      {(dir / "Games").string() + "/\xB0\xD4\xC0\xD3", (dir / "Games").string() + "/????"},
      {(dir / "Games").string() + "/Quest\xFF", (dir / "Games").string() + "/Quest?"},
      // "가": a lead byte that is no UTF-8 lead, then a byte that continues a UTF-8 character.
      {(dir / "Games").string() + "/\xB0\xA1", (dir / "Games").string() + "/??"},
      {long_path, long_path},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const auto run = sandbox.Run({setup.string()}, "welcome next\nfolder install " + c.typed +
                                                      "\nfolder cancel\nquestion yes\n");
    EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("The path '" + c.shown + "' is too long or unreadable."), std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(dir / "Games"));
    EXPECT_FALSE(fs::exists(game));
  }
}

// A folder whose path leaves no room below it for the longest name the run records (a program
// file's or folder's with its mark in the list, or a file's made beside one in its folder) is
// refused at the page in words that say so, before anything is made; one byte shorter, it
// installs.
TEST_F(OddFolders, AFolderTooLongForTheSetupsLongestNameIsRefusedAtThePage) {
  const ShortDir short_dir;
  ASSERT_FALSE(short_dir.path.empty()) << "no folder could be made below /tmp";
  const fs::path base = short_dir.path / "g";
  const std::string long_name(40, 'n');
  struct Case {
    const char* what;
    std::vector<testing::EntrySpec> files;
    size_t reach;  // what the longest name recorded adds to the folder's path
  };
  const Case cases[] = {
      {"a long file name", {{"Src\\a", {'a'}}, {"Src\\" + long_name, {'n'}}}, 1 + 40 + 1},
      {"a file beside the targets in a subfolder", {{"Src\\a", {'a'}}, {"Src\\d\\x", {'x'}}},
       1 + 1 + 15},
      {"a long folder", {{"Src\\a", {'a'}}, {"Src\\" + long_name + "\\", {}}}, 1 + 41 + 1},
      {"files right in the folder", {{"Src\\a", {'a'}}}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path setup = MakeSetupIn("cd", "Game.exe", kSingleFile, "", c.files);
    for (const bool fits : {true, false}) {
      SCOPED_TRACE(fits ? "fits" : "one byte too long");
      // The Windows form ("C:\\…") is two bytes longer than the system's ("/…").
      const std::string folder = PaddedPath(base, kMaxListName - c.reach + (fits ? 0 : 1) - 2);
      ASSERT_EQ(testing::Win(folder).size() + c.reach, kMaxListName + (fits ? 0 : 1));
      fs::remove_all(base);
      // The folder is missing: made after asking.
      const auto run =
          sandbox.Run({setup.string()}, "welcome next\nfolder install " + folder + "\nquestion yes\n" +
                                            (fits ? "completion ok\n" : "folder cancel\nquestion yes\n"));
      if (fits) {
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_EQ(testing::ReadBytes(fs::path(folder) / "a"), std::vector<uint8_t>{'a'}) << run.out;
      } else {
        EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
        EXPECT_TRUE(SaysTooLongForTheGame(run.out, folder)) << run.out;
        EXPECT_FALSE(fs::exists(base)) << run.out;
      }
      EXPECT_TRUE(sandbox.Leftovers().empty()) << ::testing::PrintToString(sandbox.Leftovers());
    }
  }
}

// The longest name is the one of the setup that was started: another setup (of short names)
// renamed over its name as it starts makes no room for it.
TEST_F(OddFolders, TheLongestNameIsTheStartedSetupsWhateverItsNameNamesMeanwhile) {
  const ShortDir short_dir;
  ASSERT_FALSE(short_dir.path.empty()) << "no folder could be made below /tmp";
  const fs::path base = short_dir.path / "g";
  const fs::path other = MakeSetupIn("other", "Other.exe");
  const fs::path setup =
      MakeSetupIn("cd", "Game.exe", kSingleFile, "", {{"Src\\a", {'a'}}, {"Src\\" + std::string(40, 'n'), {'n'}}});
  // One byte too long for "\\", the long name and its mark in the list.
  const std::string folder = PaddedPath(base, kMaxListName - (1 + 40 + 1) + 1 - 2);
  const auto run = sandbox.Run({setup.string()},
                               "welcome next\nfolder install " + folder +
                                   "\nquestion yes\nfolder cancel\nquestion yes\n",
                               {std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS,
                                "VELNA_FAULT_AT_START=" + setup.string() + "|" + other.string()});
  EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
  EXPECT_TRUE(SaysTooLongForTheGame(run.out, folder)) << run.out;
  EXPECT_FALSE(fs::exists(base)) << run.out;
}

// A data folder long enough for the installer's own names (up to 218 bytes) but not for the
// game's below the default folder in its "Program Files": the page says that the game's
// longest name does not fit there, and nothing is left.
TEST_F(OddFolders, ADefaultFolderInALongDataFolderSaysTheGamesLongestNameDoesNotFit) {
  const ShortDir short_dir;
  ASSERT_FALSE(short_dir.path.empty()) << "no folder could be made below /tmp";
  const fs::path setup = MakeSetupIn("cd", "Game.exe", kSingleFile, "{ProgramFiles}\\Odd");
  for (const size_t length : {215u, 218u}) {
    SCOPED_TRACE(std::to_string(length) + " bytes");
    const fs::path data = PaddedPath(short_dir.path / "d", length);
    fs::create_directories(data);
    const fs::path folder = data / "velna" / "Program Files" / "Odd";
    const auto run = sandbox.Run({"/usr/bin/env", "XDG_DATA_HOME=" + data.string(), setup.string()},
                                 "welcome next\nfolder install\nfolder cancel\nquestion yes\n");
    EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("The path '" + folder.string() +
                           "' is too long for this game: its longest file name does not fit below it."),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(folder.parent_path())) << run.out;
    fs::remove_all(short_dir.path / "d");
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

// A typed folder with a name in its path that ends in a blank would lose the blank as its
// path is taken apart: refused at the page in words, before anything is made.
TEST_F(OddFolders, ATypedFolderWithANameEndingInABlankIsRefusedInWords) {
  const fs::path setup = MakeSetupIn("cd");
  // Below dir/Games, as typed and as the box names it: a separator typed behind the last name
  // keeps its blank.
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"a /Quest", "a /Quest"}, {"a\t/Quest", "a\t/Quest"}, {"a  /Quest", "a  /Quest"}, {"Quest /", "Quest "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string games = (dir / "Games").string() + "/", typed = games + c.typed;
    const auto run = sandbox.Run({setup.string()}, "welcome next\nfolder install " + typed +
                                                      "\nfolder cancel\nquestion yes\n");
    EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("A name in the path '" + games + c.shown + "' ends in a blank or holds a line break."),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(dir / "Games"));
  }
}

// A data folder whose path holds a name ending in a blank, or a line break (which no record of
// the run can hold), stops every setup in words that say so, before anything is made there.
TEST_F(OddFolders, ADataFolderWithANameEndingInABlankOrALineBreakIsRefusedInWords) {
  const fs::path setup = MakeSetupIn("cd");
  for (const char* name : {"a ", "a\nb", "a\rb", "a\n"}) {
    SCOPED_TRACE(name);
    const fs::path data = dir / name / "data";
    std::vector<std::string> env = sandbox.Env();
    std::erase_if(env, [](const std::string& e) { return e.starts_with("XDG_DATA_HOME="); });
    std::ofstream(dir / "answers.txt", std::ios::binary) << kAnswers;
    env.insert(env.end(), {"XDG_DATA_HOME=" + data.string(), "VLNINST_ANSWERS=" + (dir / "answers.txt").string()});
    const auto run = testing::RunCommand({setup.string()}, env);
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    EXPECT_NE(run.out.find("Can't initialize installation."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("A name in the path '" + (data / "velna" / "windows").string() +
                           "' ends in a blank or holds a line break."),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(game / "a"));
    // No folder of the installer's is made in it.
    if (fs::is_directory(data / "velna" / "windows")) {
      for (const auto& e : fs::directory_iterator(data / "velna" / "windows"))
        EXPECT_FALSE(e.is_directory()) << e.path();
    }
    fs::remove_all(dir / name);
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
