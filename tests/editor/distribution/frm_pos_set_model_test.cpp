// The screen component dialog's rules: offered fields, accepting, refused rows, docking.
#include <gtest/gtest.h>

#include "editor/distribution/frm_pos_set_model.h"
#include "engine/helpers/screen_layout_defaults.h"

namespace velna::editor {
namespace {

// Each call fills a fresh record with the built-in layout of the component at `index`, so a test
// can change its copy without touching another's.
ScreenComponentRecord Defaults(int16_t index) {
  ScreenComponentRecord c;
  InitScreenLayoutDefaults(index, c);
  return c;
}

TEST(PosSet, OfferedFieldsOfTheDefaults) {
  const PosSetOffers label = OfferedFields(Defaults(1));  // AutoHeight -1
  EXPECT_TRUE(label.Position);
  EXPECT_TRUE(label.Width);
  EXPECT_FALSE(label.Height);
  const PosSetOffers notice = OfferedFields(Defaults(7));  // fixed negative sizes, X/Y -1
  EXPECT_FALSE(notice.Width);
  EXPECT_FALSE(notice.Height);
  EXPECT_FALSE(notice.Position);
  EXPECT_TRUE(notice.VisibleFixed);
  const PosSetOffers window = OfferedFields(Defaults(21));
  EXPECT_TRUE(window.Container);
  EXPECT_FALSE(window.FontName);
}

// Accepting leaves the fields that were not offered as the record had them, so the -1 in X and
// Visible survives.
TEST(PosSet, AcceptKeepsWhatIsNotOffered) {
  ScreenComponentRecord notice = Defaults(7);
  const ScreenComponentRecord before = notice;
  PosSetValues v = FillPosSet(notice);
  v.X = "junk";  // not shown: never read
  ASSERT_EQ(AcceptPosSet(notice, v, std::nullopt), std::nullopt);
  EXPECT_EQ(notice.Visible, -1);
  EXPECT_EQ(notice.Width, before.Width);
  EXPECT_EQ(notice.Height, before.Height);
  EXPECT_EQ(notice.X, -1);
  EXPECT_EQ(notice.InUse, -1);
}

// A refusal is all or nothing: the message names the bad field and the record compares equal to
// its copy from before.
TEST(PosSet, RefusedRowsNameTheFieldAndStoreNothing) {
  struct Case {
    const char* x;
    const char* font;
    const char* field;
  } cases[] = {
      {"", "굴림", "X"}, {"12a", "굴림", "X"}, {"32768", "굴림", "X"}, {"1.5", "굴림", "X"}, {"5", "", "글꼴"},
  };
  for (const Case& k : cases) {
    ScreenComponentRecord c = Defaults(8);
    // InUse at 0 and the valid change to Visible below would both show in the comparison if a
    // refused accept stored part of its values.
    c.InUse = 0;
    const ScreenComponentRecord before = c;
    PosSetValues v = FillPosSet(c);
    v.X = k.x;
    v.FontName = k.font;
    v.Visible = false;
    auto refused = AcceptPosSet(c, v, std::nullopt);
    ASSERT_TRUE(refused) << k.x;
    EXPECT_NE(refused->find(k.field), std::string::npos) << *refused;
    EXPECT_EQ(c, before) << k.x;
  }
  // A font no larger than the screen is tall: a slip of the keyboard (10000 for 10) is
  // refused in words naming the bound. Caught before: taken up to 32767.
  for (const char* size : {"361", "10000", "32767"}) {
    ScreenComponentRecord c = Defaults(8);
    // A field that is not offered is not read, so without this check a missing refusal could just
    // mean the size was ignored.
    ASSERT_TRUE(OfferedFields(c).FontSize);
    const ScreenComponentRecord before = c;
    PosSetValues v = FillPosSet(c);
    v.FontSize = size;
    auto refused = AcceptPosSet(c, v, std::nullopt);
    ASSERT_TRUE(refused) << size;
    EXPECT_EQ(*refused, "크기 값이 올바르지 않습니다. 0 에서 360 사이의 정수를 입력하십시오.");
    EXPECT_EQ(c, before);
  }
  {
    ScreenComponentRecord c = Defaults(8);
    PosSetValues v = FillPosSet(c);
    // The bound is inclusive: 360 is stored, 361 above is refused.
    v.FontSize = "360";
    ASSERT_EQ(AcceptPosSet(c, v, std::nullopt), std::nullopt);
    EXPECT_EQ(c.FontSize, 360);
  }
  ScreenComponentRecord c = Defaults(8);
  PosSetValues v = FillPosSet(c);
  // The largest X taken; 32768 is refused in the rows above.
  v.X = "32767";
  v.Visible = false;
  ASSERT_EQ(AcceptPosSet(c, v, std::nullopt), std::nullopt);
  EXPECT_EQ(c.X, 32767);
  EXPECT_EQ(c.Visible, 0);
}

TEST(PosSet, DockingSnapsToTheSkin) {
  ScreenComponentRecord inv = Defaults(21);
  // Docking happens when the chosen side differs from the record's, so the record starts at a side
  // other than 1.
  inv.Container = 0;
  PosSetValues v = FillPosSet(inv);
  v.Container = 1;  // "아래쪽"
  // The skin's size replaces the component's, and its bottom edge lands on 480: Y = 480 - 300 =
  // 180.
  ASSERT_EQ(AcceptPosSet(inv, v, SkinSize{240, 300}), std::nullopt);
  EXPECT_EQ(inv.X, 0);
  EXPECT_EQ(inv.Y, 180);
  EXPECT_EQ(inv.Width, 240);
  EXPECT_EQ(inv.Height, 300);
  EXPECT_EQ(inv.Container, 1);
  // The side it already has: nothing moves.
  inv.X = 3;
  v = FillPosSet(inv);
  // A skin of another size would change the record if it snapped again; X keeps its 3 because side
  // 1 is already set.
  ASSERT_EQ(AcceptPosSet(inv, v, SkinSize{100, 100}), std::nullopt);
  EXPECT_EQ(inv.X, 3);
  // The values still hold X as 3, but a new side overrides it: the right edge lands on 640, so X =
  // 640 - 240 = 400.
  v.Container = 4;
  ASSERT_EQ(AcceptPosSet(inv, v, SkinSize{240, 300}), std::nullopt);
  EXPECT_EQ(inv.X, 400);
  EXPECT_EQ(inv.Y, 0);
}

}  // namespace
}  // namespace velna::editor
