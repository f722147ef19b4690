#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/gfx/blit.h"
#include "tests/platform/gfx/pixel_count.h"

namespace velna {
namespace {

using testsupport::CountPixels;

TEST(FontSystem, GameFaceNamesMapToInstalledHangulFonts) {
  gfx::FontSystem& fonts = gfx::DefaultFontSystem();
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
  gfx::FontSystem& fonts = gfx::DefaultFontSystem();
  gfx::FontSpec font{"굴림", 9};
  const gfx::Size ext = fonts.MeasureText(font, "안녕하세요");
  EXPECT_GT(ext.cx, 5 * 8);
  EXPECT_GE(ext.cy, 12);
  EXPECT_EQ(fonts.MeasureText(font, "").cx, 0);
  EXPECT_EQ(fonts.MeasureText(font, "").cy, ext.cy);
  EXPECT_GT(fonts.MeasureText({"굴림", 18}, "안녕하세요").cx, ext.cx);

  for (gfx::PixelFormat f : {gfx::PixelFormat::Indexed8, gfx::PixelFormat::Rgb32}) {
    auto s = gfx::MakeSurface(100, 20, f);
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
  gfx::FontSystem& fonts = gfx::DefaultFontSystem();
  auto s = gfx::MakeSurface(10, 10, gfx::PixelFormat::Indexed8);
  fonts.DrawText(*s, -5, -5, "가나다 abc", {"돋움", 12, true, true, true, true}, 1, 2, false);
  fonts.DrawText(*s, INT32_MAX - 2, INT32_MAX - 2, "가", {}, 1, 2, false);
  fonts.DrawText(*s, INT32_MIN, 0, "가나다", {}, 1, 2, false);
  fonts.DrawText(*s, 0, 0, "\xff\xfe broken \xe0", {}, 1, 2, true);
  SUCCEED();
}

}  // namespace
}  // namespace velna
