// The in-game label: the player's name, the wrap into lines and its sizes measured with
// NanumGothic, the drawing of text and icon labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/font.h"
#include "runtime/core/runtime_context.h"
#include "runtime/widgets/cls_tarvex_label.h"
#include "runtime/widgets/text_chars.h"
#include "tests/runtime/widgets/widget_fixture.h"

namespace velna::runtime {
namespace {

using testing::Rgb;
using testing::WidgetFixture;

// Labels are built through InitializeLabel on a WidgetFixture, then their caption, lines, sizes
// and pixels are compared with expected values. The expected sizes are measured at run time with
// the same font system, so the tests hold whatever the font's exact advances are. Text wrapped in
// several fonts and widths is checked against LiteralWrap, a slow model of the same rules. The
// drawing tests tell text, shadow and background apart by colour, so those colours must stay
// distinct. A plain label draws on its own surface and copies it at Refresh, while an icon label
// draws straight onto the destination.
constexpr uint32_t kText = Rgb(255, 255, 0);
constexpr uint32_t kShadow = Rgb(0, 0, 255);
// Added below each line, the last one included; a one-character caption is the exception and gets
// none.
constexpr int32_t kSpace = 5;

struct LabelTest : ::testing::Test {
  // Init hands the label a pointer to this member, so a test that wants another font must assign
  // it before calling Init.
  LabelTest() {
    font.name = "굴림";
    font.size = 10;
  }
  RuntimeContext& ctx() { return f.ctx(); }
  // Reads the current font member, so an expected width is right only if the font has not changed
  // since the label was built.
  int32_t Measure(std::string_view text) { return ctx().DirectDraw.Fonts().MeasureText(font, text).cx; }
  int32_t LineHeight() { return ctx().DirectDraw.Fonts().MeasureText(font, "이").cy; }
  // The position 10, 20 on the back surface is what the refresh test adds when it reads pixels
  // back. A width of 0 means the label has no wrap width, and single turns the shadow off.
  void Init(clsTarvexLabel& label, const std::string& caption, int32_t width, bool single = false) {
    label.InitializeLabel(ctx(), caption, &font, 10, 20, &f.Back(), kSpace, ctx().Engine.ColorKey, kText, kShadow,
                          false, nullptr, 0, width, "", single);
  }
  // Pixels of `colour` on the label's surface.
  int Count(const clsTarvexLabel& label, uint32_t colour) {
    // Scans Width by Height of the label. With a width of 0 the inner loop never runs, so the
    // surface pointer is not dereferenced.
    int n = 0;
    for (int32_t y = 0; y < label.Height(); ++y)
      for (int32_t x = 0; x < label.Width(); ++x) n += f.ColourAt(*label.LabelSurface(), x, y) == colour;
    return n;
  }

