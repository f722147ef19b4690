// Folders as the system finds them: an install folder typed with "..", a data folder whose path
// holds ".." or "=". Whatever the path, an aborted or killed run is undone whole, and the words
// say what was undone and what was kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/backup_names.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Contains;
namespace fs = std::filesystem;

const std::vector<uint8_t> kPlayersOld = Bytes("the player's old file");
const std::vector<uint8_t> kUpgradeContent = Bytes("the new content");

// A setup of five files, one of them replacing the player's old.txt, offering `def_folder`.
class UndoPaths : public ::testing::Test {
 protected:
  void WriteSetup(const std::string& def_folder) {
    const std::string info = "[General]\r\nTitle=Demo\r\nLanguage=1\r\nDefInstallFolder=" + def_folder +
                             "\r\n[DLLFiles]\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", Bytes(info)},
                                           {"Src\\first.txt", Bytes("first")},
                                           {"Src\\old.txt", kUpgradeContent},
                                           {"Src\\data\\a.txt", Bytes("a")},
                                           {"Src\\data\\b.txt", Bytes("b")},
                                           {"Src\\data\\c.txt", Bytes("c")}}),
              0);
  }
  // The setup run with the data folder named `data` (the sandbox's own when empty).
  testing::CommandResult Run(const testing::InstallerSandbox& box, const std::string& answers,
                             const std::string& data = "", const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv = {"/usr/bin/env"};
    if (!data.empty()) argv.push_back("XDG_DATA_HOME=" + data);
    argv.insert(argv.end(), env.begin(), env.end());
    argv.push_back(setup.string());
    return box.Run(argv, answers);
  }

  testsupport::TempDir dir;
  fs::path setup = dir / "Demo.exe";
};

// A folder typed with ".." behind a folder, or behind a link to a folder elsewhere, is the
// folder the system finds there: installed to, and at an abort answered "undo" undone whole.
TEST_F(UndoPaths, ATypedFolderWithDotDotIsTheOneTheSystemFindsAndAnAbortUndoesItWhole) {
  WriteSetup(testing::Win(dir / "unused"));
  const testing::InstallerSandbox box(dir / "box");
  fs::create_directories(dir / "elsewhere" / "deep");
  struct Case {
    const char* what;
    bool link;
    fs::path found;  // where the system puts the folder typed
  };
  for (const Case& c : {Case{"behind a folder", false, dir / "Games" / "Demo"},
                        Case{"behind a link", true, dir / "elsewhere" / "Games" / "Demo"}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "g");
    if (c.link) {
      fs::create_directory_symlink(dir / "elsewhere" / "deep", dir / "g");
    } else {
      fs::create_directories(dir / "g");
    }
    const std::string typed = (dir / "g").string() + "/../Games/Demo";
    const std::string start = "welcome next\nfolder install " + typed + "\nquestion yes\n";
    for (const int abort_at : {2, 4}) {
      SCOPED_TRACE("abort at file " + std::to_string(abort_at));
      const auto aborted = Run(box, start + "abort " + std::to_string(abort_at) + "\nquestion yes\n");
      EXPECT_EQ(aborted.exit_code, 2) << aborted.out;
      EXPECT_FALSE(Contains(aborted.out, "cut off")) << aborted.out;
      EXPECT_FALSE(fs::exists(c.found.parent_path())) << aborted.out;
      EXPECT_TRUE(testing::QbNamesBelow(box.root).empty()) << ::testing::PrintToString(testing::QbNamesBelow(box.root));
    }
    const auto whole = Run(box, start + "completion ok\n");
    EXPECT_EQ(whole.exit_code, 0) << whole.out;
    EXPECT_EQ(testing::ReadBytes(c.found / "data" / "b.txt"), Bytes("b")) << whole.out;
    fs::remove_all(c.found.parent_path());
  }
}

