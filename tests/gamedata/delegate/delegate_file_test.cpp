// delegate.dat: the 37-byte layout, where each tier and level lies, and saves that write
// over the file without cutting it.
#include <gtest/gtest.h>

#include <tuple>

#include "gamedata/delegate/delegate_file.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using Status = DataFileResult::Status;
using testsupport::TempDir;

// Nearly every byte differs from its neighbours, so a swapped field or a wrong byte order changes
// the output. Money is negative to cover the sign, and the reserved bytes count up from 0xA0 to
// show that they are kept.
DelegateRecord Sample() {
  DelegateRecord d;
  d.PassCount = 0x11;
  d.Experience = 0x22334455;
  d.Money = -2;
  d.Vital = 0x0102;
  d.Offense = 0x0304;
  d.Defense = 0x0506;
  d.AttackInterval = 0x0708090A;
  d.Range = 0x0B0C;
  d.MoveInterval = 0x0D0E;
  for (size_t i = 0; i < d.Reserved.size(); ++i) d.Reserved[i] = static_cast<uint8_t>(0xA0 + i);
  return d;
}

TEST(DelegateRecordLayout, FieldsLieAtTheirOffsets) {
  records::RecordWriter w;
  Sample().Write(w);
  const std::vector<uint8_t> expected = {
      0x11,                                            // PassCount
      0x55, 0x44, 0x33, 0x22,                          // Experience
      0xFE, 0xFF, 0xFF, 0xFF,                          // Money
      0x02, 0x01, 0x04, 0x03, 0x06, 0x05,              // Vital, Offense, Defense
      0x0A, 0x09, 0x08, 0x07,                          // AttackInterval
      0x0C, 0x0B, 0x0E, 0x0D,                          // Range, MoveInterval
      0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,  // reserved
      0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD};
  EXPECT_EQ(w.Bytes(), expected);
  // 23 bytes of fields and 14 reserved ones make 37. ASSERT stops here on a wrong size, before the
  // reader is run over the bytes.
  ASSERT_EQ(w.Size(), DelegateRecord::kBytes);

  records::RecordReader r(w.Bytes());
  DelegateRecord back;
  back.Read(r);
  EXPECT_EQ(back, Sample());
}

// Levels run from 1 to 255 inside tiers 1 to 5, and the index is (tier - 1) * 255 + level - 1.
// Level 7 of tier 2 gives 255 + 6 = 261, and level 255 of tier 5 gives 1020 + 254 = 1274, the last
// set.
TEST(DelegateIndexTest, TiersAndLevelsInsideTheTableOnly) {
  struct Case {
    int32_t level, tier;
    std::optional<size_t> index;
  } cases[] = {
      {1, 1, 0},      {255, 1, 254},   {1, 2, 255},          {7, 2, 261},
      {255, 5, 1274}, {0, 1, std::nullopt}, {256, 1, std::nullopt}, {1, 0, std::nullopt},
      {1, 6, std::nullopt}, {-1, 3, std::nullopt},
  };
  // Find must agree with DelegateIndex: null where there is no index, otherwise the very element
  // at that index. A new table therefore has to hold all its sets already.
  DelegateTable table;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " tier " << c.tier);
    EXPECT_EQ(DelegateIndex(c.level, c.tier), c.index);
    EXPECT_EQ(table.Find(c.level, c.tier) != nullptr, c.index.has_value());
    if (c.index) {
      EXPECT_EQ(table.Find(c.level, c.tier), &table.Delegates[*c.index]);
    }
  }
}

class DelegateFile : public ::testing::Test {
 protected:
  // dir must stay declared before folder, since members are initialized in this order and folder
  // takes its path from dir.
  TempDir dir;
  fs::GameFolder folder{dir.Path()};
};

