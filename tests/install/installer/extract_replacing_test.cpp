// What an extraction does to what stands in the target's place: a link is replaced, kept as
// the backup a rollback puts back; a file in use waits for the next start, and without
// administrator rights the user is warned with its path.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "install/installer/extract_entry.h"
#include "install/installer/install_log.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::EntrySpec;
using testing::kNew;
using testing::kStub;
using testing::Win;
using testsupport::TempDir;
namespace fs = std::filesystem;

// A setup of one entry "new" opened for the engine, a game folder and a Windows folder; the
// asks and errors collected.
class Replacing : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "game");
    fs::create_directories(dir_ / "windows");
    const fs::path setup = dir_ / "Game.exe";
    ASSERT_EQ(testing::WriteSetup(setup, kStub, kSingleFile, {{"Src\\a", kNew}}), 0);
    state_.reader = ArchiveOpen(Win(setup).c_str(), kStub);
    ASSERT_NE(state_.reader, nullptr);
    state_.buffer = buffer_;
    state_.language = 1;
    state_.messages_enabled = true;
    std::strcpy(state_.variables[kWinDir], Win(dir_ / "windows").c_str());
    state_.reports.user = this;
    state_.reports.error = [](void* user, const char* text) {
      static_cast<Replacing*>(user)->errors_.push_back(text);
    };
    state_.reports.ask = [](void* user, const char* text, bool retry_cancel) {
      static_cast<Replacing*>(user)->asks_.push_back(std::string(retry_cancel ? "retry: " : "ok: ") + text);
      return 1;
    };
  }
  void TearDown() override {
    if (state_.reader != nullptr) ArchiveClose(state_.reader);
    if (state_.log_file[0] != '\0') InstallLogClose(&state_);
  }
  void OpenLog() {
    std::strcpy(state_.log_file, Win(dir_ / "_qblog").c_str());
    std::strcpy(state_.log_list, Win(dir_ / "_qblist").c_str());
    ASSERT_EQ(InstallLogOpen(&state_), 1);
  }
  // The "_qb" names in the game folder.
  std::vector<fs::path> Temporaries() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_ / "game"))
      if (e.path().filename().string().rfind("_qb", 0) == 0) found.push_back(e.path());
    return found;
  }

  TempDir dir_;
  unsigned char buffer_[kArchiveBufferSize];
  InstallerState state_{};
  std::vector<std::string> errors_, asks_;
};

