// One entry extracted to its file: through a "_qb" file beside it, whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "install/installer/entry_info.h"
#include "install/installer/extract_entry.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::EntrySpec;
using testing::kFirstEntry;
using testing::kStub;
using testing::Win;
using testsupport::TempDir;
namespace fs = std::filesystem;

// A setup of the given entries opened for the engine; reports collected.
class ExtractFixture : public ::testing::Test {
 protected:
  // Leaves the reader at the first entry, ready to extract. The damage, if given, is done to the
  // finished setup's bytes before the reader opens it. A failed ASSERT in here ends this helper
  // but not the test that called it.
  void Open(const std::vector<EntrySpec>& entries, void (*damage)(std::vector<uint8_t>&) = nullptr) {
    setup_ = dir_ / "Game.exe";
    ASSERT_EQ(testing::WriteSetup(setup_, kStub, kSingleFile, entries), 0);
    if (damage != nullptr) {
      auto bytes = testing::ReadBytes(setup_);
      damage(bytes);
      testing::WriteBytes(setup_, bytes);
    }
    state_.reader = ArchiveOpen(Win(setup_).c_str(), kStub);
    ASSERT_NE(state_.reader, nullptr);
    // The state just points at the fixture's buffer, so this has to be set again whenever a test
    // replaces the state.
    state_.buffer = buffer_;
    // Language 1 gives the English messages and 0 the Korean ones; a test that compares a
    // message's text relies on this.
    state_.language = 1;
    state_.messages_enabled = true;
    // The report callbacks are plain functions that capture nothing, so they reach the fixture
    // through this pointer.
    state_.reports.user = this;
    state_.reports.bytes_done = [](void* user, uint32_t count) {
      static_cast<ExtractFixture*>(user)->done_ += count;
    };
    state_.reports.error = [](void* user, const char* text) {
      static_cast<ExtractFixture*>(user)->errors_.push_back(text);
    };
  }
  // Also called by hand in the damage test. The null check covers a state with no open setup, such
  // as before the first Open.
  void TearDown() override {
    if (state_.reader != nullptr) ArchiveClose(state_.reader);
  }
  // Finds temporary files by their "_qb" prefix, in subfolders too, so one left beside a nested
  // target is noticed.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_.Path())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("_qb", 0) == 0) names.push_back(name);
    }
    return names;
  }

  TempDir dir_;
  fs::path setup_;
  unsigned char buffer_[kArchiveBufferSize];
  InstallerState state_{};
  // Sum of the byte counts reported so far; a test that checks one entry sets it back to 0 first.
  uint64_t done_ = 0;
  std::vector<std::string> errors_;
};

// The mode follows from the first bytes, not from the name: "#!" or the four ELF bytes give 0755,
// anything else 0644. "elf4" and "bang2" hold nothing but those bytes, and "elf3" is one byte
// short of them, so the look must cope with very short data.
TEST_F(ExtractFixture, WritesTheDataWithItsModeAndTime) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    unsigned mode;
  };
  std::vector<uint8_t> elf = testing::RandomData(40000, 3);
  // The literal is split because "E" is a hex digit and would otherwise be read as part of the \x
  // escape.
  std::memcpy(elf.data(), "\x7F" "ELF", 4);
  const std::vector<uint8_t> script = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'};
  const std::vector<Case> cases = {{"Src\\plain.dat", testing::GameLikeData(50000, 1), 0644},
                                   {"Src\\prog", elf, 0755},
                                   {"Src\\run.sh", script, 0755},
                                   {"Src\\elf4", {0x7F, 'E', 'L', 'F'}, 0755},
                                   {"Src\\bang2", {'#', '!'}, 0755},
                                   {"Src\\elf3", {0x7F, 'E', 'L'}, 0644},
                                   {"Src\\empty", {}, 0644}};
  std::vector<EntrySpec> entries;
  for (const Case& c : cases) entries.push_back({c.name, c.data});
  Open(entries);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Open already stands at the first entry, so stepping forward starts with the second; the
    // entries come in the order they were written.
    if (i > 0) {
      ASSERT_EQ(ArchiveNextEntry(state_.reader), 0);
    }
    ArchiveEntryInfo info;
    ASSERT_EQ(GetEntryInfo(&state_, &info), 1);
    const fs::path out = dir_ / (std::string("out") + std::to_string(i));
    done_ = 0;
    // The result is the number of bytes written, so 0 for the empty entry is a success and
    // failures are negative.
    EXPECT_EQ(ExtractEntryToFile(&state_, Win(out).c_str()), static_cast<int64_t>(cases[i].data.size()));
    EXPECT_EQ(done_, cases[i].data.size());
    EXPECT_TRUE(testing::ReadBytes(out) == cases[i].data);
    struct stat facts;
    ASSERT_EQ(stat(out.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, cases[i].mode);
    EXPECT_EQ(facts.st_mtime, info.time);
  }
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(Leftovers().empty());
}

