// An installation killed half-way (kill -9, a power loss) and the next run of a setup: that run
// finds the killed run's log, undoes it before it installs, and leaves no "_qb" file behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/ini_file.h"
#include "install/common/system_paths.h"
#include "install/installer/extract_entry.h"
#include "install/installer/install_log.h"
#include "install/installer/installer_init.h"
#include "install/installer/interrupted_runs.h"
#include "install/installer/install_worker.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/scoped_env.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/backup_names.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Win;
namespace fs = std::filesystem;

const std::vector<uint8_t> kOld = Bytes("the player's own file");
const std::vector<uint8_t> kNewContent = Bytes("the new content of the file");

// Where the run is killed: at the report that names `name` (before that file is touched), in
// the middle of the large entry, with the replacing file's data written and the old file about
// to be replaced, or with every file written, the install marked whole and some of its backups
// gone.
enum class KillAt { FileName, MidEntry, Replacing, DroppingBackups };

struct Hooks {
  KillAt at;
  std::string name;
  uint64_t bytes = 0;
  size_t dropped = 0;  // backups gone before the kill
};

class InterruptedInstall : public ::testing::Test {
 protected:
  InterruptedInstall() : box(dir / "box") {}
  void SetUp() override {
    fs::create_directories(game);
    testing::WriteBytes(game / "old.txt", kOld);
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             Win(game) + "\r\n[DLLFiles]\r\n";
    entries = {{"QBII", Bytes(info)},
               {"Src\\first.txt", Bytes("first")},
               {"Src\\data\\big.bin", testing::RandomData(3u << 20, 11)},
               {"Src\\empty\\", {}},
               {"Src\\old.txt", kNewContent},
               {"Src\\data\\after.txt", Bytes("after")}};
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, entries), 0);
    // The first run puts the stub in place; the picture of the machine is taken after it.
    EXPECT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
    before = box.Snapshot();
  }

  // The engine run in a child process as the wizard runs it, killed at the hook.
  void RunKilled(const Hooks& hooks) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing::ScopedEnv env;  // never restored: the child ends with _exit
      box.Use(env);
      static Hooks h;
      h = hooks;
      static InstallerState state;
      memset(&state, 0, sizeof state);
      state.log_list_fd = state.run_folder_fd = -1;
      if (!InitInstaller(&state, Win(setup).c_str())) _exit(2);
      state.reader = ArchiveOpen(Win(setup).c_str(), StubSize);
      if (state.reader == nullptr || ExtractEntryToFile(&state, state.info_file) < 0) _exit(2);
      // The install folder, known to the log and the run index as the folder page makes it known.
      std::strcpy(state.variables[kInstallDir], Win(game).c_str());
      if (!IniWriteString(kLogFolder, kLogInstallDir, state.variables[kInstallDir], state.log_file) ||
          !NameGameInRunIndex(&state, state.variables[kInstallDir]))
        _exit(2);
      state.reports.file_name = [](void*, const char* name) {
        if (h.at == KillAt::FileName && h.name == name) raise(SIGKILL);
      };
      state.reports.bytes_done = [](void*, uint32_t count) {
        h.bytes += count;
        if (h.at == KillAt::MidEntry && h.bytes > (1u << 20)) raise(SIGKILL);
      };
      state.reports.replace_query = [](void*, const ReplaceQueryRequest*) { return 1; };
      state.reports.in_use = [](void*, const char* path) {
        if (h.at == KillAt::Replacing && std::string(path).ends_with(h.name)) raise(SIGKILL);
        return 0;
      };
      InstallSourceFiles(&state);
      if (h.at == KillAt::DroppingBackups) {
        InstallLogMarkFinished(&state);
        std::vector<fs::path> backups;
        for (const auto& e : fs::recursive_directory_iterator(game))
          if (e.path().filename().string().starts_with("_qb")) backups.push_back(e.path());
        std::sort(backups.begin(), backups.end());
        for (size_t i = 0; i < h.dropped && i < backups.size(); ++i) fs::remove(backups[i]);
        raise(SIGKILL);
      }
      _exit(3);  // never reached: the run is killed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
  }

  // Where an archive entry ("Src\\…") lands in the game folder.
  fs::path InstalledPath(const std::string& name) const {
    std::string rel = name.substr(4);
    std::replace(rel.begin(), rel.end(), '\\', '/');
    return game / rel;
  }
  // Every file of the setup is in the game folder as the setup holds it.
  void ExpectTheSetupsFiles() const {
    for (const auto& e : entries) {
      if (e.name.ends_with("\\")) {
        EXPECT_TRUE(fs::is_directory(InstalledPath(e.name))) << e.name;
      } else if (e.name != "QBII") {
        EXPECT_EQ(testing::ReadBytes(InstalledPath(e.name)), e.data) << e.name;
      }
    }
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game = dir / "box" / "game", setup = dir / "Quest.exe";
  std::vector<testing::EntrySpec> entries;
  std::map<std::string, std::string> before;
};

