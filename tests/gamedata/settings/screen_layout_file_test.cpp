// .scr files: the empty-string size, round trips, short and damaged files, and saves over a
// longer old file.
#include <gtest/gtest.h>

#include "engine/helpers/screen_layout_defaults.h"
#include "gamedata/settings/screen_layout_file.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using Status = DataFileResult::Status;
using testsupport::TempDir;

// Compares layout tables with what the encoder, the file and the decoder make of them.
// DefaultTable builds a table that is hard to mistake for an empty one: defaults in its entries,
// InUse -1 in each third one, a negative X and a Korean name far down. The tests use it in two
// ways, as data to save and as a target already full of values, so that anything a load forgets to
// overwrite shows up. Saving goes through a GameFolder on a temporary folder, decoding also
// straight from bytes.
ScreenComponentTable DefaultTable() {
  ScreenComponentTable t{};
  for (size_t i = 0; i < t.size(); ++i) {
    InitScreenLayoutDefaults(static_cast<int16_t>(i), t[i]);
    t[i].InUse = i % 3 == 0 ? -1 : 0;
  }
  t[7].X = -12345;
  t[7].BackColor = 0x01020304;
  t[200].Name = "아무 데도 안 쓰는 칸";
  return t;
}

TEST(ScreenLayoutFile, EmptyStringsTake13824Bytes) {
  ScreenComponentTable t{};
  EXPECT_EQ(EncodeScreenLayout(t).size(), 13824u);
  EXPECT_EQ(kScreenLayoutEmptyBytes, 13824u);
}

TEST(ScreenLayoutFile, RoundTripKeepsEveryEntry) {
  TempDir dir;
  fs::GameFolder datas(dir.Path());
  const ScreenComponentTable saved = DefaultTable();
  ASSERT_TRUE(SaveScreenLayout(datas, "my.scr", saved));
  ScreenComponentTable back{};
  auto r = LoadScreenLayout(datas, "my.scr", back);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(back, saved);
  // Encoding what was loaded must give the bytes on disk again, a second check beside the record
  // comparison.
  EXPECT_EQ(EncodeScreenLayout(back), dir.Read("my.scr"));
}

TEST(ScreenLayoutFile, SaveOverALongerFileLeavesNoOldTail) {
  TempDir dir;
  fs::GameFolder datas(dir.Path());
  std::vector<uint8_t> longer(40000, 0x5A);
  // 40,000 bytes are more than the 13,824 to be written, so a save that did not cut the file would
  // leave its size at 40,000.
  dir.Write("my.scr", longer);
  ScreenComponentTable t{};
  ASSERT_TRUE(SaveScreenLayout(datas, "my.scr", t));
  EXPECT_EQ(dir.Read("my.scr").size(), 13824u);
  ScreenComponentTable back = DefaultTable();
  ASSERT_TRUE(LoadScreenLayout(datas, "my.scr", back));
  EXPECT_EQ(back, t);
}

TEST(ScreenLayoutFile, ShortFileReadsZerosAndTrailingBytesAreIgnored) {
  const ScreenComponentTable saved = DefaultTable();
  std::vector<uint8_t> bytes = EncodeScreenLayout(saved);
  std::vector<uint8_t> padded = bytes;
  padded.insert(padded.end(), 100, 0xEE);
  ScreenComponentTable back{};
  ASSERT_TRUE(DecodeScreenLayout(padded, "a.scr", back));
  EXPECT_EQ(back, saved);

  // Cut inside entry 0, after its InUse: everything else is zero or empty.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 2);
  // Starts from the full table, so an entry the short file does not reach must be cleared, not
  // left alone.
  back = saved;
  ASSERT_TRUE(DecodeScreenLayout(cut, "a.scr", back));
  ScreenComponentTable expected{};
  // The two bytes kept are the whole of entry 0's InUse, which is -1 because 0 % 3 == 0.
  expected[0].InUse = saved[0].InUse;
  EXPECT_EQ(back, expected);
}

TEST(ScreenLayoutFile, RefusedFileNamesItAndLeavesTheTable) {
  TempDir dir;
  fs::GameFolder datas(dir.Path());
  // Entry 0's Name claims 60,000 bytes the file does not have.
  dir.Write("bad.scr", std::vector<uint8_t>{0xFF, 0xFF, 0x60, 0xEA, 'a', 'b'});
  const ScreenComponentTable before = DefaultTable();
  ScreenComponentTable t = before;
  auto r = LoadScreenLayout(datas, "bad.scr", t);
  // After InUse come 0x60, 0xEA, low byte first: 0xEA60 = 60,000, with two bytes behind it.
  EXPECT_EQ(r.status, Status::Damaged);
  EXPECT_NE(r.message.find("bad.scr"), std::string::npos);
  EXPECT_EQ(t, before);

  r = LoadScreenLayout(datas, "none.scr", t);
  EXPECT_FALSE(r);
  EXPECT_NE(r.message.find("none.scr"), std::string::npos);
  EXPECT_EQ(t, before);
}

}  // namespace
}  // namespace velna
