/*
 * Writes 8-bit bitmap files from surfaces and reads them back through two readers: the pixel
 * reader, reached by InitializeSurface in direct mode, and the palette reader behind
 * GetPalsFromBitmap. Bad input has three outcomes that the tests keep apart. Bytes missing from a
 * short file count as zero and it still loads; a picture with impossible sizes or a damaged
 * run-length stream is refused with a reason and no box; a file that is no 8-bit bitmap shows a
 * box and ends the program by throwing ProgramEnd. The fixture puts each file in a temporary
 * folder and checks the box shown.
 */
#include <filesystem>

#include "platform/fs/game_folder.h"
#include "platform/gfx/bmp.h"
#include "platform/sys/program_end.h"
#include "tests/engine/directdraw/surface_fixture.h"
#include "tests/platform/gfx/bmp_builder.h"
#include "tests/platform/gfx/pixel_count.h"
#include "tests/platform/gfx/rle_stream.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

using testsupport::BmpBuilder;
using testsupport::SurfaceTest;

// Reads four bytes, lowest first, as bitmap headers store them: 0x36 0x04 0 0 gives 54 + 4 * 256 =
// 1078. Each byte is widened before the shift, since a byte of 128 or more shifted by 24 would not
// fit a signed int. The caller must make sure that at + 3 lies inside the file.
uint32_t Le32(const std::vector<uint8_t>& f, size_t at) {
  return uint32_t{f[at]} | (uint32_t{f[at + 1]} << 8) | (uint32_t{f[at + 2]} << 16) | (uint32_t{f[at + 3]} << 24);
}

// Red equals the index, so no two entries are alike and a swapped or shifted table is noticed.
// Blue wraps at 256: entry 40 gets 280 - 256 = 24. Flags stay 0 because a bitmap read does not
// fill them in, and the whole entries are compared afterwards.
gfx::PaletteEntries SomePalette() {
  gfx::PaletteEntries p{};
  for (size_t i = 0; i < 256; ++i)
    p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
  return p;
}

// Adds file helpers to SurfaceTest, whose display object, temporary folder and message box
// recorder the tests share.
class BitmapFilesTest : public SurfaceTest {
 protected:
  // Loads a file through the pixel reader. With size 0 the surface takes its width and height from
  // the file, and a missing file gets a different box than it does with a size given. The surface
  // is returned even when the load is refused, so that the test can read PictureRefusal; a fatal
  // file throws before the return.
  std::unique_ptr<clsDirectDraw> Direct(const std::string& path, bool expect = true, int32_t size = 0) {
    auto s = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs a;
    a.FilePath = path;
    a.Width = size;
    a.Height = size;
    a.DirectMode = true;
    EXPECT_EQ(s->InitializeSurface(&dd, a), expect);
    return s;
  }
  // Returns the full path, since the message boxes quote it and the tests compare their whole
  // text.
  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    dir.Write(name, bytes);
    return (dir / name).string();
  }
  // Expects the call to show one exclamation box with `text` and end the program.
  template <typename F>
  void ExpectFatal(F&& call, const std::string& text, bool critical = false) {
    // The answer has to be queued before the call, because the box opens inside it. The critical
    // box offers Ok alone; the exclamation box has Ok and Cancel, and Cancel is the answer given
    // here.
    boxes.Expect(critical ? ui::MsgAnswer::Ok : ui::MsgAnswer::Cancel);
    const size_t before = boxes.Shown().size();
    EXPECT_THROW(call(), sys::ProgramEnd) << text;
    // This must stop the check when no box came up, or back() below would read from an empty list
    // or return an older box.
    ASSERT_EQ(boxes.Shown().size(), before + 1) << text;
    const ui::ShownBox& box = boxes.Shown().back();
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, critical ? ui::MsgIcon::Critical : ui::MsgIcon::Exclamation);
    EXPECT_EQ(box.buttons, critical ? ui::MsgButtons::Ok : ui::MsgButtons::OkCancel);
    EXPECT_EQ(box.title, "Kestrovane Games Velna");
  }
};

