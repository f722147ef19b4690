/*
 * Feeds BMP files built in memory to the 8-bit reader, the 8-bit writer and the general decoder,
 * and compares pixels, colours and error codes. Each test changes a few BmpBuilder fields, then
 * Build() turns them into the bytes under test. ReadBmp8 returns indexes without padding, bottom
 * row first, while a decoded surface counts its rows from the top, so the same pixel sits at a
 * different row in the two. A refused file leaves the pixel vector empty.
 */
#include "platform/gfx/bmp.h"

#include <gtest/gtest.h>

#include "tests/platform/gfx/bmp_builder.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

using gfx::BmpError;
using testsupport::BmpBuilder;

// A 3 x 2 8-bit picture, rows padded to 4 bytes: bottom row 1 2 3, top row 4 5 6.
BmpBuilder OddWidth8() {
  BmpBuilder b;
  b.width = 3;
  b.height = 2;
  b.rows = {1, 2, 3, 0, 4, 5, 6, 0};
  return b;
}

TEST(ReadBmp8, HonoursRowPaddingAndStoresBottomRowFirst) {
  gfx::Bmp8 out;
  ASSERT_EQ(gfx::ReadBmp8(OddWidth8().Build(), out), BmpError::None);
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 2);
  EXPECT_EQ(out.bottom_up, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(ReadBmp8, TopDownRowsComeOutBottomFirst) {
  BmpBuilder b = OddWidth8();
  b.height = -2;  // first stored row is the top one
  gfx::Bmp8 out;
  ASSERT_EQ(gfx::ReadBmp8(b.Build(), out), BmpError::None);
  EXPECT_EQ(out.bottom_up, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
}

TEST(ReadBmp8, HonoursDataOffsetAndShortColourTable) {
  BmpBuilder b = OddWidth8();
  b.colors_used = 2;
  b.colors[0] = {10, 20, 30, 0};
  b.colors[1] = {40, 50, 60, 0};
  b.offset_adjust = 6;
  gfx::Bmp8 out;
  ASSERT_EQ(gfx::ReadBmp8(b.Build(), out), BmpError::None);
  EXPECT_EQ(out.bottom_up, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(out.colors[0], (gfx::PaletteEntry{10, 20, 30, 0}));
  EXPECT_EQ(out.colors[1], (gfx::PaletteEntry{40, 50, 60, 0}));
  // Entry 2 lies past the two colours the table declares, so it stays a default entry instead of
  // taking bytes that follow the table.
  EXPECT_EQ(out.colors[2], (gfx::PaletteEntry{}));
}

TEST(ReadBmp8, ZeroSizeFieldReadsWidthTimesHeight) {
  BmpBuilder b;
  b.width = 32;
  b.height = 16;
  b.size_field = 0;
  // A width of 32 is already a multiple of 4, so the rows have no padding and 32 * 16 = 512 stored
  // bytes are exactly the pixels.
  b.rows.assign(512, 7);
  gfx::Bmp8 out;
  ASSERT_EQ(gfx::ReadBmp8(b.Build(), out), BmpError::None);
  EXPECT_EQ(out.bottom_up.size(), 512u);
}

TEST(ReadBmp8, RefusesMalformedFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    BmpError want;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, BmpError::NotBitmap});
  {
    auto f = OddWidth8().Build();
    f[0] = 'X';
    cases.push_back({"bad magic", f, BmpError::NotBitmap});
  }
  {
    auto f = OddWidth8().Build();
    // The depth sits at offset 28 of the file, so 20 bytes keep the signature but lose the depth.
    f.resize(20);  // the depth field reads as 0
    cases.push_back({"cut before its depth", f, BmpError::Unsupported});
  }
  {
    BmpBuilder b = OddWidth8();
    // Read as runs, the rows begin with one pixel of 2, then three of 0: four pixels in a row of
    // three, so the stream is damaged.
    b.compression = 1;
    cases.push_back({"RLE8", b.Build(), BmpError::Damaged});
  }
  {
    BmpBuilder b = OddWidth8();
    b.width = 0x7FFFFFFF;
    cases.push_back({"huge width", b.Build(), BmpError::TooLarge});
  }
  {
    BmpBuilder b = OddWidth8();
    // This is INT32_MIN, whose positive counterpart does not fit in 32 bits, so the reader cannot
    // just flip the sign to get the row count.
    b.height = -0x7FFFFFFF - 1;
    cases.push_back({"most negative height", b.Build(), BmpError::TooLarge});
  }
  {
    BmpBuilder b = OddWidth8();
    b.width = gfx::kMaxSurfaceSide + 1;  // a short file, but a side past the limit
    b.height = 1;
    cases.push_back({"side past the limit", b.Build(), BmpError::TooLarge});
  }
  {
    BmpBuilder b = OddWidth8();
    b.compression = 2;
    cases.push_back({"RLE4 on an 8-bit picture", b.Build(), BmpError::Damaged});
  }
  {
    BmpBuilder b;
    b.bits = 24;
    b.width = 1;
    b.height = 1;
    b.rows = {1, 2, 3, 0};
    cases.push_back({"24-bit", b.Build(), BmpError::Unsupported});
  }
  {
    // With no pixel bytes the answer is the same as for the complete 24-bit file: the depth
    // decides, not the missing data.
    BmpBuilder b;
    b.bits = 24;
    b.width = 1;
    b.height = 1;
    cases.push_back({"24-bit and truncated", b.Build(), BmpError::Unsupported});
  }
  for (const Case& c : cases) {
    gfx::Bmp8 out;
    EXPECT_EQ(gfx::ReadBmp8(c.bytes, out), c.want) << c.what;
    EXPECT_TRUE(out.bottom_up.empty()) << c.what;
  }
}

TEST(ReadBmp8, AShortFileReadsItsMissingBytesAsZero) {
  BmpBuilder b = OddWidth8();
  b.colors[0] = {1, 2, 3, 0};
  b.colors[200] = {7, 8, 9, 0};
  const std::vector<uint8_t> whole = b.Build();  // 54 + 1024 + 8 bytes
  struct Case {
    const char* what;
    size_t size;
    std::vector<uint8_t> pixels;
    gfx::PaletteEntry color200;
  } cases[] = {
      {"last pixel row cut", whole.size() - 3, {1, 2, 3, 4, 0, 0}, {7, 8, 9, 0}},
      {"no pixel data", 54 + 1024, {0, 0, 0, 0, 0, 0}, {7, 8, 9, 0}},
      {"colour table cut", 54 + 100 * 4, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}},
      {"information header cut", 40, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
    gfx::Bmp8 out;
    ASSERT_EQ(gfx::ReadBmp8(f, out), BmpError::None) << c.what;
    EXPECT_EQ(out.width, 3) << c.what;
    EXPECT_EQ(out.height, 2) << c.what;
    EXPECT_EQ(out.bottom_up, c.pixels) << c.what;
    EXPECT_EQ(out.colors[200], c.color200) << c.what;
  }
}

TEST(ReadBmp8, ALongColourTableGivesItsFirst256AndTheDataOffsetIsHonoured) {
  BmpBuilder b = OddWidth8();
  b.colors_used = 300;
  b.colors[0] = {1, 2, 3, 0};
  b.colors[255] = {4, 5, 6, 0};
  b.offset_adjust = 5;
  gfx::Bmp8 out;
  ASSERT_EQ(gfx::ReadBmp8(b.Build(), out), BmpError::None);
  EXPECT_EQ(out.bottom_up, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(out.colors[0], (gfx::PaletteEntry{1, 2, 3, 0}));
  EXPECT_EQ(out.colors[255], (gfx::PaletteEntry{4, 5, 6, 0}));
  auto s = testsupport::TestDecode(b.Build(), gfx::PixelFormat::Rgb32, gfx::DefaultPaletteEntries());
  ASSERT_TRUE(s);
  // Surface row 1 is the bottom one, so this is the first stored pixel, index 1, whose colour the
  // test never set.
  EXPECT_EQ(s->GetPixel(0, 1), 0u);  // index 1: black
  gfx::BmpInfo colors;
  ASSERT_EQ(gfx::ParseBmpColors(b.Build(), colors), BmpError::None);
  EXPECT_EQ(colors.colors[255], (gfx::PaletteEntry{4, 5, 6, 0}));
}

TEST(WriteBmp8, WritesTheFixedLayoutAndReadsBack) {
  gfx::PaletteEntries pal{};
  // Entries are given as red, green, blue; the file stores them the other way round, four bytes
  // each, so entry 7 starts at 54 + 28 = 82.
  pal[7] = {30, 20, 10, 0};
  std::vector<uint8_t> rows{1, 2, 3, 4, 5, 6};
  auto f = gfx::WriteBmp8(3, 2, rows, pal);
  // Headers of 14 and 40 bytes and 256 colours of 4 make 1078; two rows of three pixels, each
  // padded to four, add 8.
  ASSERT_EQ(f.size(), 1078u + 8u);
  EXPECT_EQ(f[10], 0x36);  // 1078 = 0x436
  EXPECT_EQ(f[11], 0x04);
  EXPECT_EQ(f[54 + 7 * 4], 10);  // blue first
  EXPECT_EQ(f[56 + 7 * 4], 30);
  EXPECT_EQ(f[1078 + 3], 0);  // padding
  gfx::Bmp8 back;
  ASSERT_EQ(gfx::ReadBmp8(f, back), BmpError::None);
  EXPECT_EQ(back.bottom_up, rows);
  EXPECT_EQ(back.colors[7], pal[7]);
}

TEST(DecodeBmpSurface, ConvertsDepthsToEitherFormat) {
  // 24-bit, 2 x 2, bottom row red green, top row blue white.
  BmpBuilder b;
  b.bits = 24;
  b.width = 2;
  b.height = 2;
  // Each pixel is blue, green, red, so 0, 0, 255 is red; two pixels take 6 bytes and 2 more pad
  // the row to 8.
  b.rows = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  auto s32 = testsupport::TestDecode(b.Build(), gfx::PixelFormat::Rgb32, gfx::DefaultPaletteEntries());
  ASSERT_TRUE(s32);
  EXPECT_EQ(s32->GetPixel(0, 0), 0x0000FFu);
  EXPECT_EQ(s32->GetPixel(1, 0), 0xFFFFFFu);
  EXPECT_EQ(s32->GetPixel(0, 1), 0xFF0000u);
  EXPECT_EQ(s32->GetPixel(1, 1), 0x00FF00u);

  // Red and green are in this palette exactly; blue and white are not, and must go to the nearest
  // entries, 12 and 200, which are off by 5 in a channel.
  gfx::PaletteEntries ref{};
  ref[3] = {255, 0, 0, 0};
  ref[9] = {0, 255, 0, 0};
  ref[12] = {0, 0, 250, 0};
  ref[200] = {250, 250, 250, 0};
  auto s8 = testsupport::TestDecode(b.Build(), gfx::PixelFormat::Indexed8, ref);
  ASSERT_TRUE(s8);
  EXPECT_EQ(s8->GetPixel(0, 0), 12u);
  EXPECT_EQ(s8->GetPixel(1, 0), 200u);
  EXPECT_EQ(s8->GetPixel(0, 1), 3u);
  EXPECT_EQ(s8->GetPixel(1, 1), 9u);

  // 32-bit top-down with the usual layout.
  BmpBuilder c;
  c.bits = 32;
  c.width = 1;
  c.height = -2;
  c.rows = {1, 2, 3, 0, 4, 5, 6, 0};
  // The negative height makes the first stored pixel row 0, and its bytes 1, 2, 3 become 0x030201
  // because blue comes first.
  auto t = testsupport::TestDecode(c.Build(), gfx::PixelFormat::Rgb32, ref);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(0, 0), 0x030201u);
  EXPECT_EQ(t->GetPixel(0, 1), 0x060504u);
}

TEST(DecodeBmpSurface, IndexedPicturesKeepIndexesThatMatchTheDisplayPalette) {
  gfx::PaletteEntries ref{};
  ref[5] = {0, 255, 0, 0};
  ref[6] = {0, 255, 0, 0};  // the same colour twice: the index still stays
  BmpBuilder b;
  b.width = 2;
  b.height = 1;
  b.colors = ref;
  b.colors[7] = {1, 250, 1, 0};  // differs from the reference: nearest is index 5
  b.rows = {6, 7, 0, 0};
  auto s = testsupport::TestDecode(b.Build(), gfx::PixelFormat::Indexed8, ref);
  ASSERT_TRUE(s);
  // A search by colour could return 5 here, since both entries are the same green; index 6
  // survives because the picture and the display agree on entry 6.
  EXPECT_EQ(s->GetPixel(0, 0), 6u);
  // Display entry 7 is black, so the index cannot stay; entries 5 and 6 are equally near and the
  // lower one is expected.
  EXPECT_EQ(s->GetPixel(1, 0), 5u);
}

}  // namespace
}  // namespace velna
