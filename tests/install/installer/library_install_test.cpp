// The library loop: replace modes, shared counts in their stored types, registration by export,
// and the install log lines a rollback reads.
#include "install/installer/library_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "install/common/ini_file.h"
#include "install/installer/install_log.h"
#include "install/installer/install_worker.h"
#include "install/installer/registry_store.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::EntrySpec;
using testing::kStub;
using testing::Win;
namespace fs = std::filesystem;

constexpr uint32_t kEntryStamp = 0x5A8C6000;  // the entries' time stamp

class LibraryInstall : public ::testing::Test {
 protected:
  LibraryInstall() {
    for (const char* f : {"game", "windows/system", "tmp"}) fs::create_directories(dir_ / f);
    // Nothing open yet: the first case's close of the log before its own open closes nothing.
    state_.log_list_fd = state_.run_folder_fd = -1;
    std::strcpy(state_.variables[kInstallDir], Win(dir_ / "game").c_str());
    std::strcpy(state_.variables[kWinDir], Win(dir_ / "windows").c_str());
    std::strcpy(state_.variables[kWinSysDir], Win(dir_ / "windows" / "system").c_str());
    std::strcpy(state_.variables[kCommonFiles], Win(dir_ / "common").c_str());
    std::strcpy(state_.log_file, Win(dir_ / "tmp" / "_qblog").c_str());
    std::strcpy(state_.log_list, Win(dir_ / "tmp" / "_qblist").c_str());
    std::strcpy(state_.info_file, Win(dir_ / "tmp" / "_qbinfo").c_str());
    std::strcpy(state_.end_install_file, Win(dir_ / "tmp" / "_qbend").c_str());
  }
  ~LibraryInstall() override {
    if (state_.reader != nullptr) ArchiveClose(state_.reader);
    InstallLogClose(&state_);
  }
  // One library line and its entry: `line` is the line's text, `data` the new file.
  void Run(const std::string& line, const std::vector<uint8_t>& data, int answer = 0) {
    dir_.Write("tmp/_qbinfo", "[DLLFiles]\r\nDLL1=" + line + "\r\n");
    ASSERT_EQ(testing::WriteSetup(dir_ / "Game.exe", kStub, kSingleFile,
                                  {{"QBII", Bytes("x")}, {"DLL1", data, kEntryStamp}}),
              0);
    state_.reader = ArchiveOpen(Win(dir_ / "Game.exe").c_str(), kStub);
    ASSERT_NE(state_.reader, nullptr);
    state_.buffer = buffer_;
    state_.language = 1;
    state_.messages_enabled = true;
    ASSERT_EQ(InstallLogOpen(&state_), 1);
    answer_ = answer;
    state_.reports.user = this;
    state_.reports.ask = [](void* user, const char* text, bool) {
      static_cast<LibraryInstall*>(user)->warnings_.push_back(text);
      return 1;
    };
    state_.reports.replace_query = [](void* user, const ReplaceQueryRequest* request) {
      auto* self = static_cast<LibraryInstall*>(user);
      self->asked_ = request->entry.name;
      return self->answer_;
    };
    result_ = InstallWorker(&state_);
  }
  std::string LogLine() {
    char line[kLineSize];
    IniReadString("DLLFiles", "1", "", line, sizeof line, state_.log_file);
    return line;
  }
  std::string Stored(const char* key, const fs::path& path) {
    char raw[kLineSize];
    StoreGet(&state_, key, Win(path).c_str(), raw);
    return raw;
  }

  testsupport::TempDir dir_;
  unsigned char buffer_[kArchiveBufferSize];
  InstallerState state_{};
  int answer_ = 0, result_ = -1;
  std::string asked_;
  std::vector<std::string> warnings_;
};

