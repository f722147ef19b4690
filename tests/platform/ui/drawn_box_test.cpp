// The kit's own box: keys and clicks that answer it, and a box that fits any screen with its
// text drawn in the game's font.
#include "platform/ui/drawn_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/blit.h"
#include "platform/gfx/font.h"
#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"
#include "platform/ui/box_buttons.h"
#include "tests/support/test_surface.h"

namespace velna::ui {
namespace {

namespace vk = input::vk;
constexpr uint32_t kOutside = 0x123456;  // what the surface held where the box is not
constexpr uint32_t kInk = 0x000000;      // the text's colour

TEST(DrawnBox, KeysChooseAndAnswer) {
  gfx::FontSystem fonts;
  const struct {
    const char* name;
    MsgButtons buttons;
    MsgDefault first;
    std::vector<int> keys;
    std::optional<MsgAnswer> answer;  // after the last key
  } cases[] = {
      {"Return takes the first", MsgButtons::OkCancel, MsgDefault::Button1, {vk::Return}, MsgAnswer::Ok},
      {"Return takes the default", MsgButtons::YesNo, MsgDefault::Button2, {vk::Return}, MsgAnswer::No},
      {"Space too", MsgButtons::Ok, MsgDefault::Button1, {vk::Space}, MsgAnswer::Ok},
      {"Escape cancels", MsgButtons::OkCancel, MsgDefault::Button1, {vk::Escape}, MsgAnswer::Cancel},
      {"right, then Return", MsgButtons::OkCancel, MsgDefault::Button1, {vk::Right, vk::Return}, MsgAnswer::Cancel},
      {"down, then Return", MsgButtons::YesNoCancel, MsgDefault::Button1, {vk::Down, vk::Return}, MsgAnswer::No},
      {"Tab goes round", MsgButtons::YesNoCancel, MsgDefault::Button1, {vk::Tab, vk::Tab, vk::Tab, vk::Return},
       MsgAnswer::Yes},
      {"left from the first is the last", MsgButtons::RetryCancel, MsgDefault::Button1, {vk::Left, vk::Space},
       MsgAnswer::Cancel},
      {"up from the third", MsgButtons::AbortRetryIgnore, MsgDefault::Button3, {vk::Up, vk::Return}, MsgAnswer::Retry},
      {"Escape does nothing without a cancel", MsgButtons::YesNo, MsgDefault::Button1, {vk::Escape}, std::nullopt},
      {"other keys do nothing", MsgButtons::Ok, MsgDefault::Button1, {vk::A, vk::Down}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnBox box(fonts, "제목", "본문", c.buttons, gfx::FontSpec{}, {640, 480}, c.first);
    std::optional<MsgAnswer> got;
    for (int key : c.keys) got = box.Key(key);
    EXPECT_EQ(got, c.answer);
  }
  DrawnBox yes_no(fonts, "t", "x", MsgButtons::YesNo, gfx::FontSpec{}, {640, 480});
  EXPECT_EQ(yes_no.Close(), std::nullopt) << "no close box answer without a cancelling button";
}

TEST(DrawnBox, AClickOnAButtonAnswers) {
  gfx::FontSystem fonts;
  DrawnBox box(fonts, "Kestrovane Games Velna Runtime", "질문", MsgButtons::AbortRetryIgnore, gfx::FontSpec{},
               {640, 480});
  const MsgAnswer answers[] = {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
  for (size_t i = 0; i < 3; ++i) {
    const gfx::Rect r = box.ButtonRect(i);
    EXPECT_EQ(box.Click(r.left + 2, r.top + 2), answers[i]) << i;
    EXPECT_EQ(box.Click(r.right - 1, r.bottom - 1), answers[i]) << i;
  }
  EXPECT_EQ(box.Click(box.Bounds().left + 2, box.Bounds().top + 2), std::nullopt) << "the title bar is no button";
  box.MoveTo(0, 0);
  const gfx::Rect moved = box.ButtonRect(0);
  EXPECT_EQ(box.Click(moved.left + 1, moved.top + 1), MsgAnswer::Abort);
}

bool Inside(const gfx::Rect& outer, const gfx::Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Drawn on a surface larger than the screen it was laid out for: nothing of it lies beyond
// that screen or outside its own bounds, its text is in the game's font and inside its text
// area, and every line fits that area's width.
TEST(DrawnBox, ItFitsTheScreenWithItsTextInTheGamesFont) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "임시적으로 첫번째 캐릭터 이미지인 ";
  std::string many_lines;
  for (int i = 0; i < 100; ++i) many_lines += "줄 " + std::to_string(i) + "\r\n";
  const struct {
    const char* name;
    gfx::Size screen;
    std::string text;
  } cases[] = {
      {"a short text on the game's screen", {640, 480}, "종료하겠습니다."},
      {"a long unbroken line", {640, 480}, "파일이 없습니다 : " + std::string(300, 'x')},
      {"many words on a narrow screen", {240, 320}, words},
      {"more lines than the screen holds", {1024, 200}, many_lines},
      {"a screen narrower than the buttons", {150, 480}, "예 아니오 취소"},
  };
  const gfx::FontSpec font{};
  gfx::FontSystem fonts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnBox box(fonts, "Kestrovane Games Velna Runtime", c.text, MsgButtons::YesNoCancel, font, c.screen);
    const gfx::Rect screen{0, 0, c.screen.cx, c.screen.cy};
    const gfx::Rect bounds = box.Bounds();
    EXPECT_TRUE(Inside(screen, bounds));
    const gfx::Rect area = box.TextArea();
    ASSERT_FALSE(box.Lines().empty());
    EXPECT_LE(area.top + box.LineHeight() * static_cast<int32_t>(box.Lines().size()), area.bottom + 3);
    for (const std::string& line : box.Lines()) EXPECT_LE(fonts.MeasureText(font, line).cx, area.Width()) << line;
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Inside(bounds, box.ButtonRect(i))) << i;

    auto frame = testsupport::TestSurface(c.screen.cx + 64, c.screen.cy + 64, gfx::PixelFormat::Rgb32);
    gfx::ColorFill(*frame, frame->Bounds(), kOutside);
    box.Draw(*frame);
    // The first line as the game's font draws it, on the box's face.
    auto alone = testsupport::TestSurface(frame->Width(), frame->Height(), gfx::PixelFormat::Rgb32);
    gfx::ColorFill(*alone, alone->Bounds(), kOutside);
    fonts.DrawText(*alone, area.left, area.top, box.Lines().front(), font, kInk, 0, true);
    int ink_in_text = 0;
    for (int32_t y = 0; y < frame->Height(); ++y) {
      for (int32_t x = 0; x < frame->Width(); ++x) {
        const uint32_t p = frame->GetPixel(x, y);
        const bool in_box = x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
        if (!in_box) {
          ASSERT_EQ(p, kOutside) << x << "," << y;
          continue;
        }
        if (alone->GetPixel(x, y) == kInk) {
          ASSERT_EQ(p, kInk) << "the first line's glyph pixel " << x << "," << y;
        }
        const bool in_text = x >= area.left && x < area.right && y >= area.top && y < area.bottom + 3;
        if (p == kInk && in_text) ++ink_in_text;
      }
    }
    EXPECT_GT(ink_in_text, 20) << "the text was drawn";
  }
}

TEST(DrawnBox, LinesBreakBetweenWordsAndACutTextSaysSo) {
  gfx::FontSystem fonts;
  const std::string text = "지정한 맵을 싱글 모드로 실행시킵니다. 멀티플레이-마스터로 게임을 자동 시작합니다.";
  DrawnBox box(fonts, "t", text, MsgButtons::Ok, gfx::FontSpec{}, {200, 480});
  ASSERT_GT(box.Lines().size(), 2u);
  std::string joined;
  for (const std::string& l : box.Lines()) joined += (joined.empty() ? "" : " ") + l;
  EXPECT_EQ(joined, text) << "every break fell on a space";

  std::string many;
  for (int i = 0; i < 50; ++i) many += "줄\n";
  DrawnBox cut(fonts, "t", many + "끝", MsgButtons::Ok, gfx::FontSpec{}, {640, 200});
  ASSERT_LT(cut.Lines().size(), 50u);
  EXPECT_EQ(cut.Lines().back().substr(cut.Lines().back().size() - 3), "...");

  DrawnBox trailing(fonts, "t", "한 줄\r\n\r\n", MsgButtons::Ok, gfx::FontSpec{}, {640, 480});
  EXPECT_EQ(trailing.Lines(), std::vector<std::string>{"한 줄"}) << "no empty band above the buttons";
}

// The widest a line may be drawn: a single character wider than its area stands alone.
bool FitsArea(gfx::FontSystem& fonts, const gfx::FontSpec& font, const std::string& line, int32_t width) {
  if (fonts.MeasureText(font, line).cx <= width) return true;
  return line.size() <= 4 && text::Utf8SeqLength(static_cast<unsigned char>(line[0])) == line.size();
}

// Over a sweep of screen widths and texts of words of every length, each line fits the text
// area it is drawn in: a word carried over to a new line never pushes a character past it.
TEST(DrawnBox, EveryLineFitsItsTextAreaOverASweepOfWidths) {
  gfx::FontSystem fonts;
  std::string words, mixed;
  for (int i = 1; i < 40; ++i) words += std::string(static_cast<size_t>(i % 13 + 1), 'w') + ' ';
  for (int i = 0; i < 12; ++i) mixed += "[/J] 멀티플레이-플레이어로, 지정한 IP 주소나 iiiiiiiiiiiiiiiiiiii 접속합니다. ";
  std::string narrow_then_wide = "i ", narrow_then_caps = "l ";
  for (int i = 0; i < 60; ++i) narrow_then_wide += "가";
  for (int i = 0; i < 90; ++i) narrow_then_caps += "W";
  const std::string texts[] = {
      words,
      mixed,
      narrow_then_wide + " " + narrow_then_wide,
      narrow_then_caps,
      "velnarun [/?] [/D] [/W] [/M] [/S:맵파일이름] [/T] [/J:IP주소] [/K]\r\n\r\n[/?] 이 화면을 띄웁니다. 이 옵션이 "
      "들어가게 되면 다른 모든 옵션은 무시됩니다.",
      "a bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb c",
  };
  const gfx::FontSpec font{};
  int boxes = 0;
  for (const std::string& text : texts) {
    for (int32_t width = 90; width <= 700; width += 4) {
      DrawnBox box(fonts, "t", text, MsgButtons::Ok, font, {width, 2000});
      const int32_t area = box.TextArea().Width();
      size_t shown = 0;
      for (const std::string& line : box.Lines()) {
        ASSERT_TRUE(FitsArea(fonts, font, line, area))
            << width << ": [" << line << "] in " << area;
        shown += static_cast<size_t>(std::count_if(line.begin(), line.end(), [](char ch) { return ch != ' '; }));
      }
      if (text.find('\r') == std::string::npos) {
        EXPECT_EQ(shown, static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) { return ch != ' '; })))
            << width << ": every character is on a line";
      }
      ++boxes;
    }
  }
  EXPECT_GT(boxes, 600);
}