TEST_F(InterruptedInstall, TheNextRunUndoesWhatAKilledRunLeftThenInstallsWhole) {
  struct Case {
    const char* what;
    Hooks hooks;
    std::vector<uint8_t> old_file;  // what the player's file holds after the kill
  };
  const Case cases[] = {
      {"during a large entry", {KillAt::MidEntry, ""}, kOld},
      {"with a file about to be replaced", {KillAt::Replacing, "old.txt"}, kOld},
      {"after a file was replaced", {KillAt::FileName, "data\\after.txt"}, kNewContent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunKilled(c.hooks);
    // Killed: the log and the run's temporary files are still there; the replaced file is
    // whole, old or new.
    EXPECT_FALSE(box.Leftovers().empty());
    EXPECT_EQ(testing::ReadBytes(game / "old.txt"), c.old_file);

    // Even a run that is cancelled at once puts the machine back as it was before.
    const auto cancelled = box.Run({setup.string()}, "welcome cancel\n");
    EXPECT_EQ(cancelled.exit_code, 2) << cancelled.out;
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());

    // Killed again, then installed to the end.
    RunKilled(c.hooks);
    const auto run = box.Run({setup.string()}, "welcome next\nfolder install\nreplace yes\ncompletion ok\n");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos) << run.out;
    ExpectTheSetupsFiles();
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
    EXPECT_TRUE(fs::is_empty(box.tmp));

    // The next case starts from the player's machine again (the stand-in folders that the
    // whole install made stay with it).
    EXPECT_TRUE(fs::is_directory(box.program_files));
    fs::remove_all(box.program_files);
    fs::remove_all(game);
    fs::create_directories(game);
    testing::WriteBytes(game / "old.txt", kOld);
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
  }
}

// The records of a run's list, after its head: where each begins and its name's length.
std::vector<std::pair<size_t, size_t>> ListRecords(const fs::path& list) {
  const std::vector<uint8_t> bytes = testing::ReadBytes(list);
  std::vector<std::pair<size_t, size_t>> found;
  for (size_t at = testing::kListHeadBytes; at < bytes.size(); at += 1 + bytes[at] + testing::kListRecordTail)
    found.emplace_back(at, bytes[at]);
  return found;
}

// Changes `count` bytes of the list at `offset` (each to another value, whatever it was).
void Overwrite(const fs::path& list, size_t offset, size_t count) {
  std::vector<uint8_t> bytes = testing::ReadBytes(list);
  for (size_t i = offset; i < offset + count && i < bytes.size(); ++i) bytes[i] ^= 0x5A;
  testing::WriteBytes(list, bytes);
}

