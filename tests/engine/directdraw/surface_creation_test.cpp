#include <filesystem>

#include "platform/gfx/bmp.h"
#include "platform/sys/program_end.h"
#include "tests/engine/directdraw/surface_fixture.h"
#include "tests/platform/gfx/bmp_builder.h"

namespace velna {
namespace {

using testsupport::BmpBuilder;
using testsupport::SurfaceTest;

TEST_F(SurfaceTest, BlankSurfacesTakeTheDisplayFormatAndTheKey) {
  auto s = Blank(33, 17, 0x00FF00);
  EXPECT_EQ(s->Width(), 33);
  EXPECT_EQ(s->Height(), 17);
  EXPECT_EQ(s->Surface()->Format(), gfx::PixelFormat::Rgb32);
  EXPECT_EQ(s->Surface()->ColorKey(), 0x00FF00u);
  EXPECT_FALSE(s->Primary());
  EXPECT_EQ(s->IsLost(), 0);
  s->Restore();
  dd.SetDisplayMode(640, 480, 8);
  EXPECT_EQ(Blank(4, 4)->Surface()->Format(), gfx::PixelFormat::Indexed8);

  clsDirectDraw bad;
  InitializeSurfaceArgs a;
  a.Width = 0;
  a.Height = 10;
  EXPECT_FALSE(bad.InitializeSurface(&dd, a));
  a.Width = 100000;
  EXPECT_FALSE(bad.InitializeSurface(&dd, a));
  EXPECT_EQ(bad.Surface(), nullptr);
}

TEST_F(SurfaceTest, PicturesAreConvertedToTheDisplayFormat) {
  BmpBuilder b;
  b.bits = 24;
  b.width = 3;
  b.height = 1;
  b.rows = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};  // red, green, blue
  dir.Write("rgb.bmp", b.Build());
  clsDirectDraw s;
  InitializeSurfaceArgs a;
  a.FilePath = (dir / "rgb.bmp").string();
  a.TransparentColor = 0x00FF00;
  ASSERT_TRUE(s.InitializeSurface(&dd, a));
  EXPECT_EQ(s.Width(), 3);
  EXPECT_EQ(s.Height(), 1);
  EXPECT_EQ(s.Surface()->GetPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(s.Surface()->GetPixel(1, 0), 0x00FF00u);

  // In an 8-bit world the colours map onto the display palette.
  dd.SetDisplayMode(640, 480, 8);
  gfx::PaletteEntries pal{};
  pal[40] = {250, 0, 0, 0};
  pal[41] = {0, 250, 0, 0};
  pal[42] = {0, 0, 250, 0};
  dd.SetDisplayPalette(std::make_shared<gfx::Palette>(pal));
  ASSERT_TRUE(s.InitializeSurface(&dd, a));
  EXPECT_EQ(s.Surface()->GetPixel(0, 0), 40u);
  EXPECT_EQ(s.Surface()->GetPixel(2, 0), 42u);
}

TEST_F(SurfaceTest, MissingPictureFiles) {
  const std::string path = (dir / "gone.bmp").string();
  clsDirectDraw s;
  InitializeSurfaceArgs a;
  a.FilePath = path;
  // With a size given there is no box: the platform just cannot load it.
  a.Width = 10;
  a.Height = 10;
  EXPECT_FALSE(s.InitializeSurface(&dd, a));
  EXPECT_TRUE(boxes.Shown().empty());
  // Without: the critical box, then the program ends.
  a.Height = 0;
  boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_THROW(s.InitializeSurface(&dd, a), sys::ProgramEnd);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "파일이 없습니다 : " + path);
  EXPECT_EQ(boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  EXPECT_EQ(boxes.Shown()[0].title, "Kestrovane Games Velna");
  EXPECT_FALSE(std::filesystem::exists(path));
  // A damaged picture without direct mode: False, no box.
  dir.Write("bad.bmp", std::string("BM nonsense"));
  a.FilePath = (dir / "bad.bmp").string();
  EXPECT_FALSE(s.InitializeSurface(&dd, a));
}

TEST_F(SurfaceTest, PictureFilesAreFoundAsTheGameFolderFindsThem) {
  // Paths as the data build them: the game's folder, "\" and a name in any case.
  gfx::PaletteEntries colours{};
  colours[5] = {30, 20, 10, 0};
  dir.Write("Chars/hero.BMP", gfx::WriteBmp8(2, 1, std::vector<uint8_t>{5, 5}, colours));
  const std::string path = dir.Path().string() + "\\chars\\Hero.bmp";
  for (bool direct : {false, true}) {
    clsDirectDraw s;
    InitializeSurfaceArgs a;
    a.FilePath = path;
    a.DirectMode = direct;
    ASSERT_TRUE(s.InitializeSurface(&dd, a)) << direct;
    EXPECT_EQ(s.Width(), 2) << direct;
  }
  clsDirectDraw s;
  InitializeSurfaceArgs a;
  a.Width = 4;
  a.Height = 4;
  a.PalettePath = dir.Path().string() + "\\CHARS\\HERO.BMP";
  ASSERT_TRUE(s.InitializeSurface(&dd, a));
  EXPECT_EQ(s.SurfacePalette()->Entries()[5], colours[5]);
  gfx::PaletteEntries got{};
  s.GetPalsFromBitmap(path, got);
  EXPECT_EQ(got[5], colours[5]);
  EXPECT_TRUE(boxes.Shown().empty());

  // A name the game folder refuses is a missing file, whatever lies on disk.
  dir.Write("chars/a\x01.bmp", gfx::WriteBmp8(2, 1, std::vector<uint8_t>{5, 5}, colours));
  const std::string control = dir.Path().string() + "\\chars\\a\x01.bmp";
  a = {};
  a.FilePath = control;
  boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_THROW(s.InitializeSurface(&dd, a), sys::ProgramEnd);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "파일이 없습니다 : " + control);
}

TEST_F(SurfaceTest, RunLengthAndOldestHeaderPicturesLoad) {
  BmpBuilder rle;
  rle.width = 3;
  rle.height = 2;
  rle.compression = 1;
  rle.colors[1] = {255, 0, 0, 0};
  rle.colors[2] = {0, 0, 255, 0};
  rle.rows = {3, 1, 0, 0, 1, 2, 0, 1};  // bottom row red, top row blue then colour 0
  BmpBuilder os2;
  os2.os2 = true;
  os2.width = 3;
  os2.height = 2;
  os2.colors = rle.colors;
  os2.rows = {1, 1, 1, 0, 2, 0, 0, 0};
  for (const auto& [name, bmp] : {std::pair<const char*, BmpBuilder>{"rle.bmp", rle}, {"os2.bmp", os2}}) {
    dir.Write(name, bmp.Build());
    clsDirectDraw s;
    InitializeSurfaceArgs a;
    a.FilePath = (dir / name).string();
    ASSERT_TRUE(s.InitializeSurface(&dd, a)) << name;
    EXPECT_EQ(s.Surface()->GetPixel(0, 0), 0x0000FFu) << name;
    EXPECT_EQ(s.Surface()->GetPixel(1, 0), 0u) << name;
    EXPECT_EQ(s.Surface()->GetPixel(2, 1), 0xFF0000u) << name;
  }
}

// Caught before: a box and the end of the program.
TEST_F(SurfaceTest, APictureLargerThan256MiBIsRefusedAndSaidWhy) {
  // A few bytes that claim 8193 x 8192 pixels: past 256 MiB on a 32-bit display.
  BmpBuilder b;
  b.width = 8193;
  b.height = 8192;
  b.compression = 1;
  b.rows = {0, 1};
  dir.Write("huge.bmp", b.Build());
  clsDirectDraw s;
  InitializeSurfaceArgs a;
  a.FilePath = (dir / "huge.bmp").string();
  EXPECT_FALSE(s.InitializeSurface(&dd, a));
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(s.PictureRefusal(), "the picture is larger than a surface can hold (16384 pixels a side, 268435456 bytes)");
  EXPECT_EQ(s.Surface(), nullptr);
}

TEST_F(SurfaceTest, PrimaryWithBackBufferAndFlip) {
  dd.SetDisplayMode(640, 480, 8);
  clsDirectDraw primary, back;
  InitializeSurfaceArgs a;
  a.PrimarySurface = true;
  a.FlippingCount = 1;
  a.ClippingHwnd = 3;
  ASSERT_TRUE(primary.InitializeSurface(&dd, a));
  EXPECT_TRUE(primary.Primary());
  EXPECT_EQ(primary.ClippingHwnd(), 3);
  EXPECT_EQ(primary.Surface()->Width(), 640);
  EXPECT_EQ(primary.Surface()->Format(), gfx::PixelFormat::Indexed8);

  InitializeSurfaceArgs b;
  b.PrimarySurface = true;
  b.BackBuffer = true;
  EXPECT_FALSE(back.InitializeSurface(&dd, b));  // no front page
  b.FrontPage = primary.Surface();
  ASSERT_TRUE(back.InitializeSurface(&dd, b));
  EXPECT_TRUE(back.ItsBackBuffer());
  EXPECT_EQ(back.Width(), 640);
  EXPECT_EQ(back.Height(), 480);
  back.BltColorFill(0, 0, 0, 0, 7);
  primary.Flip();
  EXPECT_EQ(primary.Surface()->GetPixel(639, 479), 7u);
  EXPECT_EQ(back.Surface()->GetPixel(0, 0), 0u);
}

TEST_F(SurfaceTest, OnlyPrimarySurfacesTakeTheClippingWindowArgument) {
  windows.rects[5] = {100, 50, 740, 530};
  // An off-screen surface named with a clipping window (the runtime's back buffer) is
  // neither clipped nor offset: every frame is composed at its own (0, 0).
  clsDirectDraw offscreen;
  InitializeSurfaceArgs a;
  a.Width = 640;
  a.Height = 480;
  a.ClippingHwnd = 5;
  a.OffScreenVideo = true;
  ASSERT_TRUE(offscreen.InitializeSurface(&dd, a));
  EXPECT_EQ(offscreen.ClippingHwnd(), 0);
  offscreen.BltColorFill(0, 0, 1, 1, 9);
  EXPECT_EQ(offscreen.Surface()->GetPixel(0, 0), 9u);

  // The attached back buffer counts as a primary surface: clipped and offset.
  clsDirectDraw primary, back;
  InitializeSurfaceArgs p;
  p.PrimarySurface = true;
  p.FlippingCount = 1;
  ASSERT_TRUE(primary.InitializeSurface(&dd, p));
  EXPECT_EQ(primary.ClippingHwnd(), 0);
  p.BackBuffer = true;
  p.FrontPage = primary.Surface();
  p.ClippingHwnd = 5;
  ASSERT_TRUE(back.InitializeSurface(&dd, p));
  EXPECT_TRUE(back.Primary());
  EXPECT_EQ(back.ClippingHwnd(), 5);
  back.BltColorFill(0, 0, 1, 1, 9);
  EXPECT_EQ(back.Surface()->GetPixel(100, 50), 9u);
  EXPECT_EQ(back.Surface()->GetPixel(0, 0), 0u);
}

TEST_F(SurfaceTest, ReinitialisingForgetsThePreviousSurfaceAndTagHoldsAnything) {
  auto s = Blank(8, 8);
  auto first = s->Surface();
  InitializeSurfaceArgs a;
  a.Width = 2;
  a.Height = 2;
  ASSERT_TRUE(s->InitializeSurface(&dd, a));
  EXPECT_NE(s->Surface(), first);
  EXPECT_EQ(s->Width(), 2);
  s->Tag(std::string("왼쪽"));
  EXPECT_EQ(std::any_cast<std::string>(s->Tag()), "왼쪽");
  s->FadeRange(-4);
  EXPECT_EQ(s->FadeRange(), -4);
}

TEST_F(SurfaceTest, GetMatchColorReadsBackAndLeavesThePixel) {
  auto s = Blank(4, 4);
  s->Surface()->SetPixel(0, 0, 0x123456);
  EXPECT_EQ(s->GetMatchColor(gfx::MakeRgb(0, 255, 0)), 0x00FF00u);
  EXPECT_EQ(s->Surface()->GetPixel(0, 0), 0x123456u);

  dd.SetDisplayMode(640, 480, 8);
  gfx::PaletteEntries pal{};
  for (auto& e : pal) e = {255, 255, 255, 0};
  pal[250] = {0, 255, 0, 0};
  pal[251] = {0, 255, 0, 0};  // the same colour twice
  dd.SetDisplayPalette(std::make_shared<gfx::Palette>(pal));
  auto t = Blank(4, 4);
  t->Surface()->SetPixel(0, 0, 251);
  EXPECT_EQ(t->GetMatchColor(gfx::MakeRgb(0, 255, 0)), 250u);
  EXPECT_EQ(t->GetMatchColor(gfx::MakeRgb(10, 240, 10)), 250u);
  EXPECT_EQ(t->Surface()->GetPixel(0, 0), 251u);  // the key pixel stays the key pixel
}

TEST_F(SurfaceTest, SurfaceBitsCopyRowByRowWithinTheSurface) {
  auto s = Blank(5, 3);  // 32-bit: 20 bytes a row
  Number(*s);
  BitmapBits all;
  s->GetSurfaceBits(all, {});
  EXPECT_EQ(all.Columns, 20);
  EXPECT_EQ(all.Rows, 3);
  EXPECT_EQ(all(0, 1), 0);  // pixel (0, 1) = 256: bytes 00 01 00 00
  EXPECT_EQ(all(1, 1), 1);
  EXPECT_EQ(all(4, 1), 1);  // pixel (1, 1) = 257: bytes 01 01 00 00
  EXPECT_EQ(all(5, 1), 1);

  BitmapBits part;
  s->GetSurfaceBits(part, {3, 1, 9, 9});  // clipped to (3, 1)-(5, 3)
  EXPECT_EQ(part.Columns, 8);
  EXPECT_EQ(part.Rows, 2);

  // Too large an array writes only what fits; a short one only what it has.
  auto t = Blank(2, 2);
  BitmapBits big;
  big.Resize(40, 40);
  std::fill(big.Bytes.begin(), big.Bytes.end(), 0x11);
  t->ApplyBitmapBits(big, {});
  EXPECT_EQ(t->Surface()->GetPixel(1, 1), 0x11111111u);
  BitmapBits small;
  small.Resize(4, 1);
  t->ApplyBitmapBits(small, {1, 1, 2, 2});
  EXPECT_EQ(t->Surface()->GetPixel(1, 1), 0u);
  EXPECT_EQ(t->Surface()->GetPixel(0, 1), 0x11111111u);
  BitmapBits lying;  // claims more rows than it holds
  lying.Columns = 8;
  lying.Rows = 2;
  lying.Bytes.assign(8, 0x22);
  t->ApplyBitmapBits(lying, {});
  EXPECT_EQ(t->Surface()->GetPixel(0, 0), 0x22222222u);
  EXPECT_EQ(t->Surface()->GetPixel(0, 1), 0x11111111u);
  t->ApplyBitmapBits(big, {5, 5, 9, 9});  // outside: nothing
}

}  // namespace
}  // namespace velna
