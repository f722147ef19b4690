// A save file read from disk: only as far as the save goes, whatever follows it.
#include "gamedata/save/save_file_reading.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/sparse_file.h"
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
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(ReadSaveFileAt(dir / "game03.sav", *padded, &why));
  EXPECT_EQ(why, "the file does not exist");
}

}  // namespace
}  // namespace velna