// With a backup asked for, a link in the target's place is itself kept aside, whatever it
// points to (a file, a folder, nothing): the new file takes its place, what it pointed to is
// left alone, and a rollback puts the link back.
TEST_F(Replacing, ALinkIsReplacedAndKeptAsTheBackupARollbackPutsBack) {
  struct Case {
    const char* name;
    fs::path points_to;
  };
  dir_.Write("file", "keep");
  fs::create_directories(dir_ / "folder");
  const Case cases[] = {
      {"a link to a file", dir_ / "file"},
      {"a link to a folder", dir_ / "folder"},
      {"a dangling link", dir_ / "nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    state_ = InstallerState{};
    errors_.clear();
    SetUp();
    OpenLog();
    const fs::path target = dir_ / "game" / "target";
    fs::remove(target);
    fs::create_symlink(c.points_to, target);
    bool replaced = false;
    ASSERT_EQ(ExtractEntryToFile(&state_, Win(target).c_str(), ExtractRecord::Replaced, &replaced), 3);
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_TRUE(testing::ReadBytes(target) == kNew);
    EXPECT_TRUE(testing::ReadBytes(dir_ / "file") == std::vector<uint8_t>({'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    const auto backups = Temporaries();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(fs::read_symlink(backups[0]), c.points_to) << "the link itself is the backup";

    state_.abort_requested = true;
    RollbackWorker(&state_);
    EXPECT_EQ(fs::read_symlink(target), c.points_to);
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_TRUE(errors_.empty());
  }
}

// A file that appears at a free target while the entry is extracted is looked at again at the
// rename: kept as a backup (the rollback puts it back), never replaced unseen.
TEST_F(Replacing, AFileThatAppearsAtTheTargetMeanwhileIsKeptAsABackup) {
  for (const ExtractRecord record : {ExtractRecord::All, ExtractRecord::Replaced}) {
    SCOPED_TRACE(record == ExtractRecord::All ? "all" : "replaced");
    TearDown();
    state_ = InstallerState{};
    SetUp();
    OpenLog();
    const fs::path target = dir_ / "game" / "late";
    fs::remove(target);
    static fs::path appearing;
    appearing = target;
    state_.reports.bytes_done = [](void*, uint32_t) {
      if (!fs::exists(appearing)) testing::WriteBytes(appearing, {'l', 'a', 't', 'e'});
    };
    bool replaced = false;
    ASSERT_EQ(ExtractEntryToFile(&state_, Win(target).c_str(), record, &replaced), 3);
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(testing::ReadBytes(target) == kNew);
    const auto backups = Temporaries();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(testing::ReadBytes(backups[0]) == std::vector<uint8_t>({'l', 'a', 't', 'e'}));

    state_.abort_requested = true;
    RollbackWorker(&state_);
    EXPECT_TRUE(testing::ReadBytes(target) == std::vector<uint8_t>({'l', 'a', 't', 'e'}));
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_TRUE(errors_.empty());
  }
}

// Runs ExtractEntryToFile on a target in use without administrator rights, in a child process
// that gives up root when it has it (the Windows folder is not writable to it either way).
// What the child's asks said come back through a pipe; the child's result is its exit status,
// kCannotGiveUpRoot (with the reason in `asks`) where root has no other user to become, as in
// a user namespace that maps only root (a rootless container).
constexpr int kCannotGiveUpRoot = 90;
struct ChildRun {
  int status = -1;
  std::string asks;
};

ChildRun ExtractInUseWithoutAdmin(InstallerState* state, const fs::path& target, bool abort_requested) {
  int out[2];
  ChildRun run;
  if (pipe(out) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      const std::string why = std::string("root cannot become user 65534 here: ") + std::strerror(errno);
      if (write(out[1], why.data(), why.size()) < 0) {
      }
      _exit(kCannotGiveUpRoot);
    }
    static int fd;
    fd = out[1];
    state->abort_requested = abort_requested;
    state->reports.ask = [](void*, const char* text, bool retry_cancel) {
      const std::string line = std::string(retry_cancel ? "retry: " : "ok: ") + text + "\x1F";
      if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(91);
      return 1;
    };
    state->reports.in_use = [](void*, const char*) { return 1; };
    const int64_t written = ExtractEntryToFile(state, Win(target).c_str());
    _exit(written == 3 && state->extract_deferred && !state->restart_needed ? 0 : 1);
  }
  close(out[1]);
  char chunk[512];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) run.asks.append(chunk, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// The new content waits in its "_qb" file beside the old one; without administrator rights
// nothing can schedule the replacement, and the user is told so with the file's path (not
// when the installation is being aborted).
TEST_F(Replacing, AFileInUseWithoutAdministratorRightsWarnsWithItsPath) {
  for (const bool aborting : {false, true}) {
    SCOPED_TRACE(aborting ? "aborting" : "installing");
    TearDown();
    state_ = InstallerState{};
    SetUp();
    const fs::path target = dir_ / "game" / "busy.dll";
    dir_.Write("game/busy.dll", "old");
    // The child may not be root: it must reach the game folder and write there, and must not
    // write the Windows folder.
    fs::permissions(dir_.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir_ / "game", fs::perms::all);
    fs::permissions(dir_ / "windows", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    const ChildRun run = ExtractInUseWithoutAdmin(&state_, target, aborting);
    fs::permissions(dir_ / "windows", fs::perms::owner_all);
    if (run.status == kCannotGiveUpRoot) GTEST_SKIP() << run.asks;
    EXPECT_EQ(run.status, 0) << "the new content is kept for later, no restart scheduled";
    const std::string warning = "ok: As current user does not have admin privileges, can't install file '" +
                                target.string() +
                                "'.\n\nIf you have trouble using this application, log-on as admin and "
                                "restart installation.\x1F";
    EXPECT_EQ(run.asks, aborting ? "" : warning);
    EXPECT_TRUE(testing::ReadBytes(target) == std::vector<uint8_t>({'o', 'l', 'd'}));
    const auto waiting = Temporaries();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_TRUE(testing::ReadBytes(waiting[0]) == kNew);
    EXPECT_FALSE(fs::exists(dir_ / "windows" / "WININIT.INI"));
    fs::remove(waiting[0]);
  }
}

}  // namespace
}  // namespace velna::install
