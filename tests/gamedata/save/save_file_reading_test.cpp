// A save file read from disk: only as far as the save goes, whatever follows it.
#include "gamedata/save/save_file_reading.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "tests/support/odd_files.h"
#include "tests/support/sparse_file.h"
#include "tests/support/limited_child.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

std::vector<uint8_t> SaveBytes() {
  auto f = std::make_unique<SaveFile>();
  f->Title = "『숲』- 03월 05일";
  f->Session.MapName = "forest.map";
  f->Session.Caption35 = "장착 중";
  std::vector<uint8_t> bytes;
  std::string why;
  EXPECT_TRUE(WriteSaveFile(*f, bytes, &why)) << why;
  return bytes;
}

TEST(SaveFileReading, ReadsASaveBackAndRefusesWhatFollowsItWithoutReadingIt) {
  testsupport::TempDir dir;
  const std::vector<uint8_t> bytes = SaveBytes();
  dir.Write("game00.sav", bytes);
  auto read = std::make_unique<SaveFile>();
  std::string why;
  ASSERT_TRUE(ReadSaveFileAt(dir / "game00.sav", *read, &why)) << why;
  EXPECT_EQ(read->Session.MapName, "forest.map");

  // 1.5 GiB after a whole save: refused once the session is read, from the first bytes.
  constexpr uint64_t kPadded = uint64_t{3} << 29;
  testsupport::MakeSparseFile(dir / "game01.sav", bytes, kPadded);
  auto padded = std::make_unique<SaveFile>();
  EXPECT_FALSE(ReadSaveFileAt(dir / "game01.sav", *padded, &why));
  EXPECT_EQ(why, std::to_string(kPadded - bytes.size()) + " bytes after the session");
  EXPECT_EQ(padded->Session.MapName, "") << "a refused file changes nothing";

  // A save cut short is read whole and refused as before.
  dir.Write("game02.sav", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3));
  EXPECT_FALSE(ReadSaveFileAt(dir / "game02.sav", *padded, &why));
  EXPECT_EQ(why, "the file ends inside the save");
  EXPECT_FALSE(ReadSaveFileAt(dir / "game03.sav", *padded, &why));
  EXPECT_EQ(why, "the file does not exist");
}

// A save longer than the first head the reader tries (64 KiB) is read on until it is whole.
TEST(SaveFileReading, ASaveLargerThanTheFirstHeadReadsBackWhole) {
  auto f = std::make_unique<SaveFile>();
  f->Session.MapName = "forest.map";
  for (size_t i = 0; i < f->GlobalCounters.size(); ++i)
    f->GlobalCounters[i] = std::string(199, 'a' + static_cast<char>(i % 26)) + std::to_string(i % 10);
  std::vector<uint8_t> bytes;
  std::string why;
  ASSERT_TRUE(WriteSaveFile(*f, bytes, &why)) << why;
  ASSERT_GT(bytes.size(), 64u * 1024) << "past the first head";
  testsupport::TempDir dir;
  dir.Write("game00.sav", bytes);
  auto read = std::make_unique<SaveFile>();
  ASSERT_TRUE(ReadSaveFileAt(dir / "game00.sav", *read, &why)) << why;
  EXPECT_EQ(read->GlobalCounters, f->GlobalCounters);
  EXPECT_EQ(read->Session.MapName, "forest.map");
}

// The padded save is refused from its head: in a child held to 1 GiB more than it holds it
// is refused for what follows the session, not for the memory reading all 1.5 GiB would take.
TEST(SaveFileReading, APaddedSaveIsRefusedWithoutReadingItWhole) {
  testsupport::TempDir dir;
  const std::vector<uint8_t> bytes = SaveBytes();
  constexpr uint64_t kPadded = uint64_t{3} << 29;
  testsupport::MakeSparseFile(dir / "game01.sav", bytes, kPadded);
  const testsupport::ChildSaid child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&] {
    auto padded = std::make_unique<SaveFile>();
    std::string why;
    ReadSaveFileAt(dir / "game01.sav", *padded, &why);
    return why;
  });
  EXPECT_TRUE(child.exited_ok);
  EXPECT_EQ(child.said, std::to_string(kPadded - bytes.size()) + " bytes after the session");
}

// A FIFO, a device node or a folder as a save slot is refused at once, never waited on.
TEST(SaveFileReading, ASlotThatIsNoRegularFileIsRefusedWithoutWaiting) {
  testsupport::TempDir dir;
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    SCOPED_TRACE(odd.what);
    ASSERT_TRUE(testsupport::MakeOddFile(dir / "game00.sav", odd.kind));
    testsupport::FifoWaitBreaker breaker(dir / "game00.sav");
    auto read = std::make_unique<SaveFile>();
    std::string why;
    EXPECT_FALSE(ReadSaveFileAt(dir / "game00.sav", *read, &why));
    EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
    EXPECT_EQ(why, "the file cannot be read");
  }
}

}  // namespace
}  // namespace velna
