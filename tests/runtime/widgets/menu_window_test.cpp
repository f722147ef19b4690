// The menu window: its size and place from its labels, the frame cut from the selection
// skin, the marks written back, the colours of the items, and its keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/window_input.h"
#include "runtime/widgets/menu_window.h"
#include "tests/runtime/widgets/widget_fixture.h"

namespace velna::runtime {
namespace {

using testing::Rgb;
using testing::WidgetFixture;
using Items = std::vector<std::string>;

// Builds menus through ShowMenuWindow or BuildMenuFrame, sends them keys, and reads the result
// back from the runtime context: sizes and places from Layers and Widgets, the selection and the
// answer flags from Ui, colours from the label and window surfaces. Item, Title and Window look at
// what the last Show left behind, so Show comes first in a test that uses them. Each test has a
// fixture of its own, but the calls inside one test share its context, and some tests depend on
// that, such as those for a kept selection or a refused menu.
struct MenuWindowTest : ::testing::Test {
  RuntimeContext& ctx() { return f.ctx(); }
  // Items goes in by reference because the menu writes its marks back into the caller's strings;
  // with the default no_mark they are not marked. The result is 0 for a menu built and placed, -1
  // without any item, and 2 for one built but too tall to place.
  int32_t Show(Items& items, const std::string& title = "", uint8_t cancel = 0, bool no_cancel = false,
               bool no_mark = true, bool keep = false) {
    return ShowMenuWindow(ctx(), items, title, cancel, no_cancel, no_mark, keep);
  }
  const clsTarvexLabel& Item(size_t k) { return ctx().Widgets.MenuLabels[k]; }
  const clsTarvexLabel& Title() { return ctx().Widgets.MenuTitleLabel; }
  const clsDirectDraw& Window() { return *ctx().Layers.MenuWindowSurface; }
  ScreenPosition At() { return ctx().Layers.MenuWindowPos; }
  // Calls the key handler directly with the code bound to that index, so no pump runs and no time
  // passes on the clock.
  void Key(size_t binding) { MenuWindowKeyDown(ctx(), ctx().Resources.KeyCodes[binding]); }
  // Counts exact matches on the label's own surface, so the place of the window does not matter,
  // and 0 proves that the colour was not drawn there.
  int Pixels(const clsTarvexLabel& label, uint32_t colour) {
    int n = 0;
    for (int32_t y = 0; y < label.Height(); ++y)
      for (int32_t x = 0; x < label.Width(); ++x) n += f.ColourAt(*label.LabelSurface(), x, y) == colour;
    return n;
  }