// The data folder named with ".." (the game offered in its "Program Files") or holding "=":
// an aborted upgrade puts the player's file back and leaves no backup; a killed one is undone
// by the next start, which says so once; a whole install is whole.
TEST_F(UndoPaths, ADataFolderWithDotDotOrEqualsUndoesAnAbortedOrKilledUpgradeWhole) {
  WriteSetup("{ProgramFiles}\\Demo");
  struct Case {
    const char* what;
    fs::path root;     // the sandbox's
    std::string data;  // the data folder as the environment names it; the sandbox's when empty
  };
  const fs::path dotted = dir / "dotted";
  const Case cases[] = {
      {"\"..\" in the data folder", dotted, (dotted / "x").string() + "/../data"},
      {"\"=\" in the data folder", dir / "a=b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::InstallerSandbox box(c.root);
    fs::create_directories(box.root / "x");
    const fs::path game = box.program_files / "Demo";
    fs::create_directories(game);
    testing::WriteBytes(game / "old.txt", kPlayersOld);
    const auto first = Run(box, "welcome cancel\n", c.data);
    ASSERT_EQ(first.exit_code, 2) << first.out;

    const auto aborted = Run(box, "welcome next\nfolder install\nreplace yes\nabort 4\nquestion yes\n", c.data);
    EXPECT_EQ(aborted.exit_code, 2) << aborted.out;
    EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kPlayersOld) << aborted.out;
    EXPECT_FALSE(fs::exists(game / "first.txt"));
    EXPECT_TRUE(testing::QbNamesBelow(box.root).empty()) << ::testing::PrintToString(testing::QbNamesBelow(box.root));

    // Killed as data\a.txt is made (the install information, first.txt, old.txt before it).
    const auto killed = Run(box, testing::kInstallReplacing, c.data,
                            {std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS, "VELNA_FAULT_KILL_STATX=4"});
    ASSERT_NE(killed.exit_code, 0) << killed.out;
    ASSERT_EQ(testing::ReadBytes(game / "old.txt"), kUpgradeContent);
    const std::string undone = "An install into '" + game.string() + "' that was cut off has been undone.";
    for (const int start : {1, 2}) {
      SCOPED_TRACE("start " + std::to_string(start));
      const auto next = Run(box, "welcome cancel\n", c.data);
      EXPECT_EQ(next.exit_code, 2) << next.out;
      EXPECT_EQ(Contains(next.out, undone), start == 1) << next.out;
      EXPECT_FALSE(Contains(next.out, "cut off half done")) << next.out;
      EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kPlayersOld);
      EXPECT_FALSE(fs::exists(game / "first.txt"));
      EXPECT_TRUE(testing::QbNamesBelow(box.root).empty()) << ::testing::PrintToString(testing::QbNamesBelow(box.root));
      EXPECT_TRUE(testing::IniValues(box.windows / "installs.ini").empty());
    }

    const auto whole = Run(box, testing::kInstallReplacing, c.data);
    EXPECT_EQ(whole.exit_code, 0) << whole.out;
    EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kUpgradeContent);
    EXPECT_EQ(testing::ReadBytes(game / "data" / "b.txt"), Bytes("b"));
    EXPECT_TRUE(testing::QbNamesBelow(box.root).empty()) << ::testing::PrintToString(testing::QbNamesBelow(box.root));
  }
}

// A data folder named with "..": a library the run put in the system folder below it is undone
// at an abort like every other file it made, the run named undone, not half done.
TEST_F(UndoPaths, ALibraryInTheSystemFolderOfADataFolderWithDotDotIsUndoneAtAnAbort) {
  const testing::InstallerSandbox box(dir / "dotted");
  fs::create_directories(box.root / "x");
  const std::string data = (box.root / "x").string() + "/../data";
  const fs::path game = dir / "game";
  const std::string info = "[General]\r\nTitle=Demo\r\nLanguage=1\r\nDefInstallFolder=" + testing::Win(game) +
                           "\r\n[DLLFiles]\r\nDLL1={WinSysDir}\\demo.so,2,1,0,0,0\r\n"
                           "DLL2={WinSysDir}\\more.so,2,1,0,0,0\r\n";
  ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                        {{"QBII", Bytes(info)},
                                         {"Src\\first.txt", Bytes("first")},
                                         {"Src\\data\\a.txt", Bytes("a")},
                                         {"DLL1", Bytes("a library")},
                                         {"DLL2", Bytes("another library")}}),
            0);
  ASSERT_EQ(Run(box, "welcome cancel\n", data).exit_code, 2);
  const fs::path library = box.windows / "system" / "demo.so";
  // Aborted at the second library, the first in place.
  const auto aborted = Run(box, "welcome next\nfolder install\nabort 4\nquestion yes\n", data);
  EXPECT_EQ(aborted.exit_code, 2) << aborted.out;
  EXPECT_FALSE(Contains(aborted.out, "half done")) << aborted.out;
  EXPECT_FALSE(fs::exists(library));
  EXPECT_FALSE(fs::exists(game / "first.txt"));
  EXPECT_TRUE(testing::QbNamesBelow(box.root).empty()) << ::testing::PrintToString(testing::QbNamesBelow(box.root));
}

