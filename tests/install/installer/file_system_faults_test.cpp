// The installer under file system faults and events put where they hurt (a preloaded stand-in,
// tests/support_preload/file_system_faults.cpp): a flush that fails, another setup's clean-up
// beside a settings write, a kill right after a file is made, a run folder swapped for a link,
// a run whose list cannot be trusted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

using testing::Bytes;
using testing::Win;
namespace fs = std::filesystem;

constexpr char kRunOnce[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

class FileSystemFaults : public ::testing::Test {
 protected:
  FileSystemFaults() : box(dir / "box") {}
  void SetUp() override {
    fs::create_directories(game);
    testing::WriteBytes(game / "old.txt", Bytes("the player's old file"));
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             Win(game) + "\r\n[DLLFiles]\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", Bytes(info)},
                                           {"Src\\first.txt", Bytes("first")},
                                           {"Src\\empty\\", {}},
                                           {"Src\\old.txt", Bytes("the new content")},
                                           {"Src\\data\\after.txt", Bytes("after")}}),
              0);
    // The first run puts the stub in place; the picture of the machine is taken after it.
    ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
    before = box.Snapshot();
  }
  testing::CommandResult Run(const std::string& answers, std::vector<std::string> env) const {
    env.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
    return box.Run({setup.string()}, answers, env);
  }
  void PlantStaleRunOnce() const {
    std::ofstream(box.windows / "registry.ini", std::ios::binary)
        << "[" << kRunOnce << "]\r\nQuest=sz:\"" << Win(box.windows / "gone.exe") << "\"\r\n";
  }
  std::vector<std::string> RunFolders() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(box.windows))
      if (e.is_directory() && e.path().filename().string().starts_with("_qb"))
        found.push_back(e.path().filename());
    return found;
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game = dir / "box" / "game", setup = dir / "Quest.exe";
  std::map<std::string, std::string> before;
};

// A flush that fails, by the kind of file whose file system reports it: the install fails
// (status 1) and is undone, and nothing of it stays.
TEST_F(FileSystemFaults, AFailedFlushFailsTheInstallAndUndoesIt) {
  struct Case {
    const char* what;
    std::string fault;  // a folder whose file system fails its flushes, or a file's own
    bool stale_run_once;
    std::string words;  // what the box says
  };
  const fs::path run_folder = box.windows / "_qb000000";  // as the first run names it
  const Case cases[] = {
      {"the game files", "VELNA_FAULT_FLUSH=" + game.string(), false,
       "Can't install file '" + (game / "old.txt").string() + "'."},
      {"a folder the install made, with what it holds", "VELNA_FAULT_FLUSH=" + (game / "data").string(), false,
       "Can't flush what was installed to the disk mounted at '" + (game / "data").string() + "'."},
      {"the run's list (flushed before the player's file is moved)",
       "VELNA_FAULT_FSYNC=" + (run_folder / "_qblist").string(), false,
       "Can't install file '" + (game / "old.txt").string() + "'."},
      {"the run's end-install file", "VELNA_FAULT_FSYNC=" + (run_folder / "_qbend").string(), false,
       "Error creating End-install information."},
      {"a settings file (registry.ini)", "VELNA_FAULT_FSYNC=" + (box.windows / "registry.ini").string(), true,
       "Error creating End-install information."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stale_run_once) PlantStaleRunOnce();
    const auto expected = box.Snapshot();
    const auto run = Run(testing::kInstallReplacing, {c.fault});
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find(c.words), std::string::npos) << run.out;
    EXPECT_EQ(testing::SnapshotDiff(expected, box.Snapshot()), "") << run.out;
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
    fs::remove(box.windows / "registry.ini");
  }
  // Without a fault the same install is whole, and the file system it wrote to (the game's and
  // the run's here) was flushed, once, through a file written there.
  const fs::path record = dir / "flushes.txt";
  const auto run = Run(testing::kInstallReplacing, {"VELNA_FAULT_RECORD=" + record.string()});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the new content"));
  std::ifstream in(record);
  int flushes = 0;
  for (std::string line; std::getline(in, line);) flushes += line.starts_with("syncfs ") ? 1 : 0;
  EXPECT_EQ(flushes, 1);
}