TEST_F(DelegateFile, MissingFileReadsZeroSetsAndIsNotCreated) {
  DelegateTable table;
  // A leftover value from earlier use; the load has to clear it even though there is no file to
  // read.
  table.Delegates[3].Vital = 9;
  EXPECT_EQ(LoadDelegates(folder, table).status, Status::Missing);
  ASSERT_EQ(table.Delegates.size(), kDelegateRecordCount);
  EXPECT_EQ(table.Delegates[3], DelegateRecord{});
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(DelegateFile, FirstAndLastSetsSitAtTheEndsOfTheFile) {
  DelegateTable table;
  *table.Find(1, 1) = Sample();
  table.Find(255, 5)->Vital = 0x7777;
  ASSERT_TRUE(SaveDelegates(folder, table));
  auto bytes = dir.Read("delegate.dat");
  // 1275 sets of 37 bytes make 47175. The last set starts at 1274 * 37 = 47138, and its Vital lies
  // 9 bytes in, behind PassCount, Experience and Money. Byte 36 is the last reserved byte of the
  // first set.
  ASSERT_EQ(bytes.size(), 47175u);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[36], 0xAD);
  EXPECT_EQ(bytes[47138 + 9], 0x77);
  EXPECT_EQ(bytes[47138 + 10], 0x77);

  DelegateTable back;
  ASSERT_EQ(LoadDelegates(folder, back).status, Status::Ok);
  EXPECT_EQ(back.Delegates, table.Delegates);
}

TEST_F(DelegateFile, NameIsFoundWithoutRegardToCase) {
  DelegateTable table;
  table.Find(7, 2)->Vital = 40;
  ASSERT_TRUE(SaveDelegates(folder, table));
  std::filesystem::rename(dir / "delegate.dat", dir / "DELEGATE.DAT");
  DelegateTable back;
  ASSERT_TRUE(LoadDelegates(folder, back));
  EXPECT_EQ(back.Find(7, 2)->Vital, 40);
  table.Find(7, 2)->Vital = 41;
  // The save has to find the upper-case file and write over it. Creating delegate.dat beside it
  // would leave two files that differ only in case.
  ASSERT_TRUE(SaveDelegates(folder, table));
  EXPECT_EQ(dir.List(), std::vector<std::string>{"DELEGATE.DAT"});
}

TEST_F(DelegateFile, ShortFileReadsItsMissingSetsAsZero) {
  records::RecordWriter w;
  Sample().Write(w);
  w.Byte(0x05);  // the second set's PassCount, then the file ends
  dir.Write("delegate.dat", w.Bytes());
  DelegateTable table;
  // Set beforehand so that a load which merely stops at the end of the file, without zeroing the
  // rest, is caught. The status is still Ok, as a short file counts as readable.
  table.Delegates[1].Vital = 3;
  ASSERT_EQ(LoadDelegates(folder, table).status, Status::Ok);
  EXPECT_EQ(table.Delegates[0], Sample());
  EXPECT_EQ(table.Delegates[1].PassCount, 5);
  EXPECT_EQ(table.Delegates[1].Vital, 0);
  EXPECT_EQ(table.Delegates[1274], DelegateRecord{});
}

TEST_F(DelegateFile, SaveKeepsTheTailOfALongerFile) {
  // Five bytes more than the format. The save replaces the first 47175 with the zeros of an empty
  // table and leaves the last five at 0x5A.
  std::vector<uint8_t> old(47175 + 5, 0x5A);
  dir.Write("delegate.dat", old);
  DelegateTable table;
  ASSERT_TRUE(SaveDelegates(folder, table));
  auto bytes = dir.Read("delegate.dat");
  ASSERT_EQ(bytes.size(), old.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 47175), std::vector<uint8_t>(47175, 0));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 47175, bytes.end()), std::vector<uint8_t>(5, 0x5A));
}

TEST_F(DelegateFile, TableOfTheWrongSizeIsNotSaved) {
  dir.Write("delegate.dat", std::vector<uint8_t>(10, 1));
  DelegateTable table;
  // Three sets instead of the full count. The save must refuse before it touches the file, and its
  // message must name that file.
  table.Delegates.resize(3);
  auto result = SaveDelegates(folder, table);
  EXPECT_EQ(result.status, Status::SaveFailed);
  EXPECT_NE(result.message.find("delegate.dat"), std::string::npos);
  EXPECT_EQ(dir.Read("delegate.dat"), std::vector<uint8_t>(10, 1));
}

}  // namespace
}  // namespace velna
