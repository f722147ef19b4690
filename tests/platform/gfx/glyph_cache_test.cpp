// The glyphs a font system keeps: the least recently used go first, one entry a glyph, and
// a bold face made bold by the font system measures as wide as it draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/gfx/blit.h"
#include "platform/gfx/font.h"
#include "tests/support/test_surface.h"
#include "platform/gfx/surface.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

const gfx::FontSpec kFont{"굴림", 40};

struct Drawn {
  std::shared_ptr<gfx::Surface> s = testsupport::TestSurface(200, 80, gfx::PixelFormat::Indexed8);
  // What `fonts` holds once `text` is drawn.
  uint64_t Held(gfx::FontSystem& fonts, std::string_view text, const gfx::FontSpec& font = kFont) {
    fonts.DrawText(*s, 0, 0, text, font, 1, 0, true);
    return fonts.GlyphBytesHeld();
  }
};

TEST(GlyphCache, TheLeastRecentlyUsedGlyphGoesFirst) {
  Drawn d;
  gfx::FontSystem probe;
  const uint64_t ga = d.Held(probe, "가");
  const uint64_t w = d.Held(probe, "W") - ga;
  const uint64_t dot = d.Held(probe, ".") - ga - w;
  ASSERT_LE(dot, w);

  gfx::FontSystem fonts(ga + w);  // room for two
  d.Held(fonts, "가");
  d.Held(fonts, "W");
  d.Held(fonts, "가");  // now the most recently used
  EXPECT_EQ(fonts.GlyphsRendered(), 2u);
  d.Held(fonts, ".");  // one has to go: "W"
  d.Held(fonts, "가");
  EXPECT_EQ(fonts.GlyphsRendered(), 3u) << "the glyph just used stayed";
  d.Held(fonts, "W");
  EXPECT_EQ(fonts.GlyphsRendered(), 4u);
}

// A glyph measured, then drawn, takes one entry: a blank (next to no ink) holds less than
// two entries, and in room for exactly one glyph it stays.
TEST(GlyphCache, AGlyphIsKeptOnceUnderItsKey) {
  Drawn d;
  gfx::FontSystem blank;
  blank.MeasureText(kFont, " ");
  const uint64_t entry = blank.GlyphBytesHeld();
  EXPECT_GT(entry, 0u);
  EXPECT_LT(d.Held(blank, " "), 2 * entry) << "drawn, still one entry";

  gfx::FontSystem probe;
  const uint64_t one = d.Held(probe, "가");
  gfx::FontSystem fonts(one);
  fonts.MeasureText(kFont, "가");
  EXPECT_EQ(d.Held(fonts, "가"), one);
  EXPECT_EQ(d.Held(fonts, "가"), one);
  EXPECT_EQ(fonts.GlyphsRendered(), 1u);
}

// Fonts as a system without a bold Hangul face has them: NanumGothic's regular file alone,
// made bold by fontconfig's synthetic rule. Set for the test's font systems only.
struct RegularOnlyFonts {
  RegularOnlyFonts() {
    if (const char* v = std::getenv("FONTCONFIG_FILE")) before = v;
    const auto fonts = dir.Path() / "fonts";
    std::filesystem::create_directories(fonts);
    std::filesystem::create_symlink("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", fonts / "NanumGothic.ttf");
    std::ofstream(dir.Path() / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>"
        << fonts.string() << "</dir>\n<cachedir>" << (dir.Path() / "cache").string()
        << "</cachedir>\n<include ignore_missing=\"yes\">/etc/fonts/conf.d/90-synthetic.conf</include>\n"
        << "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", (dir.Path() / "fonts.conf").c_str(), 1);
  }
  ~RegularOnlyFonts() {
    if (before)
      setenv("FONTCONFIG_FILE", before->c_str(), 1);
    else
      unsetenv("FONTCONFIG_FILE");
  }
  testsupport::TempDir dir;
  std::optional<std::string> before;
};

TEST(GlyphCache, AMadeBoldFaceMeasuresAsWideAsItDraws) {
  RegularOnlyFonts regular_only;
  gfx::FontSystem fonts;
  const gfx::FontSpec bold{"굴림", 20, true};
  ASSERT_TRUE(fonts.ResolveFontFile("굴림", true).ends_with("/NanumGothic.ttf")) << "a face made bold";
  const int32_t measured = fonts.MeasureText(bold, "가").cx;  // before any is drawn
  EXPECT_GT(measured, fonts.MeasureText({"굴림", 20}, "가").cx) << "bolder, wider";

  Drawn pair, apart;
  pair.Held(fonts, "가가", bold);
  apart.Held(fonts, "가", bold);
  fonts.DrawText(*apart.s, measured, 0, "가", bold, 1, 0, true);
  EXPECT_EQ(fonts.MeasureText(bold, "가").cx, measured) << "drawn or not, the same advance";
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 0; x < 200; ++x) ASSERT_EQ(pair.s->GetPixel(x, y), apart.s->GetPixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace velna
