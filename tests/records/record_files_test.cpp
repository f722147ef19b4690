/*
 * Checks the record writer and reader against each other and against exact byte lists. Most tests
 * build bytes with the writer or by hand, then read them back in the same order, since the format
 * carries no field tags and a reader must ask for the types that were written. Two outcomes of bad
 * input are kept apart: a file that merely ends early yields zeros and empty strings, while a
 * count, length or array header that cannot be right marks the reader damaged. The last test goes
 * through a real folder to check saving.
 */
#include <gtest/gtest.h>

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "tests/support/temp_dir.h"

using velna::testsupport::TempDir;

namespace velna::records {
namespace {

// Takes ints so that numbers and character literals can mix in one list; each value is cut to its
// low eight bits.
std::vector<uint8_t> B(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int x : v) out.push_back(static_cast<uint8_t>(x));
  return out;
}

TEST(RecordWriter, PlainValuesArePackedLittleEndian) {
  RecordWriter w;
  w.Byte(0xAB);
  w.Int16(-2);
  w.Bool16(true);
  w.Bool16(false);
  w.Int32(0x01020304);
  // The negative value shows two's complement: -2 is 0xFFFE, stored as FE FF. A true Bool16 is
  // stored with all sixteen bits set, FF FF, not as 1.
  EXPECT_EQ(w.Bytes(), B({0xAB, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 4, 3, 2, 1}));
}

TEST(RecordWriter, StringsAreCountedCp949) {
  RecordWriter w;
  w.String("");
  w.String("가나다");
  // The two-byte count gives encoded bytes, not characters: three syllables of two bytes each give
  // 6, 0. The empty string is just its count, 0, 0.
  EXPECT_EQ(w.Bytes(), B({0, 0, 6, 0, 0xB0, 0xA1, 0xB3, 0xAA, 0xB4, 0xD9}));
  RecordReader r(w.Bytes());
  EXPECT_EQ(r.String(), "");
  EXPECT_EQ(r.String(), "가나다");
  EXPECT_FALSE(r.Damaged());
}

TEST(RecordWriter, TextIsBlankPaddedAndTrimmedOnRead) {
  RecordWriter w;
  w.Text("mapchips.bmp", 255);
  ASSERT_EQ(w.Size(), 255u);
  EXPECT_EQ(w.Bytes()[11], 'p');
  EXPECT_EQ(w.Bytes()[12], ' ');
  EXPECT_EQ(w.Bytes()[254], ' ');
  RecordReader r(w.Bytes());
  EXPECT_EQ(r.Text(255), "mapchips.bmp");
}

TEST(RecordWriter, TextIsCutAtACharacterBoundary) {
  RecordWriter w;
  w.Text("ab가나", 5);  // "ab" + one two-byte syllable fits; the second would split
  EXPECT_EQ(w.Bytes(), B({'a', 'b', 0xB0, 0xA1, ' '}));
}

TEST(RecordWriter, UnrepresentableTextIsAFaultNotMangled) {
  RecordWriter w;
  w.String("smile \xF0\x9F\x98\x80");
  EXPECT_FALSE(w.Ok());
  // A writer that has met a fault must refuse to save, and must do so without leaving even an
  // empty file in the folder.
  TempDir dir;
  EXPECT_FALSE(w.SaveTo(dir / "x.dat"));
  EXPECT_TRUE(dir.List().empty());
}

// Bytes that are not code page 949 (a stray lead byte, FF FE, a character cut by a field's
// width) read without complaint and are written back as they were.
TEST(RecordWriter, UndecodableBytesAreWrittenBackUnchanged) {
  const auto bytes = B({2, 0, 0xFF, 0xFE,          // string: FF FE
                        3, 0, 'a', 'b', 0xB0,      // string ending in a lead byte
                        'x', 0xB0, 0xA1, 0xB0});  // text(4) cut inside a character
  RecordReader r(bytes);
  const std::string s1 = r.String(), s2 = r.String(), t = r.Text(4);
  EXPECT_FALSE(r.Damaged());
  // In UTF-8 this is one byte for x and three for the syllable. The comparison stops there because
  // what follows is the reader's form of the lone lead byte, which matters only in that the writer
  // turns it back into 0xB0.
  EXPECT_EQ(t.substr(0, 4), "x가");
  RecordWriter w;
  w.String(s1);
  w.String(s2);
  w.Text(t, 4);
  ASSERT_TRUE(w.Ok()) << w.Error();
  EXPECT_EQ(w.Bytes(), bytes);
}

TEST(RecordWriter, DynamicArrayHeaders) {
  RecordWriter w;
  w.DynArrayHeader1(0);
  w.DynArrayHeader1(3);
  // An empty array is just a two-byte dimension count of 0. Three elements take ten bytes:
  // dimension count 1, then the four-byte element count 3 and the four-byte lower bound 0.
  EXPECT_EQ(w.Bytes(), B({0, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(RecordReader, ReadingPastTheEndYieldsZeros) {
  auto bytes = B({0x34, 0x12});
  RecordReader r(bytes);
  EXPECT_EQ(r.Int16(), 0x1234);
  EXPECT_EQ(r.Int32(), 0);
  // The missing length reads as 0, so the string is empty rather than one that runs past the end.
  EXPECT_EQ(r.String(), "");
  EXPECT_EQ(r.Text(10), "");
  EXPECT_EQ(r.Byte(), 0);
  EXPECT_FALSE(r.Damaged());
}

TEST(RecordReader, PartlyPresentValueKeepsItsBytes) {
  auto bytes = B({0x78, 0x56});
  RecordReader r(bytes);
  // The two bytes present fill the low half, 78 56 giving 0x5678, and the missing high half counts
  // as zero.
  EXPECT_EQ(r.Int32(), 0x5678);
}

TEST(RecordReader, FileEndingInsideAFixedWidthTextIsShortNotDamaged) {
  auto bytes = B({'m', 'a', 'p', ' '});
  RecordReader r(bytes);
  EXPECT_EQ(r.Text(255), "map");
  EXPECT_EQ(r.Int16(), 0);
  EXPECT_FALSE(r.Damaged());
}

struct DamageCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

class DamagedFiles : public ::testing::TestWithParam<DamageCase> {};

// Some cases fail at the count and others only inside a record, so the records are read only while
// the reader is still undamaged. The loop runs at least once because a table with count 0 still
// has one record.
TEST_P(DamagedFiles, AreRefusedWithoutReadingOutOfBounds) {
  RecordReader r(GetParam().bytes);
  int32_t n = r.Count(4, 1000);
  if (!r.Damaged()) {
    for (int32_t i = 0; i < std::max(n, 1); ++i) {
      r.String();
      r.DynArrayHeader(1, 2);
    }
  }
  EXPECT_TRUE(r.Damaged()) << GetParam().name;
  EXPECT_FALSE(r.Error().empty());
  EXPECT_EQ(r.Int32(), 0);  // every read after the fault yields zero
}

// Each case is built to pass the checks before the one it names. E9 03 is 1001, one over the limit
// of 1000; 50 records of at least 4 bytes need 200 where 4 are left; the last array claims 65535
// elements with no bytes after its header.
INSTANTIATE_TEST_SUITE_P(
    RecordReader, DamagedFiles,
    ::testing::Values(DamageCase{"negative count", B({0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
                      DamageCase{"count over limit", B({0xE9, 0x03, 0, 0, 0, 0, 0, 0})},
                      DamageCase{"count beyond records", B({50, 0, 0, 0, 0, 0, 0, 0})},
                      DamageCase{"string past end", B({1, 0, 0, 0, 9, 0, 'a', 'b'})},
                      DamageCase{"array with two dimensions",
                                 B({1, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
                      DamageCase{"array larger than file",
                                 B({1, 0, 0, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0})}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "negative count" becomes
      // "negative_count". Two case names that differ only in punctuation would collide.
      std::string s = info.param.name;
      for (char& c : s) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return s;
    });

// The count limit and the file's size are two checks: each file below holds every record it
// counts, so only the limit can refuse it.
TEST(RecordReader, CountAtTheLimitIsReadAndOneAboveRefused) {
  constexpr int32_t kMax = 3;
  for (int32_t n : {kMax, kMax + 1}) {
    RecordWriter w;
    w.Int32(n);
    for (int32_t i = 0; i < n; ++i) w.Int32(i);
    RecordReader r(w.Bytes());
    EXPECT_EQ(r.Count(4, kMax), n == kMax ? n : 0) << n;
    if (n == kMax) {
      EXPECT_FALSE(r.Damaged()) << r.Error();
    } else {
      EXPECT_EQ(r.Error(), "table count 4 out of range");
    }
  }
}

// A count the file cannot hold at the records' least size is refused as soon as it is read,
// before any table is made for it.
TEST(RecordReader, CountBeyondTheFileIsRefusedAtOnce) {
  RecordWriter w;
  w.Int32(10'000'000);
  for (int i = 0; i < 100; ++i) w.String("");
  RecordReader r(w.Bytes());
  // At 6 bytes a record the count asks for 60,000,000 bytes, while the 100 empty strings supply
  // 200.
  EXPECT_EQ(r.Count(6), 0);
  EXPECT_EQ(r.Error(), "table count 10000000 larger than the file holds");
}

TEST(RecordReader, CountedTableOfZeroStillHasOneRecord) {
  RecordWriter w;
  w.Int32(0);
  w.String("");
  w.Int16(0);
  EXPECT_EQ(w.Bytes(), B({0, 0, 0, 0, 0, 0, 0, 0}));
  RecordReader r(w.Bytes());
  EXPECT_EQ(r.Count(4), 0);
  EXPECT_EQ(r.String(), "");
  EXPECT_FALSE(r.Damaged());
}

TEST(RecordReader, DynamicArrayRoundTrip) {
  RecordWriter w;
  w.DynArrayHeader1(3);
  for (int i = 0; i < 3; ++i) w.String("v" + std::to_string(i));
  RecordReader r(w.Bytes());
  auto dims = r.DynArrayHeader(1, 2);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0].count, 3u);
  EXPECT_EQ(dims[0].lower_bound, 0);
  EXPECT_EQ(r.String(), "v0");
  EXPECT_EQ(r.String(), "v1");
  EXPECT_EQ(r.String(), "v2");
}

TEST(RecordFiles, SaveReplacesWholeFile) {
  TempDir dir;
  dir.Write("a.dat", std::string(100, 'x'));
  RecordWriter w;
  w.Int32(7);
  ASSERT_TRUE(w.SaveTo(dir / "a.dat"));
  EXPECT_EQ(dir.Read("a.dat"), B({7, 0, 0, 0}));
  // The folder must hold nothing but the saved file, so a save that left a working file beside it
  // would fail here.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"a.dat"});
}

}  // namespace
}  // namespace velna::records
