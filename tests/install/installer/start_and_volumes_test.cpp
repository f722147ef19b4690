// The engine's start-up in a sandboxed home, and the prompt for a missing volume.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "install/installer/drives.h"
#include "install/installer/extract_entry.h"
#include "install/common/system_paths.h"
#include "install/common/ini_file.h"
#include "install/common/install_limits.h"
#include "install/installer/installer_init.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/scoped_env.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::EntrySpec;
using testing::kStub;
using testing::Win;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Starts the engine in a home made only for this test, checks the variables and private folders
// that come out, then cleans up with a restart pending and looks at what stays.
TEST(InstallerStart, FillsTheVariablesAndKeepsItsTemporaryFilesPrivate) {
  TempDir dir;
  testing::ScopedEnv env;
  env.Set("HOME", (dir / "home").string());
  env.Set("XDG_DATA_HOME", (dir / "data").string());
  // With TEMP and TMP unset, TMPDIR is the one variable of the three that names a folder, and
  // kTempDir is expected to come from it.
  env.Set("TEMP", std::nullopt);
  env.Set("TMP", std::nullopt);
  env.Set("TMPDIR", (dir / "tmp").string());
  fs::create_directories(dir / "tmp");
  fs::create_directories(dir / "cd");
  InstallerState state{};
  ASSERT_EQ(InitInstaller(&state, Win(dir / "cd" / "Setup.exe").c_str()), 1);
  EXPECT_STREQ(state.variables[kInstallFileDir], Win(dir / "cd").c_str());
  EXPECT_STREQ(state.variables[kInstallFileDrive], "C:");
  EXPECT_STREQ(state.variables[kWinDir], Win(dir / "data" / "velna" / "windows").c_str());
  EXPECT_STREQ(state.variables[kWinDrive], "C:");
  EXPECT_STREQ(state.variables[kWinSysDir],
               Win(dir / "data" / "velna" / "windows" / "system").c_str());
  EXPECT_STREQ(state.variables[kTempDir], Win(dir / "tmp").c_str());
  // The install folder starts as an empty string, while the folders above are already filled in.
  EXPECT_EQ(state.variables[kInstallDir][0], '\0');
  struct stat facts;
  ASSERT_EQ(stat((dir / "data" / "velna" / "windows").c_str(), &facts), 0);
  // The mask drops the file-type bits that st_mode also carries, so only the permissions are
  // compared: 0700 lets the owner in and nobody else.
  EXPECT_EQ(facts.st_mode & 0777, 0700u);
  // Four distinct names in a folder of the run's own, beside the run index in the Windows
  // folder (a temporary folder may be emptied by a restart).
  const std::vector<std::string> names = {state.info_file, state.log_file, state.log_list,
                                          state.end_install_file};
  char own[kSystemPathSize];
  // The state holds paths in Windows form, so the folder has to be turned back into a system path
  // before stat and the directory listing below can use it.
  ASSERT_EQ(ToSystemPath(state.temp_folder, own, sizeof own), 1);
  EXPECT_EQ(fs::path(own).parent_path(), dir / "data" / "velna" / "windows");
  ASSERT_EQ(stat(own, &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0700u);
  for (size_t i = 0; i < names.size(); ++i) {
    // rfind with position 0 can only match at the very start, so a result of 0 means that the name
    // begins with the run's folder followed by "\_qb".
    EXPECT_EQ(names[i].rfind(std::string(state.temp_folder) + "\\_qb", 0), 0u) << names[i];
    for (size_t j = 0; j < i; ++j) EXPECT_NE(names[i], names[j]);
  }
  EXPECT_NE(state.buffer, nullptr);
  // With a restart pending, only the end-install file that the finishing steps wrote stays,
  // for the next start.
  state.restart_needed = true;
  // Writes a real end-install file before the clean-up. The whole-list comparison below then
  // proves two things: this file was kept, and the log, the list and the info file were not.
  ASSERT_EQ(IniWriteString("General", "Title", "Quest", state.end_install_file), 1);
  CleanupInstaller(&state);
  EXPECT_EQ(state.buffer, nullptr);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(own))
    left.push_back(Win(e.path()));
  EXPECT_EQ(left, (std::vector<std::string>{state.end_install_file}));
}