// The entry's DOS stamp, read as local time, is the file's time: fixed dates with every field
// set, seconds in 2-second units.
TEST_F(ExtractFixture, TheEntrysDosStampIsTheFilesLocalTime) {
  struct Case {
    uint32_t stamp;
    int year, month, day, hour, minute, second;
  };
  // The first stamp worked out: the date half 0x4EF7 holds year 39 from 1980, month 7 and day 23;
  // the time half 0x74B7 holds hour 14, minute 37 and 23 two-second units, which is 46 seconds.
  const Case cases[] = {
      {0x4EF774B7, 2019, 7, 23, 14, 37, 46},
      {0x279FBF7D, 1999, 12, 31, 23, 59, 58},
      {0x0021A821, 1980, 1, 1, 21, 1, 2},
  };
  std::vector<EntrySpec> entries;
  for (const Case& c : cases) entries.push_back({"Src\\t", {'x'}, c.stamp});
  Open(entries);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.stamp);
    if (i > 0) {
      ASSERT_EQ(ArchiveNextEntry(state_.reader), 0);
    }
    const fs::path out = dir_ / ("t" + std::to_string(i));
    ASSERT_EQ(ExtractEntryToFile(&state_, Win(out).c_str()), 1);
    struct stat facts;
    ASSERT_EQ(stat(out.c_str(), &facts), 0);
    struct tm local;
    // Converting back through the machine's own time zone lets the same table hold whichever zone
    // the test runs in.
    ASSERT_NE(localtime_r(&facts.st_mtime, &local), nullptr);
    EXPECT_EQ(local.tm_year + 1900, c.year);
    EXPECT_EQ(local.tm_mon + 1, c.month);
    EXPECT_EQ(local.tm_mday, c.day);
    EXPECT_EQ(local.tm_hour, c.hour);
    EXPECT_EQ(local.tm_min, c.minute);
    EXPECT_EQ(local.tm_sec, c.second);
  }
}