// On the game's 640-pixel screen a text too long for the screen's height takes its whole
// width before anything is cut; what is cut still is on a box as wide as the screen allows.
TEST(DrawnBox, ALongTextTakesTheScreensWidthBeforeItIsCut) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "지정한 맵을 싱글 모드로 실행시킵니다. ";
  const gfx::FontSpec font{};
  gfx::FontSystem fonts;
  // On a screen tall enough the text keeps its preferred width.
  const DrawnBox tall(fonts, "t", text, MsgButtons::Ok, font, {640, 2000});
  bool widened_whole = false;
  for (int32_t height = 120; height <= 600; height += 8) {
    SCOPED_TRACE(height);
    DrawnBox box(fonts, "t", text, MsgButtons::Ok, font, {640, height});
    if (height - 4 >= tall.Bounds().Height()) {
      EXPECT_EQ(box.Lines(), tall.Lines()) << "widened with room enough";
    }
    const bool cut = box.Lines().back().ends_with("...");
    int32_t widest = 0;
    for (const std::string& line : box.Lines()) widest = std::max(widest, fonts.MeasureText(font, line).cx);
    if (cut) {
      EXPECT_GT(widest, 560) << "cut on a box of its preferred width";
    }
    if (!cut && widest > 560) widened_whole = true;
  }
  EXPECT_TRUE(widened_whole) << "no height where the whole width holds what its preferred width could not";
}