// Killed with old.txt replaced, then its run changed behind its back, its list damaged wherever
// the damage lands, or its list, log or folder lost: each start warns and names the game folder
// (its entry in the run index names it when its log or folder is lost; the run folder is named
// only for an entry an older installer made, which names none), the backups stay and the game holds
// what the killed run left, never put back half without a word. What a power loss leaves (the
// last record torn, an empty temporary file it named), a data folder moved since and a run
// index lost are undone whole, leaving no "_qb" file.
TEST_F(InterruptedInstall, ARunTheNextStartCannotTrustWarnsAtEachStartAndKeepsItsBackups) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& run)> tamper;
    bool undone;  // else kept: named at each start, its backups left
    bool game_moved = false;  // the game folder (with the backups) moved to `moved_game`
    bool log_lost = false;    // and its entry an older installer's: the run folder is named
    // What the whole records before a cut name is undone (as after a power loss): first.txt.
    bool cut = false;
  };
  // Damage inside one record of the list, the record of `name` (its ending): `count` bytes in
  // its `part`.
  enum Part { kLengthByte, kName, kIdentity, kCheck };
  const auto damage = [](const std::string& name, Part part, size_t count) {
    return [name, part, count](const fs::path& run) {
      const fs::path list = run / "_qblist";
      const std::vector<uint8_t> bytes = testing::ReadBytes(list);
      for (const auto& [at, length] : ListRecords(list)) {
        if (!std::string(bytes.begin() + static_cast<long>(at) + 1, bytes.begin() + static_cast<long>(at + 1 + length))
                 .ends_with(name))
          continue;
        const size_t tail = at + 1 + length;  // the identities, the tag, the check
        const size_t offsets[] = {at, at + 1 + length / 2, tail + 2, tail + 17};
        Overwrite(list, offsets[part], count);
        return;
      }
      FAIL() << "no record of " << name;
    };
  };
  const fs::path moved_game = dir / "box" / "game moved";
  const auto cut_last_record = [&](size_t cut) {
    return [this, cut](const fs::path& run) {
      // The record of the file made beside data\after.txt, cut by a power loss after its
      // exclusive create reached the disk.
      const size_t end = fs::file_size(run / "_qblist");
      const fs::path temp = testing::InstallerSibling(game / "data" / "after.txt", end, 0);
      std::string record = testing::ListRecord(Win(temp), 0);
      record.resize(record.size() - cut);
      std::ofstream(run / "_qblist", std::ios::binary | std::ios::app) << record;
      testing::WriteBytes(temp, {});
    };
  };
  std::vector<Case> cases = {
      {"the run folder open to the group",
       [](const fs::path& run) { fs::permissions(run, fs::perms::group_write, fs::perm_options::add); }, false},
      {"the run folder open to all",
       [](const fs::path& run) { fs::permissions(run, fs::perms::others_write, fs::perm_options::add); }, false},
      {"the run folder a link to its copy",
       [this](const fs::path& run) {
         fs::rename(run, box.root / "copied");
         fs::create_directory_symlink(box.root / "copied", run);
       }, false},
      {"the list damaged",
       [](const fs::path& run) {
         std::fstream list(run / "_qblist", std::ios::binary | std::ios::in | std::ios::out);
         list.seekp(static_cast<std::streamoff>(fs::file_size(run / "_qblist") / 2));
         list << std::string(40, 'Z');
       }, false},
      {"the list cut in half",
       [](const fs::path& run) { fs::resize_file(run / "_qblist", fs::file_size(run / "_qblist") / 2); },
       false, false, false, true},
      {"the list cut to its head", [](const fs::path& run) { fs::resize_file(run / "_qblist", testing::kListHeadBytes); },
       false},
      {"the list emptied", [](const fs::path& run) { fs::resize_file(run / "_qblist", 0); }, false},
      {"the list deleted", [](const fs::path& run) { fs::remove(run / "_qblist"); }, false},
      {"the list of an older shape (no head)",
       [](const fs::path& run) {
         const auto bytes = testing::ReadBytes(run / "_qblist");
         testing::WriteBytes(run / "_qblist", {bytes.begin() + testing::kListHeadBytes, bytes.end()});
       }, false},
      {"the list's head damaged", [](const fs::path& run) { Overwrite(run / "_qblist", 3, 1); }, false},
      {"the replaced file's name damaged in the list", damage("old.txt*", kName, 4), false},
      {"a new file's name damaged in the list", damage("first.txt", kName, 4), false},
      {"a new file's identity damaged in the list", damage("first.txt", kIdentity, 2), false},
      {"a new file's length byte damaged in the list", damage("first.txt", kLengthByte, 1), false},
      {"a record's check damaged", damage("first.txt", kCheck, 1), false},
      {"the list and the install information deleted",
       [](const fs::path& run) {
         fs::remove(run / "_qblist");
         fs::remove(run / "_qbinfo");
       }, false},
      {"the run folder deleted", [](const fs::path& run) { fs::remove_all(run); }, false},
      {"the log deleted", [](const fs::path& run) { fs::remove(run / "_qblog"); }, false},
      {"the log cut to 10 bytes", [](const fs::path& run) { fs::resize_file(run / "_qblog", 10); }, false},
      {"the run folder deleted, its entry an older installer's",
       [this](const fs::path& run) {
         fs::remove_all(run);
         testing::WriteBytes(box.windows / "installs.ini", Bytes("[Runs]\r\n" + Win(run) + "=1\r\n"));
       }, false, false, true},
      {"the log deleted, its entry an older installer's",
       [this](const fs::path& run) {
         fs::remove(run / "_qblog");
         testing::WriteBytes(box.windows / "installs.ini", Bytes("[Runs]\r\n" + Win(run) + "=1\r\n"));
       }, false, false, true},
      {"the run index deleted", [this](const fs::path&) { fs::remove(box.windows / "installs.ini"); }, true},
      {"the run index emptied", [this](const fs::path&) { testing::WriteBytes(box.windows / "installs.ini", {}); }, true},
      {"the game folder moved", [&](const fs::path&) { fs::rename(game, moved_game); }, false, true},
      {"its last record torn, 1 byte cut", cut_last_record(1), true},
      {"its last record torn, 3 bytes cut", cut_last_record(3), true},
      {"its last record torn, 10 bytes cut", cut_last_record(10), true},
      {"its last record torn, 40 bytes cut", cut_last_record(40), true},
  };
  if (geteuid() == 0) {
    cases.push_back({"the run folder another user's",
                     [](const fs::path& run) { ASSERT_EQ(chown(run.c_str(), 65534, 65534), 0); }, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunKilled({KillAt::FileName, "data\\after.txt"});
    std::vector<fs::path> runs, backups;
    for (const auto& e : fs::directory_iterator(box.windows))
      if (e.is_directory() && e.path().filename().string().starts_with("_qb")) runs.push_back(e.path());
    ASSERT_EQ(runs.size(), 1u);
    for (const auto& e : fs::recursive_directory_iterator(game))
      if (e.path().filename().string().ends_with("_80")) backups.push_back(e.path());
    ASSERT_EQ(backups.size(), 1u);  // old.txt's
    c.tamper(runs[0]);
    const std::string warning =
        "An install into '" + (c.log_lost ? runs[0] : game).string() + "' was cut off half done.";

    for (const int start : {1, 2}) {
      SCOPED_TRACE("start " + std::to_string(start));
      const auto next = box.Run({setup.string()}, "welcome cancel\n");
      EXPECT_EQ(next.exit_code, 2) << next.out;
      EXPECT_EQ(next.out.find(warning) != std::string::npos, !c.undone) << next.out;
      if (c.undone) {
        EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kOld);
        EXPECT_FALSE(fs::exists(game / "first.txt"));
        EXPECT_THAT(testing::QbNamesBelow(box.root), ::testing::IsEmpty());
      } else {
        // The game holds what the killed run left: the new files and the backup of the old.
        const fs::path held = c.game_moved ? moved_game : game;
        EXPECT_EQ(testing::ReadBytes(held / "old.txt"), kNewContent);
        EXPECT_EQ(fs::exists(held / "first.txt"), !c.cut);
        for (const auto& b : backups) EXPECT_EQ(testing::ReadBytes(held / fs::relative(b, game)), kOld) << b;
        EXPECT_EQ(testing::IniValues(box.windows / "installs.ini"),
                  std::vector<std::string>{"Runs/" + Win(runs[0]) + "=" + (c.log_lost ? "1" : Win(game))});
      }
    }
    // The next case starts from the player's machine again.
    if (fs::is_symlink(runs[0])) fs::remove(runs[0]);
    fs::remove_all(runs[0]);
    fs::remove_all(box.root / "copied");
    fs::remove_all(moved_game);
    fs::remove(box.windows / "installs.ini");
    fs::remove_all(game);
    fs::create_directories(game);
    testing::WriteBytes(game / "old.txt", kOld);
  }
}