// The full-screen screenshot's writer: To256Bitmap's bytes under the file's name, through the
// road the caller gives (the game folder's), whose answer it passes on.
TEST_F(BitmapFilesTest, SaveTo256BitmapWritesThroughTheRoadGiven) {
  // Sets 8 bits per pixel before the surface is made, so the pixels are palette indexes. The test
  // of 32-bit surfaces at the end leaves this call out.
  dd.SetDisplayMode(640, 480, 8);
  auto s = Blank(64, 32);
  Number(*s);
  const gfx::PaletteEntries pal = SomePalette();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> written;
  for (bool answer : {true, false}) {
    const bool said = s->SaveTo256Bitmap((dir / "shot.bmp").string(), pal, [&](const fs::Path& p, std::span<const uint8_t> b) {
      // The span is only a view of the writer's bytes, so they are copied here to be compared
      // after the call.
      written.emplace_back(p.string(), std::vector<uint8_t>(b.begin(), b.end()));
      return answer;
    });
    EXPECT_EQ(said, answer);
  }
  // Both calls must reach the callback: an answer of false is passed back, and the write is not
  // tried a second time.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].first, (dir / "shot.bmp").string());
  EXPECT_EQ(written[0].second, s->To256Bitmap(pal));
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.bmp")) << "only through the road";
  clsDirectDraw none;
  // The callback would say true, so the false comes from the surface that was never initialized.
  EXPECT_FALSE(none.SaveTo256Bitmap("x.bmp", pal, [](const fs::Path&, std::span<const uint8_t>) { return true; }));
}

// The size is 14 + 40 bytes of headers, 256 * 4 = 1024 of colour table and 640 * 480 = 307200 of
// pixels, 308278 together. The pixels therefore start at 1078. The header fields read below are
// the file size at byte 2, the pixel offset at 10 and the image size at 34.
TEST_F(BitmapFilesTest, To256BitmapGivesTheFixedLayoutThatLoadsBack) {
  dd.SetDisplayMode(640, 480, 8);
  auto s = Blank(640, 480);
  // Steps of 3 across and 7 down make position matter. Mirrored rows y and 479 - y differ by 7
  // times an odd number, never a multiple of 256, so a picture loaded upside down cannot pass.
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) s->Surface()->SetPixel(x, y, static_cast<uint32_t>((x * 3 + y * 7) & 0xFF));
  BitmapBits before;
  s->GetSurfaceBits(before, {});
  const gfx::PaletteEntries pal = SomePalette();
  const std::vector<uint8_t> f = s->To256Bitmap(pal);
  const std::string path = Put("shot.bmp", f);

  ASSERT_EQ(f.size(), 308278u);
  EXPECT_EQ(Le32(f, 2), 308278u);
  EXPECT_EQ(Le32(f, 10), 1078u);
  EXPECT_EQ(Le32(f, 34), 307200u);
  BitmapBits after;
  s->GetSurfaceBits(after, {});
  EXPECT_EQ(after.Bytes, before.Bytes);  // the surface is unchanged

  auto back = Direct(path);
  EXPECT_EQ(back->Width(), 640);
  EXPECT_EQ(back->Height(), 480);
  BitmapBits loaded;
  back->GetSurfaceBits(loaded, {});
  EXPECT_EQ(loaded.Bytes, before.Bytes);
  gfx::PaletteEntries read{};
  back->GetPalsFromBitmap(path, read);
  EXPECT_EQ(read, pal);
}

TEST_F(BitmapFilesTest, DirectModeReadsOddWidthsTopDownAndZeroSizeField) {
  BmpBuilder odd;
  odd.width = 3;
  odd.height = 2;
  // Rows are padded to a multiple of four bytes, so the 0 after three pixels is filler and must
  // not show up as a pixel.
  odd.rows = {1, 2, 3, 0, 4, 5, 6, 0};  // bottom row first
  auto s = Direct(Put("odd.bmp", odd.Build()));
  EXPECT_EQ(s->Surface()->Format(), gfx::PixelFormat::Indexed8);
  // The top row of the surface is the second stored row, 4 5 6, and the bottom right pixel is the
  // 3 of the first.
  EXPECT_EQ(s->Surface()->GetPixel(0, 0), 4u);
  EXPECT_EQ(s->Surface()->GetPixel(2, 1), 3u);

  // A negative height means the same bytes are stored from the top down, so pixel (0, 0) is now 1
  // and (2, 1) is 6.
  odd.height = -2;  // top row first
  auto t = Direct(Put("top.bmp", odd.Build()));
  EXPECT_EQ(t->Surface()->GetPixel(0, 0), 1u);
  EXPECT_EQ(t->Surface()->GetPixel(2, 1), 6u);

  BmpBuilder z;
  z.width = 32;
  z.height = 16;
  z.rows.assign(512, 9);
  auto u = Direct(Put("z.bmp", z.Build()));
  EXPECT_EQ(u->Width(), 32);
  EXPECT_EQ(u->Height(), 16);
  EXPECT_EQ(u->Surface()->GetPixel(31, 15), 9u);
}

