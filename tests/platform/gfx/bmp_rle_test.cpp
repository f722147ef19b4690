// Run-length pictures (8 and 4 bits) through the general reader: runs, literal runs with
// their padding, line ends, jumps and the end mark; every way a stream can lie is refused
// without a pixel written outside the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/bmp.h"
#include "platform/gfx/bmp_file.h"
#include "tests/platform/gfx/bmp_builder.h"
#include "tests/platform/gfx/rle_stream.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

using gfx::BmpError;
using testsupport::BmpBuilder;

constexpr uint32_t kRle8 = 1, kRle4 = 2;

BmpBuilder Rle(uint32_t compression, std::vector<uint8_t> stream) {
  BmpBuilder b;
  b.width = 5;
  b.height = 4;
  b.bits = compression == kRle8 ? 8 : 4;
  b.compression = compression;
  for (size_t i = 0; i < 256; ++i) b.colors[i] = {static_cast<uint8_t>(i), 0, 0, 0};
  b.rows = std::move(stream);
  return b;
}

// Raw indexes, top row first: on an 8-bit display whose palette is the picture's own, every
// index stays as it is.
std::vector<std::vector<uint32_t>> Decode(const BmpBuilder& b, BmpError* why = nullptr) {
  auto s = testsupport::TestDecode(b.Build(), gfx::PixelFormat::Indexed8, b.colors, why);
  if (!s) return {};
  std::vector<std::vector<uint32_t>> out(static_cast<size_t>(s->Height()));
  for (int32_t y = 0; y < s->Height(); ++y)
    for (int32_t x = 0; x < s->Width(); ++x) out[static_cast<size_t>(y)].push_back(s->GetPixel(x, y));
  return out;
}

TEST(RlePictures, EightBitStreamsDecode) {
  const BmpBuilder b = Rle(kRle8, {
                                      3, 9, 1, 1, 1, 2, 0, 0,     // bottom row: runs, line end
                                      0, 3, 15, 0, 255, 0,        // literal of three, padded to even
                                      0, 2, 1, 1,                 // jump right 1, up 1
                                      1, 2, 0, 0,                 // one pixel, line end
                                      5, 1, 0, 1,                 // top row, end of picture
                                  });
  BmpError why = BmpError::NotBitmap;
  // Pixels the stream jumps over take colour 0.
  EXPECT_EQ(Decode(b, &why), (std::vector<std::vector<uint32_t>>{
                                 {1, 1, 1, 1, 1}, {0, 0, 0, 0, 2}, {15, 0, 255, 0, 0}, {9, 9, 9, 1, 2}}));
  EXPECT_EQ(why, BmpError::None);
}

TEST(RlePictures, FourBitStreamsDecode) {
  const BmpBuilder b = Rle(kRle4, {
                                      3, 0x99, 2, 0x12, 0, 0,          // a run alternates its two
                                      0, 3, 0xF0, 0xE0,                // literal of three: two bytes
                                      0, 2, 1, 1, 1, 0x20, 0, 0,
                                      0, 5, 0x12, 0x12, 0x10, 0, 0, 1,  // of five: three, padded
                                  });
  EXPECT_EQ(Decode(b), (std::vector<std::vector<uint32_t>>{
                           {1, 2, 1, 2, 1}, {0, 0, 0, 0, 2}, {15, 0, 14, 0, 0}, {9, 9, 9, 1, 2}}));
}

TEST(RlePictures, AnEarlyEndLeavesTheRestInColourZero) {
  BmpBuilder b = Rle(kRle8, {2, 7, 0, 1});
  b.colors[0] = {40, 50, 60, 0};
  auto s = testsupport::TestDecode(b.Build(), gfx::PixelFormat::Rgb32, gfx::DefaultPaletteEntries());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetPixel(0, 3), 0x070000u);
  EXPECT_EQ(s->GetPixel(2, 3), 0x28323Cu);
  EXPECT_EQ(s->GetPixel(4, 0), 0x28323Cu);
}