// Killed with the player's files of names like the installer's in the game folder: one that
// only begins like a backup's name, and a non-empty one of the name that the record a power
// loss cut names. The run is undone whole and both stay as they were.
TEST_F(InterruptedInstall, ThePlayersFilesOfInstallerLikeNamesNeitherKeepTheRunNorGo) {
  const fs::path lookalike = game / "_qb1a_80.txt";
  testing::WriteBytes(lookalike, Bytes("the player's notes"));
  RunKilled({KillAt::FileName, "data\\after.txt"});
  std::vector<fs::path> runs;
  for (const auto& e : fs::directory_iterator(box.windows))
    if (e.is_directory() && e.path().filename().string().starts_with("_qb")) runs.push_back(e.path());
  ASSERT_EQ(runs.size(), 1u);
  const fs::path list = runs[0] / "_qblist";
  const fs::path cut = testing::InstallerSibling(game / "data" / "after.txt", fs::file_size(list), 0);
  std::string record = testing::ListRecord(Win(cut), 0);
  record.resize(record.size() - 3);
  std::ofstream(list, std::ios::binary | std::ios::app) << record;
  testing::WriteBytes(cut, Bytes("the player's own"));

  const auto next = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(next.exit_code, 2) << next.out;
  EXPECT_FALSE(testing::Contains(next.out, "was cut off half done")) << next.out;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kOld);
  EXPECT_FALSE(fs::exists(game / "first.txt"));
  EXPECT_EQ(testing::ReadBytes(lookalike), Bytes("the player's notes"));
  EXPECT_EQ(testing::ReadBytes(cut), Bytes("the player's own"));
  EXPECT_FALSE(fs::exists(runs[0]));
}

