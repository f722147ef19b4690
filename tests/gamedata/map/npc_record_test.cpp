#include <gtest/gtest.h>

#include "gamedata/map/npc_record.h"

namespace velna {
namespace {

TEST(NPCRecord, EmptyRecordLayout) {
  records::RecordWriter w;
  NPCRecord{}.Write(w);
  // 84 bytes of plain fields, 15 empty strings, an array never sized.
  EXPECT_EQ(w.Size(), NPCRecord::kMinBytes);
  EXPECT_EQ(w.Size(), 116u);
}

TEST(NPCRecord, FieldsInFileOrder) {
  NPCRecord n;
  n.Name = "A";
  n.CrashX = 2;
  n.CrashY = 6;
  n.WidthArea = 4;
  n.HeightArea = 2;
  n.NPCIndex = 1;
  n.X = 0x01020304;
  n.Visible = true;
  n.MovementPattern = {"S", "XXX", "N"};
  n.HoldDie = true;
  records::RecordWriter w;
  n.Write(w);
  const auto& b = w.Bytes();
  const std::vector<uint8_t> head = {1, 0, 'A', 0, 0, 2, 6, 4, 2, 1, 0, 0, 0, 4, 3, 2, 1};
  ASSERT_GE(b.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 17), head);
  // Y, InitDirection, Visible (FF FF), MoveType, PatternLineCount, then the array header.
  const size_t arr = 17 + 4 + 1 + 2 + 1 + 2;
  EXPECT_EQ(b[22], 0xFF);
  EXPECT_EQ(b[23], 0xFF);
  const std::vector<uint8_t> header = {1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 'S'};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + arr, b.begin() + arr + 13), header);
  // The last field before the six unused bytes is HoldDie.
  EXPECT_EQ(b[b.size() - 8], 0xFF);
  EXPECT_EQ(b.size(), NPCRecord::kMinBytes + 1 + 8 + (3 * 2 + 5));
}

TEST(NPCRecord, ReadsBackWhatItWrote) {
  NPCRecord n;
  n.Name = "경비병";
  n.ImageFile = "guard.bmp";
  n.MovementPattern = {"S3", "W2"};
  n.MovementPatternLowerBound = 1;
  n.PatternLineCount = 2;
  n.Hostile = Bool16::FromRaw(1);  // some editors stored 1: kept as it is
  n.Unused2[9] = 7;
  n.Unused4 = "old";
  n.Unused5[0] = 9;
  n.DelegateTier = 3;
  records::RecordWriter w;
  n.Write(w);
  records::RecordReader r(w.Bytes());
  NPCRecord back;
  back.Read(r);
  EXPECT_FALSE(r.Damaged());
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back, n);
}

// Name and ImageFile empty (2 bytes each), four box bytes, NPCIndex, X, Y, InitDirection,
// Visible, MoveType and PatternLineCount: an empty record's pattern array header is at 26.
constexpr size_t kEmptyPatternHeader = 2 + 2 + 4 + 4 + 4 + 4 + 1 + 2 + 1 + 2;

// An empty record with its pattern array header (00 00) replaced by `header`.
std::vector<uint8_t> WithPatternHeader(const std::vector<uint8_t>& header) {
  records::RecordWriter w;
  NPCRecord{}.Write(w);
  auto b = w.Bytes();
  EXPECT_EQ(b[kEmptyPatternHeader], 0);
  EXPECT_EQ(b[kEmptyPatternHeader + 1], 0);
  b.erase(b.begin() + kEmptyPatternHeader, b.begin() + kEmptyPatternHeader + 2);
  b.insert(b.begin() + kEmptyPatternHeader, header.begin(), header.end());
  return b;
}

TEST(NPCRecord, DamagedPatternArraysAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> header;
    const char* reason;
  } cases[] = {
      {"two dimensions", {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
       "array with 2 dimensions"},
      {"more lines than bytes", {1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0},
       "array of 2147483647 elements larger than the file holds"},
  };
  for (const Case& c : cases) {
    auto b = WithPatternHeader(c.header);
    records::RecordReader r(b);
    NPCRecord n;
    n.Read(r);
    EXPECT_TRUE(r.Damaged()) << c.what;
    EXPECT_EQ(r.Error(), c.reason) << c.what;
    EXPECT_TRUE(n.MovementPattern.empty()) << c.what;
  }
}

// A pattern array with one dimension and no element is written back as it was read, not
// as one never sized (two bytes instead of ten).
TEST(NPCRecord, EmptySizedPatternArrayKeepsItsHeader) {
  const std::vector<std::vector<uint8_t>> headers = {
      {0, 0},                                          // never sized
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0},                  // 0 elements from 0
      {1, 0, 0, 0, 0, 0, 1, 0, 0, 0},                  // from 1
      {1, 0, 0, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF},      // from -5
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0x80},               // from the lowest bound
  };
  for (const auto& header : headers) {
    const auto bytes = WithPatternHeader(header);
    records::RecordReader r(bytes);
    NPCRecord n;
    n.Read(r);
    ASSERT_FALSE(r.Damaged()) << r.Error();
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(n.MovementPattern.empty());
    records::RecordWriter w;
    n.Write(w);
    EXPECT_EQ(w.Bytes(), bytes) << "header of " << header.size() << " bytes, bound "
                                << n.MovementPatternLowerBound;
  }
}

}  // namespace
}  // namespace velna