// Run from the test's folder, as the installer runs from the player's: no name appears there
// but the target's.
TEST_F(ExtractFixture, ReplacesAnOldFileAndALinkWithoutFollowingIt) {
  Open({{"Src\\a", {'n', 'e', 'w'}}});
  dir_.Write("outside", "keep");
  fs::create_symlink(dir_ / "outside", dir_ / "target");
  const fs::path started_in = fs::current_path();
  // A file wrongly created under a relative name would now land in the test's folder, where the
  // listing below shows it.
  fs::current_path(dir_.Path());
  const int64_t written = ExtractEntryToFile(&state_, Win(dir_ / "target").c_str());
  // Goes back before the first ASSERT, which could leave the test early with the whole process
  // still in the temporary folder.
  fs::current_path(started_in);
  ASSERT_EQ(written, 3);
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"Game.exe", "outside", "target"}));
  EXPECT_FALSE(fs::is_symlink(dir_ / "target"));
  EXPECT_EQ(dir_.Read("target"), (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(dir_.Read("outside"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

// Damage is found while the data is being unpacked or at its end, after writing may have begun, so
// the old file must stay in place until the entry has proved whole.
TEST_F(ExtractFixture, ADamagedEntryKeepsTheOldFileAndLeavesNoTemporaryFile) {
  struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>&);
  };
  // The third row's 0x07 has its three low bits set: the last-block flag, then block type 3, which
  // deflate reserves. The second row flips a bit 100 bytes into the data, which the 30,000 random
  // bytes are long enough to contain.
  const Damage damages[] = {
      {"flipped CRC", [](std::vector<uint8_t>& b) { b[kFirstEntry + 12] ^= 1; }},
      // Damaged deflate data fails the inflate or, when it still inflates, the CRC.
      {"flipped data", [](std::vector<uint8_t>& b) { b[kFirstEntry + 29 + 5 + 100] ^= 0x10; }},
      // A block of the reserved type: the inflate fails on the first read.
      {"no such block type", [](std::vector<uint8_t>& b) { b[kFirstEntry + 29 + 5] = 0x07; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Closes the previous round's reader before the state that holds it is wiped; the other way
    // round its handle would be lost. The wipe also keeps the fixture's own TearDown from closing
    // a reader twice.
    TearDown();
    state_ = InstallerState{};
    errors_.clear();
    Open({{"Src\\a", testing::RandomData(30000, 9)}}, d.apply);
    ASSERT_NE(state_.reader, nullptr);
    dir_.Write("old", "old data");
    // Damaged data gives -1, while a target that can't be written gives kNotWritten in the tests
    // below.
    EXPECT_EQ(ExtractEntryToFile(&state_, Win(dir_ / "old").c_str()), -1);
    EXPECT_EQ(dir_.Read("old"), (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'd', 'a', 't', 'a'}));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0],
              "This install file was corrupted or truncated, There were some errors while "
              "extracting files from archive.\n\nAborting Installation.");
    EXPECT_TRUE(Leftovers().empty());
  }
}

// The folder "missing" is not created for the target, so the extraction fails. Turning messages
// off silences the report but does not change the result.
TEST_F(ExtractFixture, AnUnwritableTargetIsAFileErrorAndSilentBeforeMessages) {
  Open({{"Src\\a", {'x'}}});
  const std::string target = Win(dir_ / "missing" / "a");
  state_.messages_enabled = false;
  EXPECT_EQ(ExtractEntryToFile(&state_, target.c_str()), kNotWritten);
  EXPECT_TRUE(errors_.empty());
  state_.messages_enabled = true;
  state_.language = 0;
  EXPECT_EQ(ExtractEntryToFile(&state_, target.c_str()), kNotWritten);
  ASSERT_EQ(errors_.size(), 1u);
  // The message shows the path in the system's own form, although the call was given the Windows
  // one.
  EXPECT_EQ(errors_[0], "'" + (dir_ / "missing" / "a").string() +
                            "' 화일을 설치하는 중 오류가 발생했습니다.\n\n설치를 종료합니다.");
}

TEST_F(ExtractFixture, ExistingFileInfoAndCurrentEntry) {
  Open({{"Src\\Game.EXE", {'x'}, 0x5A8C6000, 0x00010002, 0x00030004}});
  // The entry's name is compared without regard to case but as a whole: "Src\game.ex" lacks one
  // letter and does not match.
  EXPECT_EQ(IsCurrentEntry(&state_, "src\\game.exe"), 1);
  EXPECT_EQ(IsCurrentEntry(&state_, "Src\\game.ex"), 0);
  ArchiveEntryInfo info;
  ASSERT_EQ(GetEntryInfo(&state_, &info), 1);
  EXPECT_EQ(info.version_ms, 0x00010002u);
  EXPECT_EQ(info.version_ls, 0x00030004u);
  ArchiveEntryInfo existing{};
  // The name field is the input here: it carries the path to look up, and the other facts are
  // filled in when the file exists.
  std::strcpy(existing.name, Win(dir_ / "nothing").c_str());
  EXPECT_EQ(GetExistingFileInfo(&existing), 0);
  dir_.Write("some", "12345");
  std::strcpy(existing.name, Win(dir_ / "some").c_str());
  ASSERT_EQ(GetExistingFileInfo(&existing), 1);
  EXPECT_EQ(existing.size, 5u);
  // A file without version information gets 0xFFFFFFFF, the value that CompareVersions treats as
  // equal to any version.
  EXPECT_EQ(existing.version_ms, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace velna::install

namespace velna::install {
namespace {

// An entry whose target is a folder (the player's, with files in it) is refused with the file
// error: the folder is never moved aside for the file, and nothing of the run is left.
TEST_F(ExtractFixture, AnEntryWhoseTargetIsAFolderIsRefused) {
  Open({{"Src\\a", testing::GameLikeData(3000, 2)}});
  const fs::path target = dir_ / "taken";
  fs::create_directories(target / "inside");
  const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};
  // A file deeper inside shows that the folder was neither emptied nor replaced by a new one of
  // the same name.
  testing::WriteBytes(target / "inside" / "keep.txt", mine);
  EXPECT_EQ(ExtractEntryToFile(&state_, Win(target).c_str()), kNotWritten);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(testing::ReadBytes(target / "inside" / "keep.txt"), mine);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
}

}  // namespace
}  // namespace velna::install