  WidgetFixture f;
};

TEST_F(MenuWindowTest, OneItemWithoutTitleIsItsLabelWithTheFrameAroundItCentred) {
  Items items{"확인"};
  ASSERT_EQ(Show(items), 0);
  const clsTarvexLabel& item = Item(0);
  // The frame takes 20 pixels on each side, 40 in all. In the height, the gap of 5 follows the
  // last item too.
  EXPECT_EQ(Window().Width(), item.Width() + 40);
  EXPECT_EQ(Window().Height(), item.Height() + 5 + 40);
  // nearbyint rounds halves to the even neighbour: a width of 101 gives 269.5 and so 270, where
  // cutting off the fraction would give 269.
  EXPECT_EQ(At().X, static_cast<int32_t>(std::nearbyint(320 - Window().Width() / 2.0)));
  EXPECT_EQ(At().Y, static_cast<int32_t>(std::nearbyint(240 - Window().Height() / 2.0)));
  EXPECT_EQ(item.X(), At().X + 20);
  EXPECT_EQ(item.Y(), At().Y + 20);
  // LabelWidth is the limit at which text wraps, while Width is what the text takes up; the window
  // is sized by the latter.
  EXPECT_EQ(item.LabelWidth(), 500);
  EXPECT_FALSE(ctx().Layers.MenuTitleShown);
  EXPECT_EQ(ctx().Layers.MenuItemCount, 1);
  EXPECT_EQ(ctx().Ui.MenuSelected, 1);
  EXPECT_EQ(ctx().Widgets.MenuCancelItem, 1) << "cancel item 0 is the last item";
  Key(binding::kCancel);
  EXPECT_TRUE(ctx().Ui.MenuCancelled);
  for (size_t move : {size_t{17}, size_t{18}}) Key(move);
  EXPECT_EQ(f.Plays("menuhit.wav"), 0) << "one item: the move keys play nothing";
}

TEST_F(MenuWindowTest, TheMarkIsPutBeforeEveryItemAndWrittenBack) {
  // The empty third string ends the list, so the fourth is neither counted nor marked, though it
  // holds text.
  Items items{"하나", "둘", "", "넷"};
  ASSERT_EQ(Show(items, "", 0, false, false), 0);
  EXPECT_EQ(items, (Items{"●하나", "●둘", "", "넷"})) << "the items end at the first empty one";
  EXPECT_EQ(ctx().Layers.MenuItemCount, 2);
  EXPECT_EQ(Item(1).Caption(), "●둘");
  // The blank belongs to the caption: the mark is put before the item exactly as it stands, with
  // nothing added between.
  ctx().Game.SystemCaptions[5] = "▷ ";
  Items again{"셋"};
  Show(again, "", 0, false, false);
  EXPECT_EQ(again[0], "▷ 셋") << "the game's caption 5 is the mark";
}

TEST_F(MenuWindowTest, TheTitleAndTheItemsStackWithTheirGaps) {
  Items items{"짧은", "항목"};
  ASSERT_EQ(Show(items, "이것은 항목들보다 훨씬 더 긴 제목입니다"), 0);
  EXPECT_TRUE(ctx().Layers.MenuTitleShown);
  EXPECT_EQ(Window().Width(), Title().Width() + 40) << "a title wider than every item sets the width";
  // The title is followed by a gap of 8 and each item by 5. With a title 20 high and items of 16,
  // that makes 20 + 8 + 21 + 21 + 40 = 110.
  EXPECT_EQ(Window().Height(), Title().Height() + 8 + Item(0).Height() + 5 + Item(1).Height() + 5 + 40);
  EXPECT_EQ(Title().X(), At().X + 20);
  EXPECT_EQ(Title().Y(), At().Y + 20);
  EXPECT_EQ(Item(0).Y(), At().Y + 20 + Title().Height() + 8);
  EXPECT_EQ(Item(1).Y(), Item(0).Y() + Item(0).Height() + 5);
  EXPECT_GT(Pixels(Title(), 0x80FF), 0) << "the title's text colour";
  EXPECT_GT(Pixels(Title(), 0x4080), 0) << "and its shadow";
}

TEST_F(MenuWindowTest, AMarkedBreakAndAnItemWiderThan500PixelsGiveLinesOfTheirOwn) {
  Items items{"윗줄//아랫줄", std::string(120, 'W')};
  ASSERT_EQ(Show(items), 0);
  EXPECT_EQ(Item(0).Lines(), (std::vector<std::string>{"윗줄", "아랫줄"}));
  EXPECT_GT(Item(1).Lines().size(), 1u);
  // The limit of 520 leaves some room above the wrap width of 500, as a label may come out a
  // little wider than its text.
  EXPECT_LE(Item(1).Width(), 520) << "wrapped at 500 pixels";
  EXPECT_EQ(Window().Height(), Item(0).Height() + 5 + Item(1).Height() + 5 + 40);
  // The line space is counted after both lines, the last one included, hence 2 * 2 and not 2.
  EXPECT_EQ(Item(0).Height(), 2 * Item(0).LineHeight() + 2 * 2) << "line space 2";
}

TEST_F(MenuWindowTest, TheSelectedItemIsLightAndTheOthersGreyWithTheirOwnShadow) {
  Items items{"첫째", "둘째"};
  Show(items);
  EXPECT_GT(Pixels(Item(0), 0xFFC0C0), 0);
  EXPECT_GT(Pixels(Item(0), 0xFF0000), 0);
  EXPECT_GT(Pixels(Item(1), 0x808080), 0);
  // 0x8000801 is not 0x800080: as an RGB long it shows red 1, green 8.
  EXPECT_GT(Pixels(Item(1), Rgb(1, 8, 0)), 0);
  // The bytes of 0x8000801 are 08, 00, 08 and 01 from the top; the lowest is red and the highest
  // has no part in the colour. A shadow written with six digits would show up here.
  EXPECT_EQ(Pixels(Item(1), 0x800080), 0);
  // Moving the selection has to redraw two labels, the one that loses the highlight and the one
  // that gains it; both are checked.
  Key(18);
  EXPECT_EQ(ctx().Ui.MenuSelected, 2);
  EXPECT_EQ(Pixels(Item(0), 0xFFC0C0), 0) << "the labels were recoloured";
  EXPECT_GT(Pixels(Item(1), 0xFFC0C0), 0);
}

TEST_F(MenuWindowTest, TheFrameIsCutFromTheNinePartsOfTheSelectionSkin) {
  // An inner area of 73 x 31 plus 20 on each side gives 113 x 71. The right corners therefore
  // start at x = 93 and the bottom ones at y = 51, and the centre covers 20 to 92 by 20 to 50. The
  // sampled points lie on or near these borders, so a part cut one pixel off is noticed.
  BuildMenuFrame(ctx(), 73, 31);
  const clsDirectDraw& w = Window();
  ASSERT_EQ(w.Width(), 113);
  ASSERT_EQ(w.Height(), 71);
  for (auto [x, y] : {std::pair{0, 0}, {19, 19}, {112, 0}, {93, 19}, {0, 70}, {112, 70}})
    EXPECT_EQ(f.ColourAt(w, x, y), WidgetFixture::kFrameCorner) << x << "," << y;
  for (auto [x, y] : {std::pair{20, 0}, {92, 19}, {56, 60}, {0, 35}, {100, 40}, {19, 50}})
    EXPECT_EQ(f.ColourAt(w, x, y), WidgetFixture::kFrameEdge) << x << "," << y;
  for (auto [x, y] : {std::pair{20, 20}, {92, 50}, {56, 35}})
    EXPECT_EQ(f.ColourAt(w, x, y), WidgetFixture::kFrameCentre) << x << "," << y;
}

TEST_F(MenuWindowTest, KeysMoveConfirmAndCancelAsTheWindowAllows) {
  Items items{"가", "나", "다"};
  Show(items, "", 0, false);
  InterfaceState& ui = ctx().Ui;
  Key(17);
  EXPECT_EQ(ui.MenuSelected, 1) << "up on item 1 stays";
  EXPECT_EQ(f.Plays("menuhit.wav"), 1) << "and still plays the move sound";
  // Two presses reach item 3 from item 1; the other two show that the selection neither runs past
  // the end nor wraps round.
  for (int i = 0; i < 4; ++i) Key(18);
  EXPECT_EQ(ui.MenuSelected, 3) << "down stops at the last item";
  EXPECT_FALSE(ui.MenuAnswered);
  Key(binding::kConfirm);
  EXPECT_TRUE(ui.MenuAnswered);
  EXPECT_FALSE(ui.MenuCancelled);
  EXPECT_EQ(f.Plays("menusel.wav"), 1);

  // The answer flag is cleared by hand, so that the next check sees what the cancel key does and
  // not the earlier confirmation.
  ui.MenuAnswered = false;
  Show(items, "", 2, true);
  Key(binding::kCancel);
  EXPECT_FALSE(ui.MenuAnswered) << "no cancel";
  Show(items, "", 2, false);
  Key(binding::kCancel);
  EXPECT_TRUE(ui.MenuAnswered);
  EXPECT_TRUE(ui.MenuCancelled);
  // Show without keep puts the highlight on item 1, so the 2 can come only from the cancel
  // argument.
  EXPECT_EQ(ui.MenuSelected, 2) << "the cancel item whatever is highlighted";
  EXPECT_EQ(f.Plays("menusel.wav"), 1) << "cancel plays nothing";

  ui.MenuAnswered = false;
  Key(35);
  EXPECT_FALSE(ui.MenuAnswered) << "the skill information key outside the skills page";
  // Binding 35 counts as an answer only while MenuPage is 1; the same key has just been ignored
  // without it.
  ui.MenuPage = 1;
  Key(35);
  EXPECT_TRUE(ui.MenuAnswered);
}

TEST_F(MenuWindowTest, AKeptSelectionStaysOnAnItem) {
  Items five{"1", "2", "3", "4", "5"};
  Show(five);
  // With keep set, 5 is brought down to the last of two items. The lowered value is what stays:
  // the next menu of five opens on 2, not on 5 again.
  ctx().Ui.MenuSelected = 5;
  Items two{"a", "b"};
  Show(two, "", 0, false, true, true);
  EXPECT_EQ(ctx().Ui.MenuSelected, 2);
  Show(five, "", 0, false, true, true);
  EXPECT_EQ(ctx().Ui.MenuSelected, 2) << "kept";
  Show(five);
  EXPECT_EQ(ctx().Ui.MenuSelected, 1);
}

TEST_F(MenuWindowTest, NoItemLeavesTheWindowAndAWindowTallerThanTheScreenIsNotPlaced) {
  Items one{"하나"};
  Show(one);
  // The address is kept to compare identity: a refused menu must leave the old surface in place,
  // although the item count does go to 0.
  const clsDirectDraw* before = ctx().Layers.MenuWindowSurface.get();
  const ScreenPosition at = At();
  Items none{""};
  EXPECT_EQ(Show(none, "제목"), -1);
  EXPECT_EQ(ctx().Layers.MenuWindowSurface.get(), before);
  EXPECT_EQ(ctx().Layers.MenuItemCount, 0);

  // Nine items of five lines each make 45 lines, more than a screen of 480 can hold.
  Items tall(9, "1//2//3//4//5");
  EXPECT_EQ(Show(tall), 2);
  EXPECT_GT(Window().Height(), 480) << "built";
  EXPECT_EQ(At().X, at.X) << "but not placed";
  EXPECT_EQ(At().Y, at.Y);
}

TEST_F(MenuWindowTest, DrawnOverTheFrameWhileOpen) {
  Items items{"그리기"};
  Show(items, "창");
  RuntimeContext& c = ctx();
  // Show builds and places the window; whether a frame draws it depends on this flag, which the
  // test sets itself.
  c.Ui.MenuWindowOpen = true;
  f.Draw();
  const ScreenPosition at = At();
  EXPECT_EQ(f.ShownAt(at.X, at.Y), WidgetFixture::kFrameCorner);
  int title = 0;
  for (int32_t y = 0; y < Title().Height(); ++y)
    for (int32_t x = 0; x < Title().Width(); ++x) title += f.ShownAt(Title().X() + x, Title().Y() + y) == 0x80FF;
  // Equal counts on the screen and on the label mean that the title is drawn whole, over the frame
  // and not under it.
  EXPECT_EQ(title, Pixels(Title(), 0x80FF));
  c.Ui.MenuWindowOpen = false;
  f.Draw();
  EXPECT_NE(f.ShownAt(at.X, at.Y), WidgetFixture::kFrameCorner);
}

TEST_F(MenuWindowTest, NewCaptionsKeepTheItemsFont) {
  Items items{"전투 : 일반", "무적 : 일반"};
  Show(items);
  // Taken before the captions change: items are drawn at size 9 and the window's font stands at
  // 10, so a setter using the latter could change the height.
  const int32_t height = Item(0).Height();
  SetMenuItemCaptions(ctx(), {"전투 : 전투 중", "무적 : 무적"});
  EXPECT_EQ(Item(0).Caption(), "전투 : 전투 중");
  EXPECT_EQ(Item(1).Caption(), "무적 : 무적");
  EXPECT_EQ(Item(0).Height(), height);
  EXPECT_EQ(ctx().Resources.WindowFont.size, 10) << "the window's font is left as it was";
}

// A status line (a file and its count) is cut to the open window: the head loses its end to
// "...", as little as fits, and the tail stays whole, in the items' font whatever the
// window's font was left at.
TEST_F(MenuWindowTest, AFittedFirstItemIsCutToTheWindowWithItsTailWhole) {
  // This caption sets the window's width, and the last case below must be cut to exactly the same
  // text, which tests a fit without a pixel to spare.
  Items items{"가나다라마바사아자차... - 1/2"};
  Show(items);
  const int32_t room = Window().Width() - 40;
  const int32_t height = Item(0).Height();
  // A copy, set to size 9 and not bold as the items are, so that measuring does not touch the
  // window's font.
  gfx::FontSpec item_font = ctx().Resources.WindowFont;
  item_font.size = 9;
  item_font.bold = false;
  auto width = [&](const std::string& text) { return ctx().DirectDraw.Fonts().MeasureText(item_font, text).cx; };
  const std::string long_head = "하나둘셋넷다섯여섯일곱여덟아홉열하나둘셋넷다섯여섯일곱여덟아홉열";
  struct Case {
    std::string head, tail, shown;  // shown empty: cut, checked below
  };
  // In order: a head that fits gets no dots; a long one is cut; a tail that leaves no room for the
  // head stands alone, without dots; and a cut that fills the window exactly is accepted.
  const std::vector<Case> cases = {
      {"가나", " - 1/2", "가나 - 1/2"},
      {long_head, " - 12345/67890", ""},
      {"가나다라", " - " + std::string(30, '9'), " - " + std::string(30, '9')},
      {"가나다라마바사아자차카타", " - 1/2", "가나다라마바사아자차... - 1/2"},  // the kept part fills it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head + c.tail);
    gfx::FontSpec& font = ctx().Resources.WindowFont;
    font.size = 12;
    font.bold = true;  // as another use of the window's font may leave it
    SetFittedFirstItem(ctx(), c.head, c.tail);
    EXPECT_EQ(font.size, 12);
    EXPECT_TRUE(font.bold) << "the window's font is left as it was";
    const std::string caption = Item(0).Caption();
    EXPECT_EQ(Item(0).Height(), height) << "in the items' font";
    const int lit = Pixels(Item(0), 0xFFC0C0);
    // Setting the same caption by the ordinary route must give the same number of lit pixels,
    // which shows that the fitted one used the items' font and colours.
    SetMenuItemCaptions(ctx(), {caption});
    EXPECT_EQ(lit, Pixels(Item(0), 0xFFC0C0)) << "drawn as the items are";
    if (!c.shown.empty()) {
      EXPECT_EQ(caption, c.shown);
      continue;
    }
    ASSERT_TRUE(caption.ends_with("..." + c.tail)) << caption;
    // Takes off the three bytes of the dots and the tail; what is left must be a true beginning of
    // the head.
    const std::string kept = caption.substr(0, caption.size() - 3 - c.tail.size());
    ASSERT_TRUE(c.head.starts_with(kept) && kept.size() < c.head.size()) << caption;
    EXPECT_LE(Item(0).Width(), room);
    EXPECT_EQ(width(caption), Item(0).Width());
    // A Hangul syllable is three bytes in UTF-8, so adding three gives the next longer candidate,
    // and that one must no longer fit.
    const std::string one_more = c.head.substr(0, kept.size() + 3);  // one Hangul syllable more
    EXPECT_GT(width(one_more + "..." + c.tail), room) << "as much of the head as fits is kept";
  }
}

}  // namespace
}  // namespace velna::runtime