  WidgetFixture f;
  gfx::FontSpec font;
};

TEST_F(LabelTest, TheGameFontsResolveToNanumGothic) {
  // An assertion rather than an expectation, because the remaining check means little when another
  // font file was resolved.
  ASSERT_TRUE(ctx().DirectDraw.Fonts().ResolveFontFile("굴림").ends_with("NanumGothic.ttf"))
      << "the sizes below are measured with NanumGothic";
  EXPECT_GT(LineHeight(), 10);
}

// shown is the caption expected after expansion. In "a//@b /@" the first "/@" follows another
// slash and stays, while the second one becomes the name.
struct NameCase {
  const char* player;
  const char* caption;
  const char* shown;
};

TEST_F(LabelTest, TheNameMarkBecomesThePlayersName) {
  const NameCase cases[] = {
      {"Mira", "Hello /@!", "Hello Mira!"},
      {"Mira", "/@ wins", "Mira wins"},
      {"Mira", "/@/@", "MiraMira"},
      {"미라", "안녕 /@님", "안녕 미라님"},
      // A line break followed by "@" stays; the other marks of the caption are expanded.
      {"Mira", "a//@b /@", "a//@b Mira"},
      // A name that holds the mark is not searched again.
      {"/@x", "hi /@", "hi /@x"},
      {"", "x/@y", "xy"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.caption);
    // The name has to be in place before Init, since the caption is expanded as it is set and read
    // back already expanded.
    ctx().Game.PlayerRecords[0].Name = c.player;
    clsTarvexLabel label;
    Init(label, c.caption, 300);
    EXPECT_EQ(label.Caption(), c.shown);
    // Passes the raw caption again, not the expanded one, so the setter has a mark of its own to
    // replace.
    label.Caption(c.caption);
    EXPECT_EQ(label.Caption(), c.shown) << "setting the caption expands it too";
  }
}

// A width of 0 selects the other splitting rule: CR LF breaks lines and the "//" mark is plain
// text.
struct WrapCase {
  const char* name;
  std::string caption;
  int32_t width;
  std::vector<std::string> lines;
};

TEST_F(LabelTest, CaptionsSplitAtLineBreaksMarksAndTheLabelWidth) {
  // The wrap width is derived from a measured character. With a limit of 2 * ga + 1, two
  // characters fit and a third overflows, so five characters split 2, 2, 1.
  const int32_t ga = Measure("가");
  const WrapCase cases[] = {
      {"the mark breaks a line", "ab//cd", 300, {"ab", "cd"}},
      {"a mark at the start gives an empty first line", "//ab", 300, {"", "ab"}},
      {"three lines", "가//나//다", 300, {"가", "나", "다"}},
      {"one line that fits is the caption itself", "한 줄입니다", 300, {"한 줄입니다"}},
      {"a mark at the end leaves one line: the whole caption", "끝//", 300, {"끝//"}},
      {"without a width CR LF breaks lines", "a\r\nbcd", 0, {"a", "bcd"}},
      {"without a width the mark means nothing", "ab//cd", 0, {"ab//cd"}},
      {"whole Hangul characters, never half of one", "가나다라마", 2 * ga + 1, {"가나", "다라", "마"}},
      {"a label narrower than a character takes one a line", "가나다", 3, {"가", "나", "다"}},
      {"a line ending in CR LF loses it", "가\r\n//나", 300, {"가", "나"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    clsTarvexLabel label;
    Init(label, c.caption, c.width);
    EXPECT_EQ(label.Lines(), c.lines);
    // Empty lines count as well: "//ab" is two lines high. This formula holds because no caption
    // here is a single character.
    EXPECT_EQ(label.Height(), static_cast<int32_t>(c.lines.size()) * (LineHeight() + kSpace));
  }
}

TEST_F(LabelTest, SizesFollowTheMeasuredText) {
  const int32_t lh = LineHeight();
  clsTarvexLabel one_line;
  Init(one_line, "안녕하세요", 300);
  EXPECT_EQ(one_line.Width(), Measure("안녕하세요")) << "exactly as wide as the caption";
  EXPECT_EQ(one_line.Height(), lh + kSpace);
  EXPECT_EQ(one_line.SingleWidth(), Measure("안녕하세요"));

  clsTarvexLabel one_char;
  Init(one_char, "가", 300);
  EXPECT_EQ(one_char.Width(), 300) << "a one-character caption is as wide as the label";
  EXPECT_EQ(one_char.Height(), lh) << "and one line high without the line space";
  EXPECT_EQ(one_char.SingleWidth(), 300);

  clsTarvexLabel no_width;
  // No wrap width is given, so the label is as wide as the wider of its two lines.
  Init(no_width, "a\r\nbcd", 0);
  EXPECT_EQ(no_width.Width(), std::max(Measure("a"), Measure("bcd")));
  EXPECT_EQ(no_width.Height(), 2 * (lh + kSpace));

  // A line broken by overflow records the width of the candidate that overflowed.
  const int32_t ga = Measure("가");
  clsTarvexLabel wrapped;
  // If ga were 13, the limit would be 27: the candidates measure 13, 26 and 39, the third
  // overflows, and 39 is recorded although the longest line drawn is 26 wide.
  Init(wrapped, "가나다라마", 2 * ga + 1);
  EXPECT_EQ(wrapped.Width(), 3 * ga);

  clsTarvexLabel empty;
  // The two ways to an empty caption differ: initializing with one leaves the size 0 by 0, while
  // setting one afterwards gives a size of 1 by 1.
  Init(empty, "", 300);
  EXPECT_EQ(empty.Width(), 0) << "nothing is built for an empty caption";
  empty.Caption("");
  EXPECT_EQ(empty.Width(), 1);
  EXPECT_EQ(empty.Height(), 1);
}

// The wrap done the slow way, measuring every candidate with the font system: what the
// running sums of cached advances must give.
struct Literal {
  std::vector<std::string> lines;
  int32_t width = 0;
  int32_t height = 0;
};

// Grows a candidate from character s one character at a time and ends the line at a mark, at an
// overflow or at the end of the text. The caption must not be empty.
Literal LiteralWrap(gfx::FontSystem& fonts, const gfx::FontSpec& font, const std::string& caption, int32_t width,
                    int32_t space) {
  auto measure = [&](std::string_view t) { return fonts.MeasureText(font, t).cx; };
  const int32_t lh = fonts.MeasureText(font, "이건시험").cy;
  // CharStarts returns one entry more than there are characters, so n is the character count and
  // indexes below are characters, not bytes.
  const size_t n = CharStarts(caption).size() - 1;
  Literal out;
  // One character skips wrapping: it takes the full width given and one line height without the
  // space.
  if (n == 1) return {{caption}, width, lh};
  // m outlives the inner loop on purpose. For "ab//cd" the last candidate measured is "ab/",
  // because "ab//" breaks before measuring, so the first line counts with the width of "ab/".
  int32_t widest = 0, m = 0;
  for (size_t s = 0; s < n;) {
    out.height += lh + space;
    size_t i = s, end = 0, next = 0;
    for (;;) {
      const std::string candidate(CharRange(caption, s, i - s + 1));
      // Tested before measuring, so a mark completed by this character ends the line even where
      // the candidate would overflow. In "ab//cd" i is 3, so end is 2 and next is 4, which drops
      // both slashes.
      if (candidate.size() >= 2 && candidate.ends_with("//")) {
        end = i - 1;
        next = i + 1;
        break;
      }
      m = measure(candidate);
      // A candidate exactly as wide as the limit still fits. On overflow character i starts the
      // next line, unless it is the first of its line: then it is taken anyway, or s would never
      // advance.
      if (m > width) {
        end = next = i == s ? s + 1 : i;
        break;
      }
      if (i == n - 1) {
        end = next = n;
        break;
      }
      ++i;
    }
    std::string line(CharRange(caption, s, end - s));
    if (line.ends_with("\r\n")) line.resize(line.size() - 2);
    // A line that reached the limit replaces widest even when it is smaller. With a limit of 100,
    // overflows of 108 and then 103 leave 103, and a last line of 40 changes nothing.
    if (m >= width || widest < m) widest = m;
    out.lines.push_back(line);
    s = next;
  }
  out.width = widest;
  // A single line is the whole caption again, so "끝//" keeps its mark and is measured with it. The
  // height keeps the line space added in the loop.
  if (out.lines.size() == 1) {
    out.lines[0] = caption;
    out.width = measure(caption);
  }
  return out;
}

TEST_F(LabelTest, RunningSumsOfAdvancesWrapAsMeasuringEachCandidate) {
  const std::string texts[] = {
      "옛날 옛적에 작은 마을에 용감한 젊은이가 살았습니다. 그는 매일 아침 우물에 가서 물을 길었습니다.",
      "Mixed 영문과 한글, numbers 12345 and marks !? // a new line after the mark//and another",
      "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiWWWWWWWWWWWWWWWWWWWWW가가가가가가가가",
      "   leading blanks and // blanks after the mark",
  };
  for (gfx::FontSpec spec : {font, gfx::FontSpec{"바탕", 12, true}, gfx::FontSpec{"돋움", 9}}) {
    // Both Init and LiteralWrap use the member, so changing it here keeps the label and the model
    // on one font.
    font = spec;
    for (const std::string& text : texts) {
      for (int32_t width : {37, 120, 233, 470}) {
        SCOPED_TRACE(text + " at " + std::to_string(width) + " in " + spec.name);
        clsTarvexLabel label;
        Init(label, text, width);
        const Literal literal = LiteralWrap(ctx().DirectDraw.Fonts(), font, text, width, kSpace);
        EXPECT_EQ(label.Lines(), literal.lines);
        EXPECT_EQ(label.Width(), literal.width);
        EXPECT_EQ(label.Height(), literal.height);
      }
    }
  }
}

TEST_F(LabelTest, LinesAreDrawnWithoutLeadingBlanksAndWithAShadowUnlessSingleDraw) {
  clsTarvexLabel plain, blanks, single;
  Init(plain, "x//x", 300);
  Init(blanks, "x//   x", 300);
  Init(single, "x//x", 300, true);
  ASSERT_EQ(blanks.Lines()[1], "   x");
  // The captions differ from the second line on, so the comparison starts there. Lines() keeps the
  // blanks, but drawing must place the "x" at the left edge in both labels.
  const int32_t line2 = LineHeight() + kSpace;
  for (int32_t y = line2; y < plain.Height(); ++y)
    for (int32_t x = 0; x < std::min(plain.Width(), blanks.Width()); ++x)
      EXPECT_EQ(f.ColourAt(*plain.LabelSurface(), x, y), f.ColourAt(*blanks.LabelSurface(), x, y)) << x << "," << y;
  EXPECT_GT(Count(plain, kText), 0);
  EXPECT_GT(Count(plain, kShadow), 0) << "the shadow, one pixel right and down";
  EXPECT_EQ(Count(single, kShadow), 0);
  // Equal counts show that no text pixel is lost under a shadow pixel, which would happen if the
  // shadow were drawn last.
  EXPECT_EQ(Count(single, kText), Count(plain, kText)) << "the text is drawn over its shadow";
  // Every shadow pixel is the text's pixel one to the left and above, moved.
  const clsDirectDraw& s = *plain.LabelSurface();
  // Starts at 1 because each shadow pixel is looked up one to the left and one above. The label
  // without a shadow serves as the mask of the text.
  for (int32_t y = 1; y < plain.Height(); ++y)
    for (int32_t x = 1; x < plain.Width(); ++x)
      if (f.ColourAt(s, x, y) == kShadow) {
        EXPECT_EQ(f.ColourAt(*single.LabelSurface(), x - 1, y - 1), kText);
      }
}

TEST_F(LabelTest, RecolouringRedrawsTheTextOnTheSameSurface) {
  clsTarvexLabel label;
  Init(label, "색을 바꿉니다", 300);
  const clsDirectDraw* surface = label.LabelSurface();
  // Taken before the colour changes, as the count the new colour must reach after the redraw.
  const int text_pixels = Count(label, kText);
  label.ForeColor(Rgb(255, 0, 255));
  EXPECT_EQ(Count(label, Rgb(255, 0, 255)), 0) << "a colour takes effect at the next redraw";
  label.RefreshLabelText();
  EXPECT_EQ(label.LabelSurface(), surface);
  EXPECT_EQ(Count(label, Rgb(255, 0, 255)), text_pixels);
  EXPECT_EQ(Count(label, kText), 0);
}

TEST_F(LabelTest, RefreshCopiesTheTextOntoTheDestinationWithTheColourKey) {
  // A background unlike the text and shadow colours, so a pixel the colour key lets through can be
  // recognised.
  f.Back().BltColorFill(0, 0, 640, 480, f.Raw(Rgb(10, 20, 30)));
  clsTarvexLabel label;
  Init(label, "보입니다", 300);
  label.Refresh();
  int text = 0, untouched = 0;
  for (int32_t y = 0; y < label.Height(); ++y) {
    for (int32_t x = 0; x < label.Width(); ++x) {
      const uint32_t shown = f.ShownAt(10 + x, 20 + y);
      text += shown == kText;
      untouched += shown == Rgb(10, 20, 30);
    }
  }
  EXPECT_EQ(text, Count(label, kText));
  // Each pixel of the label is text, shadow or background, so the three counts must add up to its
  // area.
  EXPECT_EQ(untouched + text + Count(label, kShadow), label.Width() * label.Height()) << "the rest shows through";
  f.Back().BltColorFill(0, 0, 640, 480, f.Raw(Rgb(10, 20, 30)));
  label.Visible(false);
  label.Refresh();
  EXPECT_EQ(f.ShownAt(10, 20), Rgb(10, 20, 30));
}

TEST_F(LabelTest, AnIconLabelDrawsItsBoxIconAndCaptionAtEveryRefresh) {
  // Two 16 by 16 icons side by side, orange then blue. A source x of 16 must give the blue one, so
  // orange on the screen would mean the offset was ignored.
  auto icons = f.Picture(32, 16, [](int32_t x, int32_t) { return x < 16 ? Rgb(255, 128, 0) : Rgb(0, 128, 255); });
  clsDirectDraw& back = f.Back();
  // The icon label writes its caption directly on this surface, so the surface needs a font of its
  // own.
  back.SettingFont(font);
  back.BltColorFill(0, 0, 640, 480, f.Raw(Rgb(10, 20, 30)));
  clsTarvexLabel label;
  label.InitializeLabel(ctx(), "검", &font, 100, 50, &back, 0, ctx().Engine.ColorKey, kText, kShadow, true,
                        icons.get(), 16, 0, "", false);
  EXPECT_EQ(label.Width(), 0) << "an icon label has no surface";
  label.Refresh();
  EXPECT_EQ(f.ShownAt(100, 50), Rgb(0, 0, 0)) << "the border, icon border colour 0";
  EXPECT_EQ(f.ShownAt(100, 60), Rgb(0, 0, 0));
  EXPECT_EQ(f.ShownAt(101, 51), Rgb(0, 128, 255)) << "the icon at icon x 16";
  EXPECT_EQ(f.ShownAt(110, 60), Rgb(0, 128, 255));
  int text = 0;
  // The box starts at x 100 and its icon covers 101 to 116, so searching from 118 finds caption
  // pixels and not the box.
  for (int32_t y = 50; y < 70; ++y)
    for (int32_t x = 118; x < 140; ++x) text += f.ShownAt(x, y) == kText;
  EXPECT_GT(text, 0) << "the caption right of the box";

  // The background is painted again before each further case, or pixels left from the previous
  // Refresh would pass for new drawing.
  back.BltColorFill(0, 0, 640, 480, f.Raw(Rgb(10, 20, 30)));
  label.BoldBorder(true);
  label.IconFillColor(Rgb(255, 255, 255));
  label.Refresh();
  EXPECT_EQ(f.ShownAt(100, 50), Rgb(255, 0, 0)) << "a bold border in the bold border colour";
  EXPECT_EQ(f.ShownAt(101, 51), Rgb(0, 128, 255)) << "the icon over it";

  back.BltColorFill(0, 0, 640, 480, f.Raw(Rgb(10, 20, 30)));
  label.Visible(false);
  label.Refresh();
  EXPECT_EQ(f.ShownAt(100, 50), Rgb(10, 20, 30)) << "nothing when hidden";
  // Made visible again first, so that the empty caption is the reason nothing is drawn in the last
  // check.
  label.Visible(true);
  label.InitializeLabel(ctx(), "", &font, 100, 50, &back, 0, ctx().Engine.ColorKey, kText, kShadow, true,
                        icons.get(), 16, 0, "", false);
  label.Refresh();
  EXPECT_EQ(f.ShownAt(100, 50), Rgb(10, 20, 30)) << "nothing without a caption";
}

}  // namespace
}  // namespace velna::runtime
