#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/gfx/blit.h"
#include "tests/platform/gfx/pixel_count.h"
#include "tests/support/hangul_text.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

using testsupport::CountPixels;

TEST(FontSystem, GameFaceNamesMapToInstalledHangulFonts) {
  gfx::FontSystem fonts;
  for (const char* name : {"굴림", "돋움", "바탕", "궁서", "굴림체", "Gulim", "없는글꼴"}) {
    std::string file = fonts.ResolveFontFile(name);
    EXPECT_FALSE(file.empty()) << name;
    EXPECT_TRUE(std::filesystem::exists(file)) << name;
  }
  EXPECT_NE(fonts.ResolveFontFile("굴림").find("NanumGothic"), std::string::npos);
  EXPECT_NE(fonts.ResolveFontFile("바탕").find("NanumMyeongjo"), std::string::npos);
  EXPECT_EQ(fonts.ResolveFontFile("없는글꼴"), fonts.ResolveFontFile("굴림"));
}

TEST(FontSystem, KoreanTextHasExtentAndInk) {
  gfx::FontSystem fonts;
  gfx::FontSpec font{"굴림", 9};
  const gfx::Size ext = fonts.MeasureText(font, "안녕하세요");
  EXPECT_GT(ext.cx, 5 * 8);
  EXPECT_GE(ext.cy, 12);
  EXPECT_EQ(fonts.MeasureText(font, "").cx, 0);
  EXPECT_EQ(fonts.MeasureText(font, "").cy, ext.cy);
  EXPECT_GT(fonts.MeasureText({"굴림", 18}, "안녕하세요").cx, ext.cx);

  for (gfx::PixelFormat f : {gfx::PixelFormat::Indexed8, gfx::PixelFormat::Rgb32}) {
    auto s = testsupport::TestSurface(100, 20, f);
    gfx::ColorFill(*s, {}, 1);
    const gfx::Size drawn = fonts.DrawText(*s, 2, 2, "안녕하세요", font, 7, 3, true);
    EXPECT_EQ(drawn, ext);
    const int ink = CountPixels(*s, 7);
    EXPECT_GT(ink, 40);
    EXPECT_EQ(CountPixels(*s, 3), 0);  // transparent: no background
    // Only fore and the old fill: one bit per pixel, no blended shades.
    EXPECT_EQ(ink + CountPixels(*s, 1), 100 * 20);
    // Opaque: the cell box takes the back colour first.
    fonts.DrawText(*s, 2, 2, "안녕하세요", font, 7, 3, false);
    EXPECT_EQ(CountPixels(*s, 3) + CountPixels(*s, 7), ext.cx * ext.cy);
  }
}

TEST(FontSystem, TextAtTheEdgesIsClipped) {
  gfx::FontSystem fonts;
  auto s = testsupport::TestSurface(10, 10, gfx::PixelFormat::Indexed8);
  fonts.DrawText(*s, -5, -5, "가나다 abc", {"돋움", 12, true, true, true, true}, 1, 2, false);
  fonts.DrawText(*s, INT32_MAX - 2, INT32_MAX - 2, "가", {}, 1, 2, false);
  fonts.DrawText(*s, INT32_MIN, 0, "가나다", {}, 1, 2, false);
  fonts.DrawText(*s, 0, 0, "\xff\xfe broken \xe0", {}, 1, 2, true);
  SUCCEED();
}

// Glyphs are kept up to the font system's bound, the least used going first, and drawn alike
// whether kept or not; measuring renders none. Caught before: every character at every size
// was kept for the life of the program (23 MB a Hangul syllable at the old cap), and
// measuring rendered every character of a text.
TEST(FontSystem, KeptGlyphsStayWithinTheBoundAndMeasuringRendersNone) {
  constexpr uint64_t kBound = 256 << 10;
  gfx::FontSystem fonts(kBound);
  const gfx::FontSpec big{"굴림", 120};
  const std::string syllables = testsupport::HangulSyllables(40);
  const gfx::Size measured = fonts.MeasureText(big, syllables);
  EXPECT_GT(measured.cx, 40 * 100);
  EXPECT_EQ(fonts.GlyphsRendered(), 0u) << "advances only";

  // Drawn twice: the second time the same pixels, from glyphs rendered again where they went.
  auto first = testsupport::TestSurface(640, 480, gfx::PixelFormat::Indexed8);
  auto second = testsupport::TestSurface(640, 480, gfx::PixelFormat::Indexed8);
  std::string eight;  // eight syllables fill the surface's width
  for (size_t i = 0; i < 8 * 3; ++i) eight += syllables[i];
  EXPECT_EQ(fonts.DrawText(*first, 0, 0, eight, big, 7, 0, true).cx, fonts.MeasureText(big, eight).cx);
  for (size_t at = 0; at < syllables.size(); at += 3) fonts.DrawText(*second, 0, 0, syllables.substr(at, 3), big, 1, 0, true);
  EXPECT_LE(fonts.GlyphBytesHeld(), kBound);
  gfx::ColorFill(*second, {}, 0);
  fonts.DrawText(*second, 0, 0, eight, big, 7, 0, true);
  EXPECT_EQ(CountPixels(*first, 7), CountPixels(*second, 7));
  EXPECT_GT(CountPixels(*first, 7), 1000);
  EXPECT_LE(fonts.GlyphBytesHeld(), kBound);
  EXPECT_EQ(fonts.MeasureText(big, syllables), measured) << "kept or not, the same advances";

  // A glyph larger than the bound is drawn and not kept.
  gfx::FontSystem tiny(1024);
  auto third = testsupport::TestSurface(640, 480, gfx::PixelFormat::Indexed8);
  tiny.DrawText(*third, 0, 0, eight, big, 7, 0, true);
  EXPECT_EQ(CountPixels(*third, 7), CountPixels(*first, 7));
  EXPECT_LE(tiny.GlyphBytesHeld(), 1024u);
}

// A size no screen can show is cut to the screen's height.
TEST(FontSystem, SizesPastWhatTheScreenShowsAreCut) {
  EXPECT_EQ(gfx::PointsToPixels(gfx::kMostFontPoints), 480);
  EXPECT_EQ(gfx::PointsToPixels(32767), 480);
  EXPECT_EQ(gfx::PointsToPixels(9), 12);
}

}  // namespace
}  // namespace velna