TEST(RlePictures, StreamsThatLieAreRefused) {
  struct Case {
    const char* what;
    BmpBuilder bmp;
  };
  const std::vector<uint8_t> four_lines = {5, 1, 0, 0, 5, 1, 0, 0, 5, 1, 0, 0, 5, 1, 0, 0};
  auto then = [&](std::vector<uint8_t> tail) {
    std::vector<uint8_t> s = four_lines;
    s.insert(s.end(), tail.begin(), tail.end());
    return s;
  };
  std::vector<Case> cases = {
      {"run longer than the row", Rle(kRle8, {6, 1, 0, 1})},
      {"run past the row's end", Rle(kRle8, {3, 1, 3, 1, 0, 1})},
      {"literal past the row's end", Rle(kRle8, {4, 1, 0, 3, 1, 2, 3, 0, 0, 1})},
      {"four-bit run past the row's end", Rle(kRle4, {6, 0x11, 0, 1})},
      {"pixels above the top row", Rle(kRle8, then({1, 1, 0, 1}))},
      {"literal above the top row", Rle(kRle8, then({0, 3, 1, 2, 3, 0, 0, 1}))},
      {"line end above the top row", Rle(kRle8, then({0, 0, 0, 1}))},
      {"jump past the right edge", Rle(kRle8, {2, 1, 0, 2, 4, 0, 0, 1})},
      {"jump past the top row", Rle(kRle8, {0, 2, 0, 4, 0, 1})},
      {"no end mark", Rle(kRle8, four_lines)},
      {"empty stream", Rle(kRle8, {})},
      {"cut in a run", Rle(kRle8, {5})},
      {"cut in a literal", Rle(kRle8, {0, 3, 1, 2})},
      {"cut before a literal's padding", Rle(kRle8, {0, 3, 1, 2, 3})},
      {"cut in a jump", Rle(kRle8, {0, 2, 1})},
      {"cut in a four-bit literal", Rle(kRle4, {0, 5, 0x12, 0x34})},
  };
  {
    BmpBuilder b = Rle(kRle8, {5, 1, 0, 1});
    b.size_field = 2;  // the data size field ends the stream before its end mark
    cases.push_back({"size field cuts the stream", b});
  }
  {
    BmpBuilder b = Rle(kRle8, {5, 1, 0, 1});
    b.height = -4;
    cases.push_back({"top-down", b});
  }
  {
    BmpBuilder b = Rle(kRle8, {5, 1, 0, 1});
    b.bits = 4;
    cases.push_back({"8-bit runs in a 4-bit picture", b});
  }
  {
    BmpBuilder b = Rle(kRle4, {5, 1, 0, 1});
    b.bits = 8;
    cases.push_back({"4-bit runs in an 8-bit picture", b});
  }
  for (const Case& c : cases) {
    BmpError why = BmpError::None;
    EXPECT_EQ(Decode(c.bmp, &why), (std::vector<std::vector<uint32_t>>{})) << c.what;
    EXPECT_EQ(why, BmpError::Damaged) << c.what;
  }
  // The same streams with their lie mended do decode.
  EXPECT_FALSE(Decode(Rle(kRle8, then({0, 1}))).empty());
  EXPECT_FALSE(Decode(Rle(kRle8, {5, 1, 0, 2, 0, 3, 0, 1})).empty());
  EXPECT_FALSE(Decode(Rle(kRle4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1})).empty());
}