// Killed after old.txt was replaced, and the new old.txt gone before the next start (deleted
// by the player, a cleaner): the next start puts the player's file back from its backup, says
// which install it undid, and leaves the machine as it was.
TEST_F(InterruptedInstall, AReplacedFileGoneByTheNextStartIsPutBackFromItsBackup) {
  RunKilled({KillAt::FileName, "data\\after.txt"});
  ASSERT_EQ(testing::ReadBytes(game / "old.txt"), kNewContent);
  fs::remove(game / "old.txt");
  const auto next = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(next.exit_code, 2) << next.out;
  EXPECT_TRUE(testing::Contains(next.out, "An install into '" + game.string() + "' that was cut off has been undone."))
      << next.out;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kOld);
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
  EXPECT_THAT(testing::QbNamesBelow(box.root), ::testing::IsEmpty());
}

// Killed, then the data folder (with the per-user folder, its run index and the run) moved and
// named anew: the next start finds the run by its name there and undoes it.
TEST_F(InterruptedInstall, AKilledRunIsUndoneAfterItsDataFolderMoved) {
  RunKilled({KillAt::FileName, "data\\after.txt"});
  ASSERT_EQ(testing::ReadBytes(game / "old.txt"), kNewContent);
  const fs::path moved = box.root / "moved data";
  fs::rename(box.data, moved);
  const auto next = box.Run({"/usr/bin/env", "XDG_DATA_HOME=" + moved.string(), setup.string()},
                            "welcome cancel\n");
  EXPECT_EQ(next.exit_code, 2) << next.out;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kOld);
  EXPECT_FALSE(fs::exists(game / "first.txt"));
  EXPECT_THAT(testing::QbNamesBelow(box.root), ::testing::IsEmpty());
}