// The temporary folder named with ".." (TEMP): a default install folder below it is offered as
// the folder the system finds there.
TEST_F(UndoPaths, ADefaultFolderBelowATempFolderWithDotDotIsOfferedAsTheSystemFindsIt) {
  const testing::InstallerSandbox box(dir / "box");
  WriteSetup("{TempDir}\\Demo");
  fs::create_directories(box.root / "x");
  fs::create_directories(box.root / "temp");
  const auto run = Run(box, "welcome next\nfolder cancel\nquestion yes\n", "",
                       {"TEMP=" + (box.root / "x").string() + "/../temp"});
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_TRUE(Contains(run.out, "Install folder:\n" + (box.root / "temp" / "Demo").string() + "\n")) << run.out;
}

// An abort whose undo must keep a file (a link put in place of a folder the run made, as its
// files go): the run ends in failure and names the game as half updated, never as undone; it
// is kept, named at the next start while the link stays, and undone (and named so) once the
// folder is back.
TEST_F(UndoPaths, AnAbortWhoseUndoKeepsAFileIsNamedHalfDoneAndUndoneLater) {
  const testing::InstallerSandbox box(dir / "box");
  const fs::path game = dir / "game";
  WriteSetup(testing::Win(game));
  fs::create_directories(game);
  testing::WriteBytes(game / "old.txt", kPlayersOld);
  ASSERT_EQ(Run(box, "welcome cancel\n").exit_code, 2);
  // Aborted at c.txt; the undo goes newest first: b.txt, then a.txt, whose folder is a link by
  // then.
  const fs::path data = game / "data";
  const auto aborted =
      Run(box, "welcome next\nfolder install\nreplace yes\nabort 5\nquestion yes\n", "",
          {std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS,
           "VELNA_FAULT_SWAP=" + (data / "b.txt").string() + "|" + data.string() + "|" + data.string() + ".moved"});
  const std::string half = "An install into '" + game.string() + "' was cut off half done.";
  EXPECT_EQ(aborted.exit_code, 1) << aborted.out;
  EXPECT_TRUE(Contains(aborted.out, half)) << aborted.out;
  EXPECT_EQ(testing::ReadBytes(fs::path(data.string() + ".moved") / "a.txt"), Bytes("a"));
  EXPECT_EQ(testing::IniValues(box.windows / "installs.ini").size(), 1u);

  const auto kept = Run(box, "welcome cancel\n");
  EXPECT_EQ(kept.exit_code, 2) << kept.out;
  EXPECT_TRUE(Contains(kept.out, half)) << kept.out;
  EXPECT_EQ(testing::ReadBytes(fs::path(data.string() + ".moved") / "a.txt"), Bytes("a"));

  fs::remove(data);
  fs::rename(data.string() + ".moved", data);
  const auto undone = Run(box, "welcome cancel\n");
  EXPECT_EQ(undone.exit_code, 2) << undone.out;
  EXPECT_TRUE(Contains(undone.out, "An install into '" + game.string() + "' that was cut off has been undone."))
      << undone.out;
  EXPECT_FALSE(Contains(undone.out, half)) << undone.out;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kPlayersOld);
  EXPECT_FALSE(fs::exists(data));
  EXPECT_FALSE(fs::exists(game / "first.txt"));
  EXPECT_TRUE(testing::QbNamesBelow(box.root).empty()) << ::testing::PrintToString(testing::QbNamesBelow(box.root));
  EXPECT_TRUE(testing::QbNamesBelow(game).empty()) << ::testing::PrintToString(testing::QbNamesBelow(game));
  EXPECT_TRUE(testing::IniValues(box.windows / "installs.ini").empty());
}

}  // namespace
}  // namespace velna::install