// The counterpart of the pending restart: nothing here sets restart_needed, which begins as false
// because state{} clears every field.
TEST(InstallerStart, WithoutARestartCleanUpLeavesNothing) {
  TempDir dir;
  testing::ScopedEnv env;
  env.Set("HOME", (dir / "home").string());
  env.Set("XDG_DATA_HOME", (dir / "data").string());
  env.Set("TEMP", (dir / "tmp").string());
  fs::create_directories(dir / "tmp");
  InstallerState state{};
  ASSERT_EQ(InitInstaller(&state, Win(dir / "Setup.exe").c_str()), 1);
  CleanupInstaller(&state);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// Each case must fail with 0 and exactly one report, whose last sentence tells a missing home from
// a path that is too long.
TEST(InstallerStart, AStartWithoutAUsableDataFolderNamesWhy) {
  const std::string no_home = "HOME is unset or not absolute.",
                    too_long = "The data folder's path is too long.";
  // 235 bytes: "/velna/windows" fits a path, the names kept below it do not.
  const std::string long_data = "/" + std::string(234, 'd');
  // A relative XDG_DATA_HOME counts as none, so the third case falls through to HOME, which is
  // relative too, and gets the HOME message. An absolute one is used without HOME, as the fourth
  // case shows. When it is too long, the good HOME of the last case does not replace it. The
  // member why refers to the two strings above, which outlive the array.
  const struct Case {
    std::optional<std::string> home, data;
    const std::string& why;
  } cases[] = {
      {std::nullopt, std::nullopt, no_home},
      {"", std::nullopt, no_home},
      {"home/player", "data/relative", no_home},
      {std::nullopt, long_data, too_long},
      {"/" + std::string(220, 'h'), std::nullopt, too_long},
      {"/home/player", long_data, too_long},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home.value_or("(unset)") + " / " + c.data.value_or("(unset)"));
    testing::ScopedEnv env;
    env.Set("HOME", c.home);
    env.Set("XDG_DATA_HOME", c.data);
    InstallerState state{};
    std::vector<std::string> errors;
    // The callback captures nothing, so it reaches the vector through the user pointer that is
    // handed back to it.
    state.reports.user = &errors;
    state.reports.error = [](void* user, const char* text) {
      static_cast<std::vector<std::string>*>(user)->push_back(text);
    };
    EXPECT_EQ(InitInstaller(&state, "C:\\cd\\Setup.exe"), 0);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Can't initialize installation.\n\nAborting installation.\n\n" + c.why}));
  }
}

