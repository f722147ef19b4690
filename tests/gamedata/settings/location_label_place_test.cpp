// The location label's place, one rule for the game and for the editor's preview of it.
#include <gtest/gtest.h>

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

// A title wider than the label, as a new map's default one is in the default label, is not
// cut to the label: centred it runs past both ends alike, right-aligned it starts left of X.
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

}  // namespace
}  // namespace velna