TEST_F(BitmapFilesTest, FilesThatAreNoBitmapShowTheBoxAndEndWithoutCreatingFiles) {
  BmpBuilder good;
  good.width = 3;
  good.height = 2;
  good.rows = {1, 2, 3, 0, 4, 5, 6, 0};
  auto magic = good.Build();
  // Spoils the second letter of the BM mark and leaves the rest valid, so the mark alone decides.
  magic[1] = 'N';
  BmpBuilder huge = good;
  huge.width = 100000;
  huge.height = 100000;
  BmpBuilder past_side = good;  // a short file: only its side is refused
  // One more than the largest side allowed, with a height of a single row, so the total size
  // cannot be the reason for the refusal.
  past_side.width = gfx::kMaxSurfaceSide + 1;
  past_side.height = -1;
  const std::pair<const char*, std::vector<uint8_t>> bad[] = {{"magic.bmp", magic}, {"empty.bmp", {}}};
  auto s = Blank(4, 4);
  gfx::PaletteEntries pal{};
  // Headers claiming sizes no surface may have are a picture refused, as a window refuses it.
  for (const auto& [name, bytes] : {std::pair<const char*, std::vector<uint8_t>>{"huge.bmp", huge.Build()},
                                    {"side.bmp", past_side.Build()}}) {
    auto refused = Direct(Put(name, bytes), false);
    EXPECT_FALSE(refused->Surface()) << name;
    // Compares the start of the text, which leaves room for details after the reason.
    EXPECT_TRUE(refused->PictureRefusal().starts_with(gfx::BmpErrorText(gfx::BmpError::TooLarge))) << name;
    EXPECT_TRUE(boxes.Shown().empty()) << name;
  }
  for (const auto& [name, bytes] : bad) {
    const std::string path = Put(name, bytes);
    ExpectFatal([&] { Direct(path, false); }, "잘못된 비트맵 파일입니다.\r\n\r\n" + path);
  }
  // The palette reader takes only the headers and the colour table.
  for (const auto& [name, bytes] : {std::pair<const char*, std::vector<uint8_t>>{"magic.bmp", magic},
                                    {"empty.bmp", {}}}) {
    const std::string path = Put(name, bytes);
    ExpectFatal([&] { s->GetPalsFromBitmap(path, pal); }, "잘못된 비트맵 파일입니다.\r\n\r\n" + path);
  }
  // A missing file: the missing-file box when no size is given, else the reader's box;
  // nothing appears on disk.
  const std::string missing = (dir / "missing.bmp").string();
  // With no size given, the file itself would have to supply it, so this case gets the critical
  // box with Ok alone.
  ExpectFatal([&] { Direct(missing, false); }, "파일이 없습니다 : " + missing, true);
  // Each box names the file it could not take.
  const std::string not_bitmap = "잘못된 비트맵 파일입니다.\r\n\r\n" + missing;
  ExpectFatal([&] { Direct(missing, false, 16); }, not_bitmap);
  ExpectFatal([&] { s->GetPalsFromBitmap(missing, pal); }, not_bitmap);
  ExpectFatal([&] { s->MakeFadeInfo(missing, 1, pal); }, not_bitmap);
  // Opening a file to read its bitmap or palette must not create it.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Full screen reads a run-length picture as a window does: the stored indexes, what the
// stream leaves out index 0; one whose stream lies is refused and said why, and the game plays
// on. Caught before: "잘못된 비트맵 파일입니다." and the end of the game.
TEST_F(BitmapFilesTest, DirectModeReadsRunLengthPicturesAsTheWindowDoes) {
  constexpr int32_t kW = 96, kH = 64;
  const std::vector<uint8_t> indexes = testsupport::TileSheetIndexes(kW, kH, 8);
  const gfx::PaletteEntries colors = testsupport::DistinctColors();
  const std::vector<uint8_t> file = testsupport::RleBmp(indexes, kW, kH, 8, colors);
  auto s = Direct(Put("rain.bmp", file));
  ASSERT_TRUE(s->Surface());
  EXPECT_EQ(s->Surface()->Format(), gfx::PixelFormat::Indexed8);
  EXPECT_EQ(s->Width(), kW);
  EXPECT_EQ(s->Height(), kH);
  const auto window = testsupport::TestDecode(file, gfx::PixelFormat::Indexed8, colors);
  ASSERT_TRUE(window);
  int64_t wrong = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      // The indexes are stored bottom row first while y counts from the top: y = 0 reads row 63,
      // which starts at 63 * 96 = 6048.
      const uint32_t stored = indexes[static_cast<size_t>((kH - 1 - y) * kW + x)];
      // Mismatches in either surface are counted and checked once, which avoids a failure message
      // for each of the 6144 pixels.
      wrong += s->Surface()->GetPixel(x, y) != stored || window->GetPixel(x, y) != stored;
    }
  EXPECT_EQ(wrong, 0);

  std::vector<uint8_t> lying = file;
  // The stream ends with a two-byte end-of-bitmap code. Without it the picture counts as damaged,
  // although its pixel data is complete.
  lying.resize(lying.size() - 2);  // no end mark
  auto refused = Direct(Put("gate.bmp", lying), false);
  EXPECT_EQ(refused->PictureRefusal(), gfx::BmpErrorText(gfx::BmpError::Damaged));
  EXPECT_TRUE(boxes.Shown().empty());
}

