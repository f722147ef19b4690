// The location label's place, one rule for the game and for the editor's preview of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/helpers/screen_layout_defaults.h"
#include "gamedata/settings/location_label_place.h"

namespace velna {
namespace {

TEST(LocationLabelPlace, PlacedByTheComponentsAlign) {
  struct Case {
    int16_t align, x, width;
    int32_t label;
    int32_t expected;
  } cases[] = {
      {0, 210, 230, 0, 325},  {0, 210, 230, 50, 300}, {0, 0, 101, 0, 50},  // 50.5 to the even 50
      {0, 0, 103, 0, 52},     {0, 10, 20, 5, 18},     // 17.5 to the even 18
      {0, 210, 230, 51, 300}, {0, 210, 230, 53, 298},  // 299.5 to the even 300, 298.5 to 298
      {1, 210, 230, 50, 210}, {2, 210, 230, 50, 390}, {2, 210, 230, 300, 140},
      {7, 210, 230, 50, 0},   {-1, 210, 230, 50, 0},
  };
  for (const Case& c : cases) {
    ScreenComponentRecord component;
    component.Align = c.align;
    component.X = c.x;
    component.Width = c.width;
    EXPECT_EQ(LocationLabelX(component, c.label), c.expected)
        << "align " << c.align << " x " << c.x << " width " << c.width << " label " << c.label;
  }
}

// Placing alone cuts nothing (FitLocationTitle cuts the title before): a label wider than the
// component, centred, runs past both ends alike, right-aligned it starts left of X.
TEST(LocationLabelPlace, ATitleWiderThanTheLabelRunsPastItsEnds) {
  ScreenComponentRecord label;
  ASSERT_TRUE(InitScreenLayoutDefaults(1, label));
  const int32_t wide = label.Width + 70;
  struct Case {
    int16_t align;
    int32_t left_over, right_over;  // pixels past the label's left and right ends
  } cases[] = {{0, 35, 35}, {1, 0, 70}, {2, 70, 0}};
  for (const Case& c : cases) {
    label.Align = c.align;
    const int32_t x = LocationLabelX(label, wide);
    EXPECT_EQ(label.X - x, c.left_over) << "align " << c.align;
    EXPECT_EQ(x + wide - (label.X + label.Width), c.right_over) << "align " << c.align;
  }
}

// Every character 10 pixels wide, a Korean one 20, as a fixed font measures them.
int32_t Measure(std::string_view text) {
  int32_t w = 0;
  for (unsigned char b : text)
    if (b < 0x80) w += 10;
    else if (b >= 0xE0) w += 20;  // the lead byte of a three-byte character
  return w;
}

// A title wider than its frame is cut at a whole character and ends in "...", each of its
// lines on its own; one that fits, or a frame of no width, keeps it whole.
TEST(LocationLabelPlace, ATitleWiderThanItsFrameIsCutWithDots) {
  struct Case {
    int16_t width;
    const char* title;
    const char* shown;
  } cases[] = {
      {100, "abcdefghij", "abcdefghij"},            // exactly the frame
      {100, "abcdefghijk", "abcdefg..."},           // one too many: seven and the dots
      {95, "고요한 마을의 북쪽 숲", "고요한..."},    // 60 + 30; the blank after would pass 95
      {50, "가나다", "가..."},                      // never half a character
      {29, "abc", ""},                               // not even the dots fit
      {30, "abcd", "..."},
      {60, "짧다\r\nabcdefghij", "짧다\r\nabc..."},
      {0, "abcdefghijklmnop", "abcdefghijklmnop"},  // no frame to keep to
      {100, "", ""},
  };
  for (const Case& c : cases) {
    ScreenComponentRecord component;
    component.Width = c.width;
    const std::string shown = FitLocationTitle(component, c.title, Measure);
    EXPECT_EQ(shown, c.shown) << c.width << " " << c.title;
    if (c.width > 0) {
      for (size_t at = 0, end = 0; end != std::string::npos; at = end + 2) {
        end = shown.find("\r\n", at);
        EXPECT_LE(Measure(shown.substr(at, end == std::string::npos ? end : end - at)), c.width) << c.title;
      }
    }
  }
}

}  // namespace
}  // namespace velna
