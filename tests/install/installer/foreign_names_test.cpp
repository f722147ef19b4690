// Names beside the files an extraction writes that the run did not make: passed over while it
// installs, never touched by its rollback nor by the clean-up of a finished install; and an
// extraction that fails leaves the target as it was and no name of its own behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "install/installer/extract_entry.h"
#include "install/installer/install_log.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::InstallerSibling;
using testing::kNew;
using testing::kStub;
using testing::Win;
using testsupport::TempDir;
namespace fs = std::filesystem;

constexpr size_t kRecordBytes = testing::kListRecordTail;  // behind each name of the log's list
constexpr size_t kFirst = testing::kListHeadBytes;            // the first record's serial

// One entry "new" to extract into the game folder, with the install log open; the Windows
// folder lies below the installer's own folder, apart from the game folder and from "outside".
class ForeignNames : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = dir_ / "game";
    fs::create_directories(game_);
    fs::create_directories(dir_ / "data" / "velna" / "windows");
    fs::create_directories(dir_ / "log");
    state_.buffer = buffer_;
    state_.language = 1;
    state_.messages_enabled = true;
    std::strcpy(state_.variables[kWinDir], Win(dir_ / "data" / "velna" / "windows").c_str());
    std::strcpy(state_.variables[kInstallDir], Win(game_).c_str());
    std::strcpy(state_.log_file, Win(dir_ / "log" / "_qblog").c_str());
    std::strcpy(state_.log_list, Win(dir_ / "log" / "_qblist").c_str());
    state_.reports.user = this;
    state_.reports.error = [](void* user, const char* text) {
      static_cast<ForeignNames*>(user)->errors_.push_back(text);
    };
    ASSERT_EQ(InstallLogOpen(&state_), 1);
  }
  void TearDown() override {
    if (state_.reader != nullptr) ArchiveClose(state_.reader);
    InstallLogClose(&state_);
  }
  // A case of its own: the fixture torn down and the game folder empty; SetUp makes it again.
  void Afresh() {
    TearDown();
    fs::remove_all(game_);
    fs::create_directories(game_);
    state_ = InstallerState{};
  }
  void OpenSetup(size_t damage_at = 0) {
    const fs::path setup = dir_ / "Game.exe";
    ASSERT_EQ(testing::WriteSetup(setup, kStub, kSingleFile, {{"Src\\a", kNew}}), 0);
    if (damage_at != 0) {
      auto bytes = testing::ReadBytes(setup);
      bytes[damage_at] ^= 0xFF;
      testing::WriteBytes(setup, bytes);
    }
    state_.reader = ArchiveOpen(Win(setup).c_str(), kStub);
    ASSERT_NE(state_.reader, nullptr);
  }
  // Every name of the game folder with its bytes.
  std::map<std::string, std::vector<uint8_t>> GameFolder() const {
    std::map<std::string, std::vector<uint8_t>> seen;
    for (const auto& e : fs::directory_iterator(game_))
      seen[e.path().filename().string()] = testing::ReadBytes(e.path());
    return seen;
  }
  // The length of the list record a name makes.
  static size_t RecordLength(const fs::path& name) { return 1 + Win(name).size() + kRecordBytes; }

  TempDir dir_;
  fs::path game_;
  unsigned char buffer_[kArchiveBufferSize];
  InstallerState state_{};
  std::vector<std::string> errors_;
};

// The player's file is replaced while 99 names of the temporary file and the first name of the
// backup are taken: the extraction takes the next free ones; an abort puts the player's file
// back and a finished install drops only its own backup, every taken name as it was.
TEST_F(ForeignNames, TakenNamesArePassedOverAndNeverUndone) {
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finished" : "rolled back");
    Afresh();
    SetUp();
    OpenSetup();
    const fs::path target = game_ / "xy.txt";
    testing::WriteBytes(target, Bytes("the player's xy"));
    for (int tag = 0; tag < 99; ++tag)
      testing::WriteBytes(InstallerSibling(target, kFirst, tag), Bytes("planted " + std::to_string(tag)));
    // The backup's record follows the two records of the temporary file that got the 100th name
    // (before its create, and with what it is after).
    const size_t backup_serial = kFirst + 2 * RecordLength(InstallerSibling(target, kFirst, 99));
    testing::WriteBytes(InstallerSibling(target, backup_serial, kBackupTag), Bytes("planted backup"));
    const auto before = GameFolder();

    bool replaced = false;
    ASSERT_EQ(ExtractEntryToFile(&state_, Win(target).c_str(), ExtractRecord::All, &replaced), 3)
        << ::testing::PrintToString(errors_);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(testing::ReadBytes(target), kNew);
    auto after = GameFolder();
    for (const auto& [name, bytes] : before) {
      if (name != "xy.txt") {
        EXPECT_EQ(after[name], bytes) << name;
      }
    }
    // The run's own backup holds the player's file.
    EXPECT_EQ(after[InstallerSibling(target, backup_serial, kBackupTag + 1).filename().string()],
              Bytes("the player's xy"));

    if (finished) {
      InstallLogDiscardBackups(&state_);
      auto expected = before;
      expected["xy.txt"] = kNew;
      EXPECT_EQ(GameFolder(), expected);
    } else {
      RollbackWorker(&state_);
      EXPECT_EQ(GameFolder(), before);
    }
    EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);
  }
}