bool Ring(const gfx::Surface& s, const gfx::Rect& r, uint32_t raw, std::string& where) {
  for (int32_t x = r.left; x < r.right; ++x)
    for (const int32_t y : {r.top, r.bottom - 1})
      if (s.GetPixel(x, y) != raw) return where = std::to_string(x) + "," + std::to_string(y), false;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (const int32_t x : {r.left, r.right - 1})
      if (s.GetPixel(x, y) != raw) return where = std::to_string(x) + "," + std::to_string(y), false;
  return true;
}

// The box's dark outline, one pixel wide, and each button's bevel: a dark outline, inside it
// a light ring, dark for the chosen button; the face inside them.
TEST(DrawnBox, TheOutlineAndTheButtonBevels) {
  gfx::FontSystem fonts;
  constexpr uint32_t kEdge = 0x404040, kLight = 0xFFFFFF, kFace = 0xD4D0C8;
  for (const MsgDefault chosen : {MsgDefault::Button1, MsgDefault::Button2, MsgDefault::Button3}) {
    DrawnBox box(fonts, "제목", "본문입니다.", MsgButtons::YesNoCancel, gfx::FontSpec{}, {640, 480}, chosen);
    auto frame = testsupport::TestSurface(640, 480, gfx::PixelFormat::Rgb32);
    gfx::ColorFill(*frame, frame->Bounds(), kOutside);
    box.Draw(*frame);
    const gfx::Rect b = box.Bounds();
    std::string where;
    EXPECT_TRUE(Ring(*frame, b, kEdge, where)) << "the outline at " << where;
    const int32_t below_title = box.TextArea().top;
    EXPECT_EQ(frame->GetPixel(b.left + 1, below_title), kFace);
    EXPECT_EQ(frame->GetPixel(b.right - 2, below_title), kFace);
    EXPECT_EQ(frame->GetPixel(b.left + 1, b.bottom - 2), kFace);
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const gfx::Rect r = box.ButtonRect(i);
      EXPECT_TRUE(Ring(*frame, r, kEdge, where)) << "the button's outline at " << where;
      EXPECT_TRUE(Ring(*frame, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
                       i == static_cast<size_t>(chosen) ? kInk : kLight, where))
          << "the bevel at " << where;
      EXPECT_EQ(frame->GetPixel(r.left + 2, r.top + 2), kFace);
      EXPECT_EQ(frame->GetPixel(r.right - 3, r.bottom - 3), kFace);
      EXPECT_EQ(frame->GetPixel(r.left - 1, r.top), kFace) << "nothing drawn beside a button";
    }
  }
}