// The pixel reader and MakeFadeInfo each name the wrong depth in their own words, and just the
// palette text includes the path. The row is one pixel of three bytes plus one of padding.
TEST_F(BitmapFilesTest, TwentyFourBitFilesAreRefusedWithTheirOwnTexts) {
  BmpBuilder b;
  b.bits = 24;
  b.width = 1;
  b.height = 1;
  b.rows = {1, 2, 3, 0};
  const std::string path = Put("true.bmp", b.Build());
  ExpectFatal([&] { Direct(path, false); }, "256컬러 비트맵이 아닙니다.");
  auto s = Blank(4, 4);
  gfx::PaletteEntries pal{};
  ExpectFatal([&] { s->MakeFadeInfo(path, 8, pal, false, true); }, "팔레트 파일이 잘못되었습니다 : " + path);
}

TEST_F(BitmapFilesTest, FilesCutBeforeTheirDepthFieldGetTheDepthBoxes) {
  // The depth field of a short file reads as 0, which is not 8 bits per pixel.
  std::vector<uint8_t> cut = BmpBuilder{}.Build();
  auto s = Blank(4, 4);
  gfx::PaletteEntries pal{};
  // The depth field occupies bytes 28 and 29, so even the longest of these files ends right before
  // it. Two bytes still hold the BM mark, which is why the files get the depth text and not the
  // one for files that are no bitmap.
  for (size_t size : {2u, 17u, 28u}) {
    cut.resize(size);
    const std::string path = Put("cut" + std::to_string(size) + ".bmp", cut);
    ExpectFatal([&] { Direct(path, false); }, "256컬러 비트맵이 아닙니다.");
    ExpectFatal([&] { s->GetPalsFromBitmap(path, pal); }, "팔레트 파일이 잘못되었습니다 : " + path);
  }
}