// After the extraction the player puts something else in place of a name the run made: the
// rollback leaves it, and puts back only a backup that still is the old file.
TEST_F(ForeignNames, ANameThatNoLongerHoldsWhatTheRunMadeIsLeftAlone) {
  struct Case {
    const char* what;
    bool existed;  // the target was the player's before
    // What the player changes after the extraction (the target, its backup, the temporary).
    std::function<void(const fs::path& target, const fs::path& backup, const fs::path& temp)> change;
    std::map<std::string, std::string> left;  // the game folder after the rollback
  };
  // Written aside and renamed over the name, as a program saves: another file, not the same
  // one changed.
  const auto replace_with = [](const fs::path& p, const std::string& bytes) {
    testing::WriteBytes(p.string() + ".new", Bytes(bytes));
    fs::rename(p.string() + ".new", p);
  };
  const Case cases[] = {
      {"a new file the player wrote again",
       false,
       [&](const fs::path& t, const fs::path&, const fs::path&) { replace_with(t, "the player's own"); },
       {{"t.txt", "the player's own"}}},
      {"the backup's name given to another file",
       true,
       [&](const fs::path&, const fs::path& b, const fs::path&) { replace_with(b, "another file"); },
       {{"t.txt", "new"}, {"B", "another file"}}},
      {"the temporary file's name given to another file",
       false,
       [&](const fs::path&, const fs::path&, const fs::path& tmp) { replace_with(tmp, "another file"); },
       {{"T", "another file"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Afresh();
    SetUp();
    OpenSetup();
    const fs::path target = game_ / "t.txt";
    if (c.existed) testing::WriteBytes(target, Bytes("the player's old"));
    const fs::path temp = InstallerSibling(target, kFirst, 0);
    const fs::path backup = InstallerSibling(target, kFirst + 2 * RecordLength(temp), kBackupTag);
    ASSERT_EQ(ExtractEntryToFile(&state_, Win(target).c_str(), ExtractRecord::All), 3);
    ASSERT_EQ(fs::exists(backup), c.existed);
    c.change(target, backup, temp);
    RollbackWorker(&state_);
    std::map<std::string, std::string> left;
    for (const auto& [name, bytes] : GameFolder()) {
      const std::string shown = name == backup.filename() ? "B" : name == temp.filename() ? "T" : name;
      left[shown] = std::string(bytes.begin(), bytes.end());
    }
    EXPECT_EQ(left, c.left);
  }
}

// Another spelling that the file system takes for the target's very entry (here the same path
// through "."; on exFAT or a casefolded folder two spellings) is never moved aside once the new
// file stands: that would take the file just written. The undo is whole and says so. Caught
// before: the new file's only name went with the "other" file, kept aside where the commit left
// it, and an undo called the game half updated.
TEST_F(ForeignNames, ANameThatIsTheNewFileItselfIsNeverMovedAside) {
  for (const bool finished : {true, false}) {
    SCOPED_TRACE(finished ? "finished" : "undone");
    Afresh();
    SetUp();
    OpenSetup();
    const fs::path target = game_ / "Mapchips.bmp";
    testing::WriteBytes(target, Bytes("v1 sheet"));
    const auto before = GameFolder();
    char others[1][kPathSize];
    std::strcpy(others[0], (Win(game_) + "\\.\\Mapchips.bmp").c_str());
    ASSERT_EQ(ExtractEntryToFile(&state_, Win(target).c_str(), ExtractRecord::All, nullptr, others, 1), 3)
        << ::testing::PrintToString(errors_);
    EXPECT_EQ(testing::ReadBytes(target), kNew);
    if (finished) {
      InstallLogDiscardBackups(&state_);
      EXPECT_EQ(GameFolder(), (std::map<std::string, std::vector<uint8_t>>{{"Mapchips.bmp", kNew}}));
    } else {
      EXPECT_EQ(RollbackWorker(&state_), 0) << "whole";
      EXPECT_EQ(GameFolder(), before);
    }
    EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);
  }
}

// An extraction that fails at any step leaves the player's file as it was and no "_qb" name:
// an entry header the reader refuses, a log whose list cannot be written, and a target whose
// name is too long for the list while its temporary file's name fits.
TEST_F(ForeignNames, AFailedExtractionLeavesTheTargetAndNoSibling) {
  enum class Fault { Header, List, LongName };
  struct Case {
    const char* what;
    Fault fault;
    const char* error;
  };
  const Case cases[] = {
      {"an entry header the reader refuses", Fault::Header, "This install file was corrupted"},
      {"the log's list not writable", Fault::List, "Can't install file"},
      {"a name too long for the log's list", Fault::LongName, "Can't install file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Afresh();
    errors_.clear();
    SetUp();
    // The entry's header starts behind the stub and the archive's header.
    OpenSetup(c.fault == Fault::Header ? kStub + kArchiveHeaderSize + 1 : 0);
    fs::path folder = game_;
    if (c.fault == Fault::LongName) {
      // The target's Windows form takes 256 bytes, "_qb0_0" beside it fits in 255.
      folder = game_ / std::string(200 - Win(game_).size(), 'f');
      fs::create_directories(folder);
    }
    const fs::path target =
        folder / (c.fault == Fault::LongName ? std::string(255 - Win(folder).size(), 'n') : "t.txt");
    ASSERT_LE(Win(target).size(), 259u);
    testing::WriteBytes(target, Bytes("the player's"));
    if (c.fault == Fault::List) {
      // The list opened for reading only: every record fails.
      close(state_.log_list_fd);
      state_.log_list_fd = open((dir_ / "log" / "_qblist").c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(state_.log_list_fd, 0);
    }
    EXPECT_EQ(ExtractEntryToFile(&state_, Win(target).c_str(), ExtractRecord::All),
              c.fault == Fault::Header ? -1 : kNotWritten);
    EXPECT_EQ(testing::ReadBytes(target), Bytes("the player's"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{target.filename().string()});
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind(c.error, 0), 0u) << errors_[0];
  }
}

}  // namespace
}  // namespace velna::install
