// An installation killed half-way (kill -9, a power loss) and the next run of a setup: that run
// finds the killed run's log, undoes it before it installs, and leaves no "_qb" file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/system_paths.h"
#include "install/installer/extract_entry.h"
#include "install/installer/installer_init.h"
#include "install/installer/install_worker.h"
#include "install/packager/stub_module.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/scoped_env.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Win;
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

const std::vector<uint8_t> kOld = Bytes("the player's own file");
const std::vector<uint8_t> kNew = Bytes("the new content of the file");

// Where the run is killed: at the report that names `name` (before that file is touched), in
// the middle of the large entry, or with the replacing file's data written and the old file
// about to be replaced.
enum class KillAt { FileName, MidEntry, Replacing };

struct Hooks {
  KillAt at;
  std::string name;
  uint64_t bytes = 0;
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
               {"Src\\old.txt", kNew},
               {"Src\\data\\after.txt", Bytes("after")}};
    ASSERT_EQ(testing::WriteSetup(setup, StubSize, kSingleFile, entries), 0);
    std::vector<uint8_t> bytes = testing::ReadBytes(setup);
    const auto stub = InstallerStubModule();
    std::copy(stub.begin(), stub.end(), bytes.begin());
    testing::WriteBytes(setup, bytes);
    fs::permissions(setup, fs::perms::owner_all);
    // The first run puts the stub in place; the picture of the machine is taken after it.
    EXPECT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 0);
    before = box.Snapshot();
  }

  // The sandbox's home and temporary folders, as the installer that `box` runs sees them.
  void UseSandbox(testing::ScopedEnv& env) const {
    env.Set("HOME", box.home.string());
    env.Set("XDG_DATA_HOME", box.data.string());
    for (const char* name : {"TMPDIR", "TEMP", "TMP"}) env.Set(name, box.tmp.string());
  }

  // The engine run in a child process as the wizard runs it, killed at the hook.
  void RunKilled(const Hooks& hooks) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing::ScopedEnv env;  // never restored: the child ends with _exit
      UseSandbox(env);
      static Hooks h;
      h = hooks;
      static InstallerState state;
      memset(&state, 0, sizeof state);
      state.log_list_fd = -1;
      if (!InitInstaller(&state, Win(setup).c_str())) _exit(2);
      state.reader = ArchiveOpen(Win(setup).c_str(), StubSize);
      if (state.reader == nullptr || ExtractEntryToFile(&state, state.info_file) < 0) _exit(2);
      std::strcpy(state.variables[kInstallDir], Win(game).c_str());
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
      _exit(3);  // never reached: the run is killed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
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
      {"after a file was replaced", {KillAt::FileName, "data\\after.txt"}, kNew},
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
    EXPECT_EQ(cancelled.exit_code, 0) << cancelled.out;
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "");
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());

    // Killed again, then installed to the end.
    RunKilled(c.hooks);
    const auto run = box.Run({setup.string()}, "welcome next\nfolder install\nreplace yes\ncompletion ok\n");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(run.out.find("[unexpected]"), std::string::npos) << run.out;
    for (const auto& e : entries) {
      if (e.name == "QBII") continue;
      std::string rel = e.name.substr(4);
      std::replace(rel.begin(), rel.end(), '\\', '/');
      EXPECT_EQ(testing::ReadBytes(game / rel), e.data) << rel;
    }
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

// A run that is still going holds its log: a second run leaves it alone.
TEST_F(InterruptedInstall, ARunThatIsStillGoingIsLeftAlone) {
  testing::ScopedEnv env;
  UseSandbox(env);
  InstallerState state{};
  state.log_list_fd = -1;
  ASSERT_EQ(InitInstaller(&state, Win(setup).c_str()), 1);
  char list[kSystemPathSize];
  ASSERT_EQ(ToSystemPath(state.log_list, list, sizeof list), 1);
  EXPECT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 0);
  EXPECT_TRUE(fs::exists(list));
  CleanupInstaller(&state);
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

}  // namespace
}  // namespace velna::install