// Killed in the middle of a large file, then the machine restarts and its temporary folder is
// emptied: the log is kept where a restart keeps it, so the next run still undoes the killed one.
TEST_F(InterruptedInstall, AKilledRunIsUndoneAfterARestartEmptiedTheTemporaryFolder) {
  RunKilled({KillAt::MidEntry, ""});
  fs::remove_all(box.tmp);
  fs::create_directories(box.tmp);
  const auto cancelled = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(cancelled.exit_code, 2) << cancelled.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

// Killed while it drops the backups of the files it replaced: the install was whole, so the
// next start finishes the clean-up and puts back none of the old files.
TEST_F(InterruptedInstall, AKillWhileTheBackupsGoIsFinishedNotUndoneByTheNextStart) {
  for (const size_t gone : {0u, 2u, 4u}) {
    SCOPED_TRACE(std::to_string(gone) + " of 4 backups gone");
    for (const auto& e : entries) {
      if (e.name == "QBII" || e.name.ends_with("\\")) continue;
      fs::create_directories(InstalledPath(e.name).parent_path());
      testing::WriteBytes(InstalledPath(e.name), kOld);
    }
    Hooks hooks{KillAt::DroppingBackups, ""};
    hooks.dropped = gone;
    RunKilled(hooks);
    size_t backups = 0;
    for (const auto& f : fs::recursive_directory_iterator(game))
      backups += f.path().filename().string().starts_with("_qb") ? 1 : 0;
    EXPECT_EQ(backups, 4 - gone);
    const auto next = box.Run({setup.string()}, "welcome cancel\n");
    EXPECT_EQ(next.exit_code, 2) << next.out;
    ExpectTheSetupsFiles();
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
    EXPECT_TRUE(testing::IniValues(box.windows / "installs.ini").empty());
    fs::remove_all(game);
    fs::remove_all(box.program_files);
  }
}

// A killed update is undone whatever its Windows folder became: open to the group since, or a
// link to a folder elsewhere (whose mode is then never changed).
TEST_F(InterruptedInstall, AKilledUpdateIsUndoneWhateverTheWindowsFolderBecame) {
  RunKilled({KillAt::Replacing, "old.txt"});
  fs::permissions(box.windows, fs::perms::owner_all | fs::perms::group_all);
  const auto cancelled = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(cancelled.exit_code, 2) << cancelled.out;
  EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
  EXPECT_EQ(fs::status(box.windows).permissions() & fs::perms::all, fs::perms::owner_all);

  const fs::path elsewhere = box.data / "elsewhere";
  fs::rename(box.windows, elsewhere);
  fs::create_directory_symlink(elsewhere, box.windows);
  const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                    fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(elsewhere, open);
  RunKilled({KillAt::FileName, "data\\after.txt"});
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kNewContent);
  const auto linked = box.Run({setup.string()}, "welcome cancel\n");
  EXPECT_EQ(linked.exit_code, 2) << linked.out;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), kOld);
  EXPECT_FALSE(fs::exists(game / "first.txt"));
  EXPECT_THAT(testing::QbNamesBelow(elsewhere), ::testing::IsEmpty());
  EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all, open);
}