// The run's log first reaches the disk when the folder is accepted: a flush that fails there is
// named as the log's, not as a folder that cannot be made (the folder is there), and the page
// stays with nothing changed.
TEST_F(FileSystemFaults, AFailedFirstFlushOfTheRunLogNamesTheLog) {
  const fs::path log = box.windows / "_qb000000" / "_qblog";
  const auto run = Run("welcome next\nfolder install\nfolder cancel\nquestion yes\n",
                       {"VELNA_FAULT_FSYNC=" + log.string()});
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_NE(run.out.find("Can't write install log '" + log.string() + "' to disk."), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Can't create folder"), std::string::npos) << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

// The run index's first write of a start fails its flush: the start says it could not write the
// index, names it, and leaves the machine as it was.
TEST_F(FileSystemFaults, AFailedFirstFlushOfTheRunIndexNamesTheIndex) {
  const fs::path index = box.windows / "installs.ini";
  const auto run = Run(testing::kInstallReplacing, {"VELNA_FAULT_FSYNC=" + index.string()});
  EXPECT_EQ(run.exit_code, 255) << run.out;
  EXPECT_NE(run.out.find("Can't initialize installation.\n\nAborting installation.\n\nCan't write '" +
                         index.string() + "' to disk.\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

// A flush of the file systems the install wrote to that fails is named as that flush, with the
// folder the failing file system is mounted at, and one of the run's list as the log's: not as a
// file of the game that could not be installed. (A file that replaces another is flushed by
// itself at once: the game folder holds none here.)
TEST_F(FileSystemFaults, AFailedFlushAtTheEndNamesWhatWasFlushed) {
  fs::remove(game / "old.txt");
  before = box.Snapshot();
  const fs::path list = box.windows / "_qb000000" / "_qblist";
  const std::pair<std::string, std::string> cases[] = {
      {"VELNA_FAULT_FLUSH=" + game.string(),
       "Can't flush what was installed to the disk mounted at '" + game.string() +
           "'.\n\nAborting installation."},
      {"VELNA_FAULT_FLUSH=" + (game / "data").string(),
       "Can't flush what was installed to the disk mounted at '" + (game / "data").string() +
           "'.\n\nAborting installation."},
      {"VELNA_FAULT_FSYNC=" + list.string(), "Can't write install log '" + list.string() + "' to disk."},
  };
  for (const auto& [fault, words] : cases) {
    SCOPED_TRACE(fault);
    const auto run = Run("welcome next\nfolder install\n", {fault});
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find("\n" + words + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Can't install file"), std::string::npos) << run.out;
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "") << run.out;
  }
}

// The run's copy of the install information cannot be written (its disk is full): said so, with
// the file's name, not as a damaged setup; nothing of the run stays.
TEST_F(FileSystemFaults, AnInstallInformationThatCannotBeWrittenIsNoDamagedSetup) {
  const fs::path run_folder = box.windows / "_qb000000";
  const auto run = Run(testing::kInstallReplacing, {"VELNA_FAULT_FULL=" + run_folder.string()});
  EXPECT_EQ(run.exit_code, 255) << run.out;
  EXPECT_NE(run.out.find("Can't write install information '" + (run_folder / "_qbinfo").string() +
                         "' to disk.\n\nAborting installation.\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("corrupted or truncated"), std::string::npos) << run.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "") << run.out;
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

// The game folder on a file system without hard links (vfat, exFAT: a game installed onto a USB
// stick): the player's file is kept aside by renaming it instead, so the install is whole, and
// one that fails later, or is killed and undone by the next start, still puts it back.
TEST_F(FileSystemFaults, WithoutHardLinksThePlayersFileIsKeptAsideByRenaming) {
  struct Case {
    const char* what;
    std::string fault;  // what ends the run after old.txt was replaced; none for a whole run
    int status;         // -1: killed
  };
  const Case cases[] = {
      {"failed later (data\\after.txt's file system fails its flush)",
       "VELNA_FAULT_FLUSH=" + (game / "data").string(), 1},
      {"killed later (at data\\after.txt), undone by the next start", "VELNA_FAULT_KILL_STATX=4", -1},
      {"installed whole", "", 0},
  };
  const fs::path record = dir / "links.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(record);
    std::vector<std::string> env = {"VELNA_FAULT_NO_LINKS=" + game.string(),
                                    "VELNA_FAULT_RECORD=" + record.string()};
    if (!c.fault.empty()) env.push_back(c.fault);
    const auto run = Run(testing::kInstallReplacing, env);
    // The replace tried a second name first.
    std::ifstream in(record);
    const std::string calls((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(calls.find("link " + (game / "old.txt").string() + "\n"), std::string::npos) << calls;
    if (c.status < 0) {
      EXPECT_NE(run.exit_code, 0) << run.out;
      EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the new content"));
      EXPECT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
    } else {
      EXPECT_EQ(run.exit_code, c.status) << run.out;
    }
    if (c.status == 0) {
      EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the new content"));
      EXPECT_EQ(testing::ReadBytes(game / "data" / "after.txt"), Bytes("after"));
    } else {
      EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "") << run.out;
    }
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  }
}

// Another setup's start-up clean-up runs at the moment each settings temporary is renamed into
// place, and between its create and its lock: a temporary still held is never taken, one taken
// before its lock is made again, so the stale next-start record of this game goes and the
// install is whole.
TEST_F(FileSystemFaults, AnotherSetupsCleanUpNeverTakesASettingsWriteInProgress) {
  PlantStaleRunOnce();
  const fs::path record = dir / "sweeps.txt";
  const auto run = Run(testing::kInstallReplacing, {"VELNA_FAULT_SWEEP_RENAMES=1", "VELNA_FAULT_RECORD=" + record.string()});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  // The clean-up took temporaries (each before its lock), registry.ini's among them.
  std::ifstream in(record);
  int swept = 0, registry = 0;
  for (std::string line; std::getline(in, line);) {
    swept += line.starts_with("swept ") ? 1 : 0;
    registry += line.starts_with("swept " + (box.windows / "registry.ini.").string()) ? 1 : 0;
  }
  EXPECT_GT(swept, 1);
  EXPECT_GE(registry, 1);
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the new content"));
  for (const auto& v : box.Store()) EXPECT_EQ(v.find("RunOnce"), std::string::npos) << v;
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

// Killed right after a file beside a target was made (at the statx that reads what it is,
// before the list knows it), for a new file and for one that replaces the player's: the next
// start leaves no "_qb" file anywhere and the machine as it was.
TEST_F(FileSystemFaults, AKillRightAfterATemporaryIsMadeLeavesNothingForTheNextStart) {
  // The files made, in turn: the install information, first.txt, old.txt, data\after.txt.
  for (const char* nth : {"2", "3"}) {
    SCOPED_TRACE(std::string("at the file made ") + nth);
    const auto killed = Run(testing::kInstallReplacing, {std::string("VELNA_FAULT_KILL_STATX=") + nth});
    EXPECT_NE(killed.exit_code, 0) << killed.out;
    const auto next = box.Run({setup.string()}, "welcome cancel\n");
    EXPECT_EQ(next.exit_code, 2) << next.out;
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  }
}

// A killed run's folder swapped for a link to the home while the next start undoes the run:
// the run's own files go from the folder as it was opened, none of the home's.
TEST_F(FileSystemFaults, ARunFolderSwappedForALinkDuringItsRollbackLosesNothingOfTheHome) {
  const auto killed = Run(testing::kInstallReplacing, {"VELNA_FAULT_KILL_STATX=3"});
  ASSERT_NE(killed.exit_code, 0) << killed.out;
  const auto runs = RunFolders();
  ASSERT_EQ(runs.size(), 1u);
  const fs::path run = box.windows / runs[0];
  testing::WriteBytes(run / "_qbend", Bytes("[General]\r\nTitle=Quest\r\n"));
  const std::vector<std::string> names = {"_qbend", "_qblog", "_qblist", "_qbinfo"};
  for (const auto& n : names) testing::WriteBytes(box.home / n, Bytes("the player's " + n));
  // The swap comes when the rollback deletes the first file the killed run made.
  const auto next = Run("welcome cancel\n", {"VELNA_FAULT_SWAP=" + (game / "first.txt").string() +
                                                 "|" + run.string() + "|" + box.home.string()});
  EXPECT_EQ(next.exit_code, 2) << next.out;
  for (const auto& n : names) EXPECT_EQ(testing::ReadBytes(box.home / n), Bytes("the player's " + n)) << n;
  EXPECT_FALSE(fs::exists(fs::path(run.string() + ".moved") / "_qbend"));
}

// A killed update whose list cannot be trusted (others may write it) is neither undone nor
// dropped: its backups stay, the run stays in the index, and the user is told which game
// folder it left half updated.
TEST_F(FileSystemFaults, AKilledUpdateWhoseListIsNotTrustedKeepsItsBackupsAndIsNamed) {
  const auto killed = Run(testing::kInstallReplacing, {"VELNA_FAULT_KILL_STATX=4"});  // data\after.txt
  ASSERT_NE(killed.exit_code, 0) << killed.out;
  ASSERT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the new content"));
  const auto runs = RunFolders();
  ASSERT_EQ(runs.size(), 1u);
  fs::permissions(box.windows / runs[0] / "_qblist", fs::perms::group_write, fs::perm_options::add);
  std::vector<std::string> backups;
  for (const auto& e : fs::directory_iterator(game))
    if (e.path().filename().string().starts_with("_qb")) backups.push_back(e.path().filename());
  ASSERT_FALSE(backups.empty());

  const auto next = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(next.exit_code, 2) << next.out;
  EXPECT_NE(next.out.find("An install into '" + game.string()), std::string::npos) << next.out;
  for (const auto& b : backups) EXPECT_TRUE(fs::exists(game / b)) << b;
  // Its entry stays, naming the game.
  EXPECT_EQ(testing::IniValues(box.windows / "installs.ini"),
            std::vector<std::string>{"Runs/" + Win(box.windows / runs[0]) + "=" + Win(game)});
}

// A run killed as its own files go: right after its log went, its install information, or its
// finished list. Its list was marked finished before any of them went (a whole install's at its
// end, an undone one's as its files go), so the next start takes the run for the finished one it
// is and drops it without a word at every start; the game keeps what was installed, or what was
// there before the undone run.
TEST_F(FileSystemFaults, ARunKilledAsItsOwnFilesGoIsDroppedWithoutAWord) {
  struct Case {
    const char* answers;
    const char* gone;  // the file whose removal the kill follows
    bool whole;
  };
  const Case cases[] = {
      {testing::kInstallReplacing, "_qblog", true},
      {testing::kInstallReplacing, "_qbinfo", true},
      {testing::kInstallReplacing, "_qbdone", true},
      {"welcome next\nfolder install\nreplace yes\nabort 3\nquestion yes\n", "_qblog", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.whole ? "whole" : "undone") + ", killed once " + c.gone + " went");
    // The game as it was before the install.
    fs::remove_all(game);
    fs::create_directories(game);
    testing::WriteBytes(game / "old.txt", Bytes("the player's old file"));
    const auto killed = Run(c.answers, {std::string("VELNA_FAULT_KILL_UNLINK=") + c.gone});
    EXPECT_NE(killed.exit_code, 0) << killed.out;
    ASSERT_EQ(RunFolders().size(), 1u) << "the kill came before the run folder went";
    for (const int start : {1, 2}) {
      SCOPED_TRACE("start " + std::to_string(start));
      const auto next = box.Run({setup.string()}, "welcome cancel\n");
      EXPECT_EQ(next.exit_code, 2) << next.out;
      EXPECT_EQ(next.out.find("An install into"), std::string::npos) << next.out;
    }
    EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes(c.whole ? "the new content" : "the player's old file"));
    EXPECT_EQ(fs::exists(game / "first.txt"), c.whole);
    EXPECT_TRUE(RunFolders().empty());
  }
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  EXPECT_TRUE(testing::IniValues(box.windows / "installs.ini").empty())
      << ::testing::PrintToString(testing::IniValues(box.windows / "installs.ini"));
}

// A run log of a killed run of 1 MB with counts far beyond what it holds: the next start reads
// it a few times, never once a record.
TEST_F(FileSystemFaults, AHugeRunLogIsReadAFewTimesNotOnceARecord) {
  const fs::path killed = box.windows / "_qb000007";
  fs::create_directories(killed);
  fs::permissions(killed, fs::perms::owner_all);
  testing::WriteBytes(killed / "_qblist", Bytes(testing::ListHead()));
  std::string log = "[Folder]\r\nInstallDir=" + Win(game) + "\r\nFolderCount=2000000000\r\n";
  log += "[Store]\r\nStoreCount=2147483647\r\n[Rename]\r\nRenameCount=2147483647\r\n[DLLFiles]\r\n";
  for (int i = 0; log.size() < (1u << 20) - 64; ++i) log += "x" + std::to_string(i) + "=y\r\n";
  testing::WriteBytes(killed / "_qblog", Bytes(log));
  std::ofstream(box.windows / "installs.ini", std::ios::binary) << "[Runs]\r\n" << Win(killed) << "=1\r\n";
  const fs::path record = dir / "opens.txt";
  const auto start = box.Run({"/usr/bin/timeout", "60", setup.string()}, "welcome cancel\n",
                             {std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS,
                              "VELNA_FAULT_RECORD=" + record.string()});
  EXPECT_EQ(start.exit_code, 2) << start.out;
  EXPECT_FALSE(fs::exists(killed));
  std::ifstream in(record);
  int opens = 0;
  for (std::string line; std::getline(in, line);) opens += line.starts_with("open ") ? 1 : 0;
  EXPECT_LE(opens, 8);
}

}  // namespace
}  // namespace velna::install