// The per-user folder may be as long as leaves room for the names a run keeps below it ("\",
// its run folder, "\" and its list's temporary) and not a byte longer: a start there either
// works whole or says why it cannot.
TEST(InstallerStart, TheDataFolderMayBeAsLongAsTheNamesBelowItLeaveRoomFor) {
  // These names take 25 bytes: 10 for "\_qb000000", 8 for "\_qblist" and 7 for ".XXXXXX". The
  // closing zero is not counted here; the strict comparison with kPathSize below leaves its byte.
  const size_t room = std::strlen("\\_qb000000\\_qblist.XXXXXX");
  TempDir dir;
  fs::create_directories(dir / "tmp");
  const std::string windows_tail = "/velna/windows";
  // The length is that of the Windows form, which can differ from the system path's. The 1 is for
  // the separator before the run of d's that pads the path to the wanted length.
  const size_t fixed = Win(dir.Path()).size() + 1 + windows_tail.size();
  // Keeps length - fixed from wrapping round, as both are unsigned. When it holds, even the
  // shorter case has at least 20 d's.
  ASSERT_LT(fixed + 20, kPathSize - room) << "the test's folder is too long for this test";
  // The two lengths lie on either side of the limit. With 25 bytes of names, kPathSize - 26 comes
  // to kPathSize - 1 and fits; kPathSize - 25 comes to kPathSize itself and must be refused.
  for (const size_t length : {kPathSize - room - 1, kPathSize - room}) {
    SCOPED_TRACE(length);
    const fs::path data = dir / std::string(length - fixed, 'd');
    ASSERT_EQ(Win(data.string() + windows_tail).size(), length);
    testing::ScopedEnv env;
    env.Set("HOME", (dir / "home").string());
    env.Set("XDG_DATA_HOME", data.string());
    env.Set("TEMP", (dir / "tmp").string());
    InstallerState state{};
    std::vector<std::string> errors;
    state.reports.user = &errors;
    state.reports.error = [](void* user, const char* text) {
      static_cast<std::vector<std::string>*>(user)->push_back(text);
    };
    const bool fits = length + room < kPathSize;
    ASSERT_EQ(InitInstaller(&state, "C:\\cd\\Setup.exe"), fits ? 1 : 0);
    // The list is looked for before the clean-up, while the run still owns it. The index is 000000
    // because each pass has a new data folder with no earlier run in it.
    if (fits) {
      // Its run folder and list are there by their whole names.
      EXPECT_TRUE(fs::is_regular_file(data.string() + windows_tail + "/_qb000000/_qblist"));
      CleanupInstaller(&state);
    } else {
      EXPECT_EQ(errors, (std::vector<std::string>{"Can't initialize installation.\n\nAborting installation.\n\n"
                                                  "The data folder's path is too long."}));
    }
    fs::remove_all(data);
  }
}

TEST(Drives, SmallQueries) {
  TempDir dir;
  EXPECT_EQ(IsWindowsNT(), 1);
  EXPECT_GT(GetFreeBytes(Win(dir.Path()).c_str()), 0u);
  // A folder that does not exist yet is asked about where it would be made.
  EXPECT_GT(GetFreeBytes((Win(dir.Path()) + "\\not\\yet").c_str()), 0u);
  EXPECT_EQ(IsRemovableDrive(Win(dir.Path()).c_str()), 0);
  // Only kWinDir is filled in, with a folder that the test can write to; the rest of the state is
  // zero.
  InstallerState state{};
  std::strcpy(state.variables[kWinDir], Win(dir.Path()).c_str());
  EXPECT_EQ(IsAdmin(&state), 1);
}

// The mount that holds a path by the system's table of mounts: the longest mount point that
// begins it.
fs::path MountByTable(const std::string& path) {
  // The first five fields of a line end with the mount point, and the rest is not read. A mount
  // point counts only if the path ends there or goes on with a slash, so "/home" does not hold
  // "/homework". The root fails that test for "/proc/self/fd", because the next character is 'p',
  // which is why best starts out as "/".
  std::ifstream table("/proc/self/mountinfo");
  std::string line, best = "/";
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    fields >> id >> parent >> device >> root >> point;
    const bool begins = path.rfind(point, 0) == 0 &&
                        (path.size() == point.size() || path[point.size()] == '/');
    if (begins && point.size() > best.size()) best = point;
  }
  return best;
}

TEST(Drives, TheMountThatHoldsAFolderIsWhereItsFileSystemBegins) {
  TempDir dir;
  // The table lists mount points with links resolved, and MountByTable compares plain text, so a
  // temporary folder reached through a link must be resolved first.
  const std::string real = fs::canonical(dir.Path()).string();
  for (const std::string& path : {real, real + "/not/yet", std::string("/proc/self/fd"),
                                  std::string("/")}) {
    SCOPED_TRACE(path);
    // The filler text makes a call that returns 1 without writing the mount show up as a mismatch.
    char mount[kPathSize] = "untouched";
    ASSERT_EQ(GetMountFolder(Win(path).c_str(), mount), 1);
    EXPECT_EQ(mount, Win(MountByTable(path)));
  }
}