// Index entries that name no run folder of the installer, with the Windows folder private or
// once open to others (an index another user could have written): every file stays. A run
// folder loses only the run's own files, never the player's beside them or in a subfolder.
TEST_F(InterruptedInstall, AnIndexEntryRemovesNothingButARunsOwnFiles) {
  struct Entry {
    const char* what;
    fs::path folder;
  };
  const fs::path docs = box.home / "docs";
  const Entry entries_[] = {
      {"a folder of the player's", docs},
      {"the parent of the Windows folder", box.windows.parent_path()},
      {"a home", box.home},
      {"a child of the Windows folder with a foreign name", box.windows / "docs"},
      {"a run folder holding the player's files", box.windows / "_qbAb12Cd"},
      {"a folder of the player's named like the installer's", box.windows / "_qbackup"},
  };
  const fs::perms modes[] = {fs::perms::owner_all, fs::perms::owner_all | fs::perms::group_all,
                             fs::perms::all};
  for (const Entry& e : entries_) {
    for (const fs::perms mode : modes) {
      SCOPED_TRACE(std::string(e.what) + ", Windows folder mode " +
                   std::to_string(static_cast<int>(mode)));
      const std::vector<fs::path> player = {e.folder / "letter.txt", e.folder / "deep" / "notes.txt",
                                            e.folder / "deep" / "_qblog", docs / "letter.txt"};
      for (const auto& f : player) {
        fs::create_directories(f.parent_path());
        testing::WriteBytes(f, Bytes("the player's " + f.filename().string()));
      }
      const fs::path run_file = e.folder / "_qblog";
      testing::WriteBytes(run_file, Bytes("[Folder]\r\nFolderCount=0\r\n"));
      fs::permissions(e.folder, fs::perms::owner_all);
      fs::permissions(box.windows, mode);
      testing::WriteBytes(box.windows / "installs.ini",
                          Bytes("[Runs]\r\n" + Win(e.folder) + "=1\r\n"));

      const auto cancelled = box.Run({setup.string()}, "welcome cancel\n");
      EXPECT_EQ(cancelled.exit_code, 2) << cancelled.out;
      for (const auto& f : player)
        EXPECT_EQ(testing::ReadBytes(f), Bytes("the player's " + f.filename().string())) << f;
      // Only a run folder loses its own files: the index is the player's own and no one else
      // may write it, so it is trusted whatever the Windows folder's mode was.
      const bool cleaned = e.folder.filename().string().starts_with("_qb") && e.folder.filename().string().size() == 9;
      EXPECT_EQ(fs::exists(run_file), !cleaned);
      // A run folder that still holds anything keeps its entry; every other entry goes.
      EXPECT_EQ(testing::IniValues(box.windows / "installs.ini"),
                cleaned ? std::vector<std::string>{"Runs/" + Win(e.folder) + "=1"}
                        : std::vector<std::string>{});
      EXPECT_EQ(fs::status(box.windows).permissions() & fs::perms::all, fs::perms::owner_all);
      fs::remove(run_file);
      for (const auto& f : player) fs::remove(f);
      // A run folder left in the Windows folder would be found by the next case's start.
      if (cleaned) fs::remove_all(e.folder);
    }
  }
}

uint64_t Identity(const fs::path& p) { return IdentityOf(AT_FDCWD, p.c_str()); }

// An index entry of a run folder whose list names the player's file (with the file's identity,
// so that a rollback would take it for the run's) and a file outside the install folder. A log
// is trusted only in a folder the user owns that no one else may write to, and even then
// nothing outside its install folder is undone: such a run is kept and named, for its list is
// not what it wrote. An entry that cannot be trusted just goes.
TEST_F(InterruptedInstall, ALogIsTrustedOnlyInAPrivateFolderAndOnlyForItsInstallFolder) {
  struct Case {
    const char* what;
    std::string folder;  // the index entry (Windows form)
    fs::perms mode;
    bool other_owner;
    bool player_file_undone;
  };
  const fs::path outside = dir / "box" / "outside.txt";
  testing::WriteBytes(outside, Bytes("outside every folder of the run"));
  const fs::path run = box.windows / "_qbplant1";
  const fs::path shared = box.tmp / "_qbplant1";
  std::vector<Case> cases = {
      {"a private folder of the user's", Win(run), fs::perms::owner_all, false, true},
      {"a folder others may write to", Win(shared), fs::perms::all, false, false},
      {"a folder of no system form", "D:\\x", fs::perms::owner_all, false, false},
  };
  // Another user's folder needs the right to give a folder away: where it is missing (no root,
  // or a user namespace that maps only root) that case is left out and the test says so.
  std::string missing_right;
  const fs::path probe = dir / "given_away";
  fs::create_directories(probe);
  if (chown(probe.c_str(), 65534, 65534) == 0) {
    cases.push_back({"another user's folder", Win(shared), fs::perms::owner_all, true, false});
  } else {
    missing_right = std::string("the other cases held; \"another user's folder\" was left out: ") +
                    "a folder cannot be given to user 65534 here (" + std::strerror(errno) + ")";
  }
  fs::remove_all(probe);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WriteBytes(game / "old.txt", kOld);
    const fs::path folder = c.folder == Win(run) ? run : shared;
    fs::create_directories(folder);
    testing::WriteBytes(folder / "_qblist",
                        Bytes(testing::ListHead() + testing::ListRecord(Win(outside), Identity(outside)) +
                              testing::ListRecord(Win(game / "old.txt"), Identity(game / "old.txt"))));
    testing::WriteBytes(folder / "_qblog", Bytes("[Folder]\r\nInstallDir=" + Win(game) + "\r\n"));
    fs::permissions(folder, c.mode);
    if (c.other_owner) {
      ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    }
    testing::WriteBytes(box.windows / "installs.ini", Bytes("[Runs]\r\n" + c.folder + "=1\r\n"));

    const auto cancelled = box.Run({setup.string()}, "welcome cancel\n");
    EXPECT_EQ(cancelled.exit_code, 2) << cancelled.out;
    EXPECT_EQ(fs::exists(game / "old.txt"), !c.player_file_undone);
    EXPECT_EQ(testing::ReadBytes(outside), Bytes("outside every folder of the run"));
    // The run of the private folder is kept: named, in the index.
    const bool kept = c.player_file_undone;
    EXPECT_EQ(testing::Contains(cancelled.out, "An install into '" + game.string() + "' was cut off"), kept)
        << cancelled.out;
    EXPECT_EQ(testing::IniValues(box.windows / "installs.ini"),
              kept ? std::vector<std::string>{"Runs/" + c.folder + "=1"} : std::vector<std::string>{});
    fs::remove_all(folder);
    fs::remove(box.windows / "installs.ini");
  }
  if (!missing_right.empty()) GTEST_SKIP() << missing_right;
}