// Existing file: absent, older or newer than the entry (by time; neither has a version).
TEST_F(LibraryInstall, ReplaceModesTable) {
  struct Case {
    const char* line;
    const char* existing;  // "", "older", "newer"
    int answer;            // of the replace query (mode 0)
    bool replaced;
  };
  const Case cases[] = {
      {"{InstallDir}\\lib.so,2,1,0,0,0", "newer", 0, true},
      {"{InstallDir}\\lib.so,1,1,0,0,0", "older", 0, true},
      {"{InstallDir}\\lib.so,1,1,0,0,0", "newer", 0, false},
      {"{InstallDir}\\lib.so,0,1,0,0,0", "newer", 1, true},
      {"{InstallDir}\\lib.so,0,1,0,0,0", "older", 0, false},
      {"{InstallDir}\\lib.so,7,1,0,0,0", "older", 0, false},
      {"{InstallDir}\\lib.so, x,1,0,0,0", "older", 1, true},  // no number: 0, ask
      {"{InstallDir}\\lib.so,3,1,0,0,0", "", 0, true},        // nothing there: written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " over " + c.existing);
    const fs::path lib = dir_ / "game" / "lib.so";
    fs::remove(lib);
    if (c.existing[0] != '\0') {
      dir_.Write("game/lib.so", "old");
      const auto entry_time = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 3);
      fs::last_write_time(lib, std::string(c.existing) == "older"
                                   ? entry_time - std::chrono::hours(24 * 3650)
                                   : fs::file_time_type::clock::now());
    }
    if (state_.reader != nullptr) ArchiveClose(state_.reader);
    state_.reader = nullptr;
    // The case before ends as a finished run does: the old contents it kept go.
    InstallLogDiscardBackups(&state_);
    InstallLogClose(&state_);
    Run(c.line, Bytes("new"), c.answer);
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(dir_.Read("game/lib.so"), Bytes(c.replaced ? "new" : "old"));
    // Written: remove as given; kept: 2. A replaced file is marked so: its old content, not
    // a deletion, is what the rollback puts back.
    const bool existed = c.existing[0] != '\0';
    EXPECT_EQ(LogLine(), Win(lib) + (c.replaced ? ",1,0,0,0," : ",2,0,0,0,") +
                             (existed && c.replaced ? "1" : "0"));
  }
}

TEST_F(LibraryInstall, SharedCountsKeepTheirStoredType) {
  struct Case {
    const char* before;  // the stored form, "" for none
    bool existed;
    const char* after;
  };
  const Case cases[] = {
      {"", false, "dword:1"},         {"", true, "dword:2"},
      {"sz:4", true, "sz:5"},         {"hex:0300", true, "hex:04000000"},
      {"dword:7", true, "dword:8"},   {"sz:-3", true, "sz:2"},
      {"text:what", true, "dword:2"},
  };
  const fs::path lib = dir_ / "windows" / "system" / "shared.so";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + (c.existed ? " existed" : " new"));
    StoreSet(&state_, kSharedDllsKey, Win(lib).c_str(), c.before[0] != '\0' ? c.before : nullptr,
             false);
    EXPECT_EQ(AddSharedDllRef(&state_, Win(lib).c_str(), c.existed), 1);
    EXPECT_EQ(Stored(kSharedDllsKey, lib), c.after);
  }
  // Taken back: down one in the same type, and gone at one.
  StoreSet(&state_, kSharedDllsKey, Win(lib).c_str(), "hex:02", false);
  EXPECT_EQ(ReleaseSharedDllRef(&state_, Win(lib).c_str()), 0);
  EXPECT_EQ(Stored(kSharedDllsKey, lib), "hex:01000000");
  EXPECT_EQ(ReleaseSharedDllRef(&state_, Win(lib).c_str()), 1);
  EXPECT_EQ(Stored(kSharedDllsKey, lib), "");
}

TEST_F(LibraryInstall, ALibraryWithoutTheExportGetsTheRegisterWarning) {
  Run("{WinSysDir}\\plain.so,2,1,1,1,0", testing::ReadBytes(VELNA_PLAIN_LIBRARY));
  EXPECT_EQ(result_, 1);
  const fs::path lib = dir_ / "windows" / "system" / "plain.so";
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], "Error registering file '" + lib.string() + "'.");
  EXPECT_EQ(LogLine(), Win(lib) + ",1,1,0,0,0");
  EXPECT_EQ(Stored(kSharedDllsKey, lib), "dword:1");
  // The rollback takes the count back and the new library away.
  state_.abort_requested = true;
  RollbackWorker(&state_);
  EXPECT_FALSE(fs::exists(lib));
  EXPECT_EQ(Stored(kSharedDllsKey, lib), "");
}