// A setup in two volumes whose second volume is away until the prompt has been answered.
class VolumePrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_ = dir_ / "Game.exe";
    ASSERT_EQ(testing::WriteSetup(setup_, kStub, 30000, {{"Src\\a", data_}}), 0);
    fs::create_directories(dir_ / "away");
    // The volume is moved before the archive is opened, so opening has to succeed with the first
    // volume alone and the gap is met only during extraction.
    fs::rename(dir_ / "Game.001", dir_ / "away" / "Game.001");
    state_.reader = ArchiveOpen(Win(setup_).c_str(), kStub);
    ASSERT_NE(state_.reader, nullptr);
    std::strcpy(state_.setup_path, Win(setup_).c_str());
    ArchiveSetVolumeCallback(state_.reader, AskForVolume, &state_);
    state_.buffer = buffer_;
    state_.language = 1;
    state_.messages_enabled = true;
    state_.reports.user = this;
    state_.reports.ask = [](void* user, const char* text, bool retry_cancel) {
      auto* self = static_cast<VolumePrompt*>(user);
      self->asked_.push_back(text);
      EXPECT_TRUE(retry_cancel);
      // Once the prepared answers run out, the reply is Cancel, so an unexpected extra prompt ends
      // the extraction instead of asking for ever.
      if (self->answers_.empty()) return 0;
      const int answer = self->answers_.front();
      self->answers_.erase(self->answers_.begin());
      // The volume is put back before the answer returns, so the retry that follows finds it.
      if (answer == 2) fs::rename(self->dir_ / "away" / "Game.001", self->dir_ / "Game.001");
      return answer == 0 ? 0 : 1;
    };
    state_.reports.error = [](void* user, const char* text) {
      static_cast<VolumePrompt*>(user)->errors_.push_back(text);
    };
  }
  void TearDown() override { ArchiveClose(state_.reader); }

  TempDir dir_;
  fs::path setup_;
  std::vector<uint8_t> data_ = testing::RandomData(70000, 2);
  // Lent to state_.buffer and owned by the fixture, so CleanupInstaller is not called on this
  // state.
  unsigned char buffer_[kArchiveBufferSize];
  InstallerState state_{};
  std::vector<int> answers_;  // 0 Cancel, 1 Retry, 2 put the volume in place and Retry
  std::vector<std::string> asked_, errors_;
};

TEST_F(VolumePrompt, RetryAfterTheVolumeIsPlacedGoesOn) {
  // The first Retry changes nothing and must bring the same prompt again; the second comes with
  // the volume in place. That is why the text is expected twice.
  answers_ = {1, 2};
  EXPECT_EQ(ExtractEntryToFile(&state_, Win(dir_ / "a").c_str()), 70000);
  EXPECT_EQ(dir_.Read("a"), data_);
  // Pages show the system's paths.
  const std::string text = "Can't find volume 'Game.001' in the folder '" + dir_.Path().string() + "'.";
  EXPECT_EQ(asked_, (std::vector<std::string>{text, text}));
  EXPECT_FALSE(state_.abort_requested);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(VolumePrompt, CancelAbortsWithoutAnErrorBoxAndLeavesNoFile) {
  answers_ = {0};
  // Language 0 selects the Korean wording checked below, where the fixture's 1 gives the English
  // one.
  state_.language = 0;
  EXPECT_EQ(ExtractEntryToFile(&state_, Win(dir_ / "a").c_str()), -1);
  EXPECT_TRUE(state_.abort_requested);
  EXPECT_TRUE(errors_.empty());
  EXPECT_FALSE(fs::exists(dir_ / "a"));
  // Stops the test before asked_[0] would be read from an empty list, and shows that Cancel is not
  // followed by a second prompt.
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], "'" + dir_.Path().string() + "' 폴더에서 'Game.001' 볼륨을 찾을 수 없습니다.");
  // The output must not survive under a temporary name either, so no name in the folder may begin
  // with "_qb".
  for (const auto& e : fs::directory_iterator(dir_.Path()))
    EXPECT_NE(e.path().filename().string().rfind("_qb", 0), 0u) << e.path();
}

}  // namespace
}  // namespace velna::install