// Killed at the completion prompt: the install is whole and its list gone, its end-install file
// left (and what a write killed half-way left beside it). The next run keeps the end-install
// file only while a next-start record names it, and then its place in the index too.
TEST_F(InterruptedInstall, AWholeRunKeepsItsEndInstallFileOnlyForANextStart) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named by a next-start record" : "named by nothing");
    const fs::path run = box.windows / "_qbwhole1";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    testing::WriteBytes(run / "_qbend", Bytes("[General]\r\nTitle=Quest\r\nLanguage=1\r\n"));
    testing::WriteBytes(run / "_qbend.x1Y2z3", Bytes("[General]\r\n"));
    testing::WriteBytes(run / "_qblog", Bytes("[Folder]\r\nFolderCount=0\r\n"));
    testing::WriteBytes(box.windows / "installs.ini", Bytes("[Runs]\r\n" + Win(run) + "=1\r\n"));
    const std::string record = "Quest=sz:\"" + Win(box.windows / "VlnInst10.exe") + "\" -i" + Win(run / "_qbend");
    testing::WriteBytes(
        box.windows / "registry.ini",
        Bytes(named ? "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\r\n" +
                          record + "\r\n"
                    : ""));

    const auto cancelled = box.Run({setup.string()}, "welcome cancel\n");
    EXPECT_EQ(cancelled.exit_code, 2) << cancelled.out;
    std::vector<std::string> left;
    if (fs::exists(run))
      for (const auto& e : fs::directory_iterator(run)) left.push_back(e.path().filename());
    EXPECT_EQ(left, named ? std::vector<std::string>{"_qbend"} : std::vector<std::string>{});
    EXPECT_EQ(fs::exists(run), named);
    EXPECT_EQ(testing::IniValues(box.windows / "installs.ini"),
              named ? std::vector<std::string>{"Runs/" + Win(run) + "=1"} : std::vector<std::string>{});
    fs::remove_all(run);
    fs::remove(box.windows / "registry.ini");
  }
}

// A run that is still going holds its log: a second run leaves it alone.
TEST_F(InterruptedInstall, ARunThatIsStillGoingIsLeftAlone) {
  testing::ScopedEnv env;
  box.Use(env);
  InstallerState state{};
  state.log_list_fd = state.run_folder_fd = -1;
  ASSERT_EQ(InitInstaller(&state, Win(setup).c_str()), 1);
  char list[kSystemPathSize];
  ASSERT_EQ(ToSystemPath(state.log_list, list, sizeof list), 1);
  EXPECT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  EXPECT_TRUE(fs::exists(list));
  CleanupInstaller(&state);
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

}  // namespace
}  // namespace velna::install