// Buttons are as wide as their words (76 pixels at least) where the screen has room; on a
// narrow screen they share its width out evenly, 10 pixels apart, inside the box's margins.
TEST(DrawnBox, ButtonWidthsOnWideAndNarrowScreens) {
  const gfx::FontSpec font{};
  gfx::FontSystem fonts;
  const std::vector<BoxButton> labels = ButtonsOf(MsgButtons::YesNoCancel);
  for (int32_t width = 100; width <= 640; width += 2) {
    SCOPED_TRACE(width);
    DrawnBox box(fonts, "t", "x", MsgButtons::YesNoCancel, font, {width, 480});
    const gfx::Rect b = box.Bounds();
    std::vector<int32_t> widths;
    for (size_t i = 0; i < 3; ++i) {
      const gfx::Rect r = box.ButtonRect(i);
      widths.push_back(r.Width());
      EXPECT_GE(r.left, b.left + 14);
      EXPECT_LE(r.right, b.right - 14);
      if (i > 0) {
        EXPECT_EQ(r.left, box.ButtonRect(i - 1).right + 10);
      }
    }
    int32_t natural = 20;
    for (const BoxButton& l : labels) natural += std::max(76, fonts.MeasureText(font, l.label).cx + 24);
    const int32_t inner = width - 4 - 28;
    if (natural <= inner) {
      for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(widths[i], std::max(76, fonts.MeasureText(font, labels[i].label).cx + 24)) << i;
    } else {
      EXPECT_EQ(widths[0], widths[1]);
      EXPECT_EQ(widths[1], widths[2]);
      EXPECT_EQ(widths[0], std::max((inner - 20) / 3, 8));
    }
  }
}

}  // namespace
}  // namespace velna::ui