TEST_F(BitmapFilesTest, AColourTableCutShortReadsItsMissingEntriesAsBlack) {
  BmpBuilder b;
  b.colors[7] = {30, 20, 10, 0};
  b.colors[200] = {1, 2, 3, 0};
  auto f = b.Build();
  // The table starts at 54 with four bytes an entry, in the order blue, green, red, reserved.
  // Entry 100 starts at 454 and the file ends at 456, so its blue and green are there and its red
  // reads as 0.
  f.resize(54 + 100 * 4 + 2);  // entry 100 half there
  f[54 + 100 * 4] = 40;        // its blue
  const std::string path = Put("cut_table.bmp", f);
  gfx::PaletteEntries got{};
  // A colour set beforehand shows that entries missing from the file are overwritten with black
  // and not left as they were.
  got[200] = {9, 9, 9, 0};
  clsDirectDraw().GetPalsFromBitmap(path, got);
  EXPECT_EQ(got[7], (gfx::PaletteEntry{30, 20, 10, 0}));
  EXPECT_EQ(got[100], (gfx::PaletteEntry{0, 0, 40, 0}));
  EXPECT_EQ(got[200], (gfx::PaletteEntry{0, 0, 0, 0}));
  // Only the headers cut: every colour black.
  f.resize(54);
  clsDirectDraw().GetPalsFromBitmap(Put("no_table.bmp", f), got);
  EXPECT_EQ(got[7], (gfx::PaletteEntry{0, 0, 0, 0}));
  // The pixel reader takes the same file, its missing pixels as 0.
  auto direct = Direct(path);
  EXPECT_EQ(direct->Width(), 4);
  EXPECT_EQ(direct->Height(), 2);
  // The pixel data lies wholly past the cut, so all 4 * 2 = 8 pixels are 0.
  EXPECT_EQ(testsupport::CountPixels(*direct->Surface(), 0), 8);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(BitmapFilesTest, AFileShorterThanItsHeaderPromisesLoadsWithItsMissingBytesAsZero) {
  BmpBuilder b;
  b.width = 3;
  b.height = 3;
  b.rows = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};  // bottom row first
  auto f = b.Build();
  // Six of twelve bytes remain: 1 2 3 0 for the bottom row, then 4 5 for the middle one. Its third
  // pixel and the whole top row become 0.
  f.resize(f.size() - 6);  // the top row and half the middle one are missing
  auto s = Direct(Put("short.bmp", f));
  ASSERT_TRUE(s->Surface());
  const uint32_t want[3][3] = {{0, 0, 0}, {4, 5, 0}, {1, 2, 3}};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(s->Surface()->GetPixel(x, y), want[y][x]) << x << "," << y;
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(BitmapFilesTest, PaletteReadsNeedOnlyTheHeadersAndTheColourTable) {
  BmpBuilder b;
  b.width = 3;
  b.height = 2;
  b.colors[7] = {30, 20, 10, 0};
  b.rows = {1, 2, 3, 0, 4, 5, 6, 0};
  BmpBuilder rle = b;
  // Just the compression field changes and the rows stay plain pixels. That does not matter here,
  // because the palette reader never gets to them.
  rle.compression = 1;
  BmpBuilder huge = b;
  huge.width = 100000;
  auto truncated = b.Build();
  truncated.resize(truncated.size() - 3);
  for (const auto& [name, bytes] : {std::pair<const char*, std::vector<uint8_t>>{"rle.bmp", rle.Build()},
                                    {"huge.bmp", huge.Build()},
                                    {"truncated.bmp", truncated}}) {
    const std::string path = Put(name, bytes);
    gfx::PaletteEntries got{};
    clsDirectDraw().GetPalsFromBitmap(path, got);
    EXPECT_EQ(got[7], (gfx::PaletteEntry{30, 20, 10, 0})) << name;
    auto s = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs a;
    a.Width = 4;
    a.Height = 4;
    // The same files also serve as PalettePath. The surface has its own 4 x 4 size, so the width
    // of 100000 in the file is not used for it.
    a.PalettePath = path;
    ASSERT_TRUE(s->InitializeSurface(&dd, a)) << name;
    EXPECT_EQ(s->SurfacePalette()->Entries()[7], (gfx::PaletteEntry{30, 20, 10, 0})) << name;
  }
}

TEST_F(BitmapFilesTest, GetPalsFromBitmapTakesRgbAndKeepsFlags) {
  gfx::PaletteEntries colours{};
  colours[7] = {30, 20, 10, 0};
  const std::string path = Put("pal.bmp", gfx::WriteBmp8(1, 1, std::vector<uint8_t>{0}, colours));
  gfx::PaletteEntries got{};
  // The file supplies red, green and blue, and the flags already in the caller's entry survive the
  // read.
  got[7].flags = 5;
  clsDirectDraw().GetPalsFromBitmap(path, got);
  EXPECT_EQ(got[7], (gfx::PaletteEntry{30, 20, 10, 5}));
}

TEST_F(BitmapFilesTest, ThirtyTwoBitSurfacesTakeTheNearestPaletteColours) {
  auto s = Blank(2, 1);
  s->Surface()->SetPixel(0, 0, 0x0000FF);
  s->Surface()->SetPixel(1, 0, 0xFF0000);
  gfx::PaletteEntries pal{};
  // Neither colour matches exactly: blue 255 is 5 away from entry 1, and red 255 is 5 away from
  // entry 2. The other entries are black, so index 0 in the result would mean that no nearest
  // match was made.
  pal[1] = {0, 0, 250, 0};
  pal[2] = {250, 0, 0, 0};
  gfx::Bmp8 back;
  ASSERT_EQ(gfx::ReadBmp8(s->To256Bitmap(pal), back), gfx::BmpError::None);
  // The file pads the row to four bytes, but the reader hands back the two pixels alone.
  EXPECT_EQ(back.bottom_up, (std::vector<uint8_t>{1, 2}));
}

}  // namespace
}  // namespace velna