TEST_F(LibraryInstall, RegistrationsAreRecordedOrWaitInTheEndInstallFile) {
  Run("{CommonFiles}\\reg.so,2,0,0,1,1", testing::ReadBytes(VELNA_REGISTER_LIBRARY));
  // Put off (a restart is needed): numbered in the end-install file, in order.
  DeferRegisterServer(&state_, Win(dir_ / "common" / "reg.so").c_str());
  DeferRegisterTypeLibrary(&state_, Win(dir_ / "common" / "reg.so").c_str());
  const auto end = testing::IniValues(dir_ / "tmp" / "_qbend");
  EXPECT_EQ(end,
            (std::vector<std::string>{"RegisterServer/1=" + Win(dir_ / "common" / "reg.so"),
                                      "RegisterTypeLibrary/1=" + Win(dir_ / "common" / "reg.so")}));
  // Registered at once before that: recorded, never loaded (loading it would abort).
  EXPECT_EQ(Stored(kRegisteredServersKey, dir_ / "common" / "reg.so"), "dword:1");
  EXPECT_EQ(Stored(kRegisteredTypeLibsKey, dir_ / "common" / "reg.so"), "dword:1");
}

// A library in use waits for the next start, and its registrations with it; a rollback then
// undoes a record of every section of the log (a folder, the waiting file, the library line, the
// shared count, the rename) and leaves nothing for a next start to run.
TEST_F(LibraryInstall, ARollbackUndoesEverySectionAndLeavesNoRegistrationWaiting) {
  dir_.Write("common/reg.so", "old");
  fs::last_write_time(dir_ / "common" / "reg.so",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 3650 * 4));
  state_.reports.in_use = [](void*, const char*) { return 1; };
  Run("{CommonFiles}\\reg.so,2,1,1,1,1", testing::ReadBytes(VELNA_REGISTER_LIBRARY));
  ASSERT_EQ(result_, 1);
  ASSERT_EQ(CreateLoggedFolders(&state_, Win(dir_ / "game" / "made").c_str()), 1);
  ASSERT_TRUE(state_.restart_needed);
  const auto log = testing::IniValues(dir_ / "tmp" / "_qblog");
  // (The folder is recorded in the list, with the files.)
  for (const char* section : {"DLLFiles/1=", "Store/1=", "Rename/1="})
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [&](const std::string& v) { return v.starts_with(section); }),
              log.end())
        << section;
  EXPECT_EQ(testing::IniValues(dir_ / "tmp" / "_qbend"),
            (std::vector<std::string>{"RegisterServer/1=" + Win(dir_ / "common" / "reg.so"),
                                      "RegisterTypeLibrary/1=" + Win(dir_ / "common" / "reg.so")}));
  EXPECT_EQ(testing::IniValues(dir_ / "windows" / "WININIT.INI").size(), 1u);

  RollbackWorker(&state_);
  EXPECT_FALSE(state_.restart_needed);
  EXPECT_FALSE(fs::exists(dir_ / "tmp" / "_qbend"));
  EXPECT_FALSE(fs::exists(dir_ / "game" / "made"));
  std::vector<std::string> common;
  for (const auto& e : fs::directory_iterator(dir_ / "common")) common.push_back(e.path().filename());
  EXPECT_EQ(common, std::vector<std::string>{"reg.so"});
  EXPECT_EQ(dir_.Read("common/reg.so"), Bytes("old"));
  EXPECT_TRUE(testing::IniValues(dir_ / "windows" / "WININIT.INI").empty());
  // No shared count, registration or next-start record is left in the store.
  EXPECT_TRUE(testing::IniValues(dir_ / "windows" / "registry.ini").empty())
      << ::testing::PrintToString(testing::IniValues(dir_ / "windows" / "registry.ini"));
}

// A relative name of exactly `n` bytes, in folders short enough for the system.
std::string NameOfLength(size_t n) {
  std::string name;
  while (n - name.size() > 60) name += std::string(59, 'f') + "\\";
  return name + std::string(n - name.size(), 'n');
}

fs::path SystemForm(std::string name) {
  for (char& c : name) c = c == '\\' ? '/' : c;
  return name;
}

// 259 bytes fit, as for a program file's target.
TEST_F(LibraryInstall, DestinationsFitIn259Bytes) {
  const std::string game = Win(dir_ / "game");
  const std::string fits = NameOfLength(259 - game.size() - 1);
  Run("{InstallDir}\\" + fits + ",2,0,0,0,0", Bytes("fits"));
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(testing::ReadBytes(dir_ / "game" / SystemForm(fits)), Bytes("fits"));
}

}  // namespace
}  // namespace velna::install