// The file reader takes a stream as far as its size field says (a long padding after it is
// not read whole), or to the file's end without one, also far past its first 64 KB: before,
// it stopped there.
TEST(RlePictures, TheFileReaderReadsAStreamAsFarAsItReaches) {
  const std::vector<uint8_t> sheet =
      testsupport::RleBmp(testsupport::TileSheetIndexes(1024, 1024, 8), 1024, 1024, 8, testsupport::DistinctColors());
  ASSERT_GT(sheet.size(), 4u * 64 * 1024) << "past the first two heads";
  std::vector<uint8_t> padded = sheet;
  padded.resize(sheet.size() + 4 * 1024 * 1024, 0xEE);
  std::vector<uint8_t> unsized = sheet;
  std::fill_n(unsized.begin() + 34, 4, 0);
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    bool whole;  // else read past the stream, not to the file's end
  } rows[] = {
      {"the size given", sheet, true},
      {"the size given, padded after", padded, false},
      {"no size given", unsized, true},
  };
  testsupport::TempDir dir;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    dir.Write("sheet.bmp", row.file);
    const fs::FileBytes read = gfx::ReadBmpFile(dir / "sheet.bmp");
    ASSERT_TRUE(read.Ok());
    if (row.whole) {
      EXPECT_EQ(read.Bytes.size(), row.file.size());
    } else {
      EXPECT_GE(read.Bytes.size(), sheet.size());
      EXPECT_LT(read.Bytes.size(), row.file.size());
    }
    BmpError why = BmpError::NotBitmap;
    EXPECT_TRUE(testsupport::TestDecode(read.Bytes, gfx::PixelFormat::Rgb32, gfx::DefaultPaletteEntries(), &why));
    EXPECT_EQ(why, BmpError::None);
  }
}

// The full-screen reader takes 8-bit streams as the general reader does, index for index
// (caught before: every one was refused as no bitmap, which ended the game); 4-bit ones stay
// pictures of another depth, and a stream that lies is refused.
TEST(RlePictures, TheDirectReaderReadsEightBitStreamsAsTheGeneralReaderDoes) {
  const BmpBuilder b = Rle(kRle8, {3, 9, 1, 1, 1, 2, 0, 0, 0, 3, 15, 0, 255, 0, 0, 2, 1, 1, 1, 2, 0, 0, 5, 1, 0, 1});
  gfx::Bmp8 out;
  ASSERT_EQ(gfx::ReadBmp8(b.Build(), out), BmpError::None);
  std::vector<std::vector<uint32_t>> rows(4);
  for (size_t y = 0; y < 4; ++y)
    for (size_t x = 0; x < 5; ++x) rows[3 - y].push_back(out.bottom_up[y * 5 + x]);
  EXPECT_EQ(rows, Decode(b));
  EXPECT_EQ(out.colors, b.colors);

  const struct {
    const char* what;
    BmpBuilder file;
    BmpError why;
  } refused[] = {
      {"a run past its row", Rle(kRle8, {6, 1, 0, 1}), BmpError::Damaged},
      {"no end mark", Rle(kRle8, {5, 1, 0, 0}), BmpError::Damaged},
      {"no stream at all", Rle(kRle8, {}), BmpError::Damaged},
      {"4 bits", Rle(kRle4, {5, 0x11, 0, 1}), BmpError::Unsupported},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.what);
    gfx::Bmp8 none;
    EXPECT_EQ(gfx::ReadBmp8(row.file.Build(), none), row.why);
    EXPECT_TRUE(none.bottom_up.empty());
  }
}

TEST(PictureLimits, ASurfacePast256MiBIsRefusedBeforeItIsMade) {
  // A few bytes that claim 8193 x 8192 pixels: 256 MiB and more as 32-bit pixels.
  BmpBuilder b = Rle(kRle8, {0, 1});
  b.width = 8193;
  b.height = 8192;
  BmpError why = BmpError::None;
  EXPECT_FALSE(testsupport::TestDecode(b.Build(), gfx::PixelFormat::Rgb32, b.colors, &why));
  EXPECT_EQ(why, BmpError::TooLarge);
  EXPECT_FALSE(testsupport::TestSurface(8193, 8192, gfx::PixelFormat::Rgb32));
  EXPECT_LE(gfx::SurfaceBytes(8192, 8192, gfx::PixelFormat::Rgb32), gfx::kMaxSurfaceBytes);
  EXPECT_GT(gfx::SurfaceBytes(8193, 8192, gfx::PixelFormat::Rgb32), gfx::kMaxSurfaceBytes);
  EXPECT_LE(gfx::SurfaceBytes(gfx::kMaxSurfaceSide, gfx::kMaxSurfaceSide, gfx::PixelFormat::Indexed8),
            gfx::kMaxSurfaceBytes);
}

}  // namespace
}  // namespace velna
