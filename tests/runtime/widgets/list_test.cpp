// The in-game list: what its window shows after adds, removals, tip changes and scrolling,
// against a reference that draws every visible row on its own, at heights that are and are
// not multiples of the row; its store of texts, tips and tags; its keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_context.h"
#include "runtime/widgets/cls_lists.h"
#include "tests/runtime/widgets/widget_fixture.h"

namespace velna::runtime {
namespace {

using testing::Rgb;
using testing::WidgetFixture;

// The list is driven beside a plain model, rows, and the two are compared after each group of
// changes. Add updates both, but a removal or a tip change must be repeated on rows by the test
// itself. Differs refreshes the list, lets Reference draw the model row by row and compares the
// two pixel by pixel. Reference takes the top row and the selection from the list, so a wrong
// scroll position would not show there and has its own expectations. CheckStore compares the
// stored texts and tips.
constexpr int32_t kWidth = 177;
// By index: row text, selected row's text, tip, selected row's tip, selection bar.
constexpr uint32_t kColours[5] = {Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(255, 192, 192), Rgb(128, 64, 0),
                                  Rgb(255, 255, 0)};

// What the list should hold, and how each row was last drawn.
struct Row {
  std::string text, tip;
  // An icon_x of -1 means the row has no icon and its text gets the "▶" prefix instead.
  int16_t icon_x = -1, icon_y = -1;
  // Set after SetListTip, which redraws the row with its text lower: at 3 instead of 2 beside an
  // icon, at 2 instead of 0 without one.
  bool tip_replaced = false;
};

struct ListTest : ::testing::Test {
  RuntimeContext& ctx() { return f.ctx(); }

  // Takes a parameter, so it is not the SetUp that GoogleTest runs by itself; each test must call
  // it first. It leaves rows alone, so a test that calls it again has to clear them.
  void SetUp(int32_t height) {
    height_ = height;
    // Six tiles with a diagonal line in each, so an icon shifted in either direction differs from
    // the reference.
    icons = f.Picture(96, 16, [](int32_t x, int32_t y) { return x % 16 == y ? Rgb(200, 0, 200) : Rgb(0, 90, 0); });
    list.InitializeList(ctx(), {}, {}, nullptr, 0, 0, kWidth, height, "▶", true, icons.get(), kColours[0],
                        kColours[1], kColours[2], kColours[3], kColours[4], "굴림");
  }

  // An after of -1 appends; otherwise the row goes behind that index, so after 4 means index 5.
  // The tag is the number of rows before the call. Pass only an existing index, or the insert into
  // rows runs past its end.
  void Add(const std::string& text, const std::string& tip = "", int32_t after = -1, int16_t icon = -1) {
    const int16_t ix = icon < 0 ? int16_t{-1} : static_cast<int16_t>(16 * icon);
    const int16_t iy = icon < 0 ? int16_t{-1} : int16_t{0};
    list.AddItem(text, tip, after, static_cast<int16_t>(rows.size()), ix, iy);
    const size_t at = after == -1 ? rows.size() : static_cast<size_t>(after + 1);
    rows.insert(rows.begin() + static_cast<ptrdiff_t>(at), Row{text, tip, ix, iy, false});
  }

  void FontSet(clsDirectDraw& s, int16_t size) {
    gfx::FontSpec font = ctx().Resources.WindowFont;
    font.bold = font.italic = font.underline = false;
    font.size = size;
    font.name = "굴림";
    s.SettingFont(font);
  }
  // The font must match FontSet with size 9, because Reference subtracts this width from kWidth to
  // align the tip at the right edge.
  int32_t TipWidth(const std::string& tip) {
    gfx::FontSpec font = ctx().Resources.WindowFont;
    font.size = 9;
    font.name = "굴림";
    font.bold = font.italic = font.underline = false;
    return ctx().DirectDraw.Fonts().MeasureText(font, tip).cx;
  }

  // Every visible row drawn on its own where the window shows it, then the selected row.
  std::unique_ptr<clsDirectDraw> Reference() {
    // Filled with the key colour, which the list's window must also show wherever no row or bar is
    // drawn.
    auto s = f.Picture(kWidth, height_, [](int32_t, int32_t) { return WidgetFixture::kKey; });
    s->SettingFontTransparent(true);
    const int32_t top = list.TopIndex();
    // A row that is partly visible is drawn too. At height 250 the offsets 0 to 12 pass, since 240
    // < 250, so 13 rows are drawn although VisibleRows is 12.
    for (int32_t k = top; k < static_cast<int32_t>(rows.size()) && (k - top) * 20 < height_; ++k) {
      const Row& r = rows[static_cast<size_t>(k)];
      const int32_t y = (k - top) * 20;
      FontSet(*s, 10);
      s->SettingForeColor(kColours[0]);
      if (r.icon_x != -1) {
        s->BLTFast(*icons, 0, y + 1, 16, 16, r.icon_x, r.icon_y, true);
        s->DrawText(18, y + (r.tip_replaced ? 3 : 2), r.text);
      } else {
        s->DrawText(0, y + (r.tip_replaced ? 2 : 0), "▶" + r.text);
      }
      if (!r.tip.empty()) {
        FontSet(*s, 9);
        s->SettingForeColor(kColours[2]);
        s->DrawText(kWidth - TipWidth(r.tip), y + 3, r.tip);
      }
    }
    const int32_t sel = list.SelectedIndex();
    // No bar for an empty list or for a selection outside the rows; the check also protects the
    // index below.
    if (rows.empty() || sel < 0 || sel >= static_cast<int32_t>(rows.size())) return s;
    const Row& r = rows[static_cast<size_t>(sel)];
    const int32_t y = 20 * (sel - top);
    // Drawn after the plain rows because it paints over the selected one. The bar is 18 high in a
    // row of 20, so the lowest two pixels keep what the first pass drew. The text offsets here do
    // not depend on tip_replaced.
    s->BltColorFill(0, y, kWidth, 18, s->GetMatchColor(kColours[4]));
    FontSet(*s, 10);
    s->SettingForeColor(kColours[1]);
    if (r.icon_x != -1) {
      s->BLTFast(*icons, 0, y + 1, 16, 16, r.icon_x, r.icon_y, true);
      s->DrawText(18, y + 3, r.text);
    } else {
      s->DrawText(0, y + 2, "▶" + r.text);
    }
    if (!r.tip.empty()) {
      FontSet(*s, 9);
      s->SettingForeColor(kColours[3]);
      s->DrawText(kWidth - TipWidth(r.tip), y + 3, r.tip);
    }
    return s;
  }

  // The first pixel where the list's window and the reference differ, or "".
  std::string Differs() {
    // The window surface is read below, so the list has to bring it up to date first.
    list.Refresh();
    const auto reference = Reference();
    const clsDirectDraw& shown = *list.ListWindowSurface();
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        if (f.ColourAt(shown, x, y) != f.ColourAt(*reference, x, y))
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
  }

  void CheckStore() {
    // An empty list reports -1, not 0. The assertion stops a wrong count before the loop compares
    // rows.
    ASSERT_EQ(list.GetListsNumber(), rows.empty() ? -1 : static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(list.GetList(static_cast<int32_t>(i)), rows[i].text);
      EXPECT_EQ(list.GetListTip(static_cast<int32_t>(i)), rows[i].tip);
    }
  }

  WidgetFixture f;
  std::unique_ptr<clsDirectDraw> icons;
  // Declared after f and icons, so it is destroyed before them; it was given a raw pointer to the
  // icons.
  clsLists list;
  std::vector<Row> rows;
  int32_t height_ = 0;
};

// The expected counts match height / 20 rounded half to even: 220 gives 11, 250 gives 12.5 and so
// 12, 270 gives 13.5 and so 14.
struct HeightCase {
  int32_t height;
  int32_t visible_rows;
};

TEST_F(ListTest, TheWindowShowsTheRowsAsDrawnOneByOneThroughAddsRemovalsAndScrolling) {
  for (const HeightCase c : {HeightCase{220, 11}, HeightCase{250, 12}, HeightCase{270, 14}}) {
    SCOPED_TRACE("height " + std::to_string(c.height));
    // The same list is initialized again for each height, so the model has to start empty as well.
    rows.clear();
    SetUp(c.height);
    EXPECT_EQ(list.VisibleRows(), c.visible_rows);
    EXPECT_EQ(list.GetListsNumber(), -1);
    EXPECT_EQ(Differs(), "") << "an empty list draws no bar";

    for (int i = 0; i < 20; ++i)
      Add("물건 " + std::to_string(i), i % 3 == 0 ? "x" + std::to_string(i) : "", -1, i % 4 == 1 ? int16_t(i % 6) : -1);
    CheckStore();
    EXPECT_EQ(Differs(), "");
    // Changes the model alone to prove that Differs can fail; the character is taken off again
    // before the test goes on.
    rows[1].text += "!";
    EXPECT_NE(Differs(), "") << "the reference sees a changed row";
    rows[1].text.pop_back();
    // Goes to index 5 and makes 21 rows; the next Add goes behind index 20 and makes 22, so the
    // last index is 21.
    Add("끼워 넣은 물건", "새것", 4, 2);
    Add("맨 뒤", "", 20);
    CheckStore();
    EXPECT_EQ(Differs(), "");

    // Down past the last visible row scrolls one row at a time.
    for (int i = 0; i < c.visible_rows + 3; ++i) list.ListKeyStroke(1);
    EXPECT_EQ(list.SelectedIndex(), c.visible_rows + 3);
    // The selected row is the last one in view. At height 220 the selection is 14, and 11 rows
    // starting at 4 end at 14.
    EXPECT_EQ(list.TopIndex(), 4);
    EXPECT_EQ(Differs(), "");
    list.SetListTip(list.SelectedIndex(), "바뀜");
    rows[static_cast<size_t>(list.SelectedIndex())].tip = "바뀜";
    rows[static_cast<size_t>(list.SelectedIndex())].tip_replaced = true;
    EXPECT_EQ(Differs(), "");

    // To the end, then remove the selected last item and items above the view.
    while (list.SelectedIndex() + 1 < list.GetListsNumber()) list.ListKeyStroke(1);
    list.ListKeyStroke(1);
    EXPECT_EQ(list.SelectedIndex(), 21) << "down on the last item does nothing";
    list.RemoveItem(21);
    rows.erase(rows.begin() + 21);
    EXPECT_EQ(list.SelectedIndex(), 20) << "the new last item is selected";
    EXPECT_EQ(Differs(), "");
    // Each index refers to the list as the previous removal left it; 21 rows become 18.
    for (int32_t at : {0, 5, 3}) {
      list.RemoveItem(at);
      rows.erase(rows.begin() + at);
      CheckStore();
      EXPECT_EQ(Differs(), "") << "after removing " << at;
    }
    // Up to the top scrolls back.
    while (list.SelectedIndex() > 0) list.ListKeyStroke(0);
    EXPECT_EQ(list.TopIndex(), 0);
    EXPECT_EQ(Differs(), "");
    // Down to the 13th row, then remove items until the list is short.
    for (int i = 0; i < 12; ++i) list.ListKeyStroke(1);
    while (rows.size() > 12) {
      list.RemoveItem(1);
      rows.erase(rows.begin() + 1);
      EXPECT_EQ(Differs(), "") << rows.size() << " items";
    }
    while (!rows.empty()) {
      list.RemoveItem(0);
      rows.erase(rows.begin());
    }
    EXPECT_EQ(list.GetListsNumber(), -1) << "removing the only item leaves count -1";
    EXPECT_EQ(Differs(), "");
    // The count goes from -1 straight to 1, so the value for an empty list must not be used as a
    // number to add to.
    Add("다시 처음");
    EXPECT_EQ(list.GetListsNumber(), 1);
  }
}

TEST_F(ListTest, ALongListNeverMakesASurfacePastTheLargestSide) {
  SetUp(220);
  // 900 rows would take one surface 18,000 pixels high; a surface side stops at 16,384.
  for (int i = 0; i < 900; ++i) Add("줄 " + std::to_string(i), i % 50 == 0 ? "*" : "");
  for (int i = 0; i < 899; ++i) list.ListKeyStroke(1);
  EXPECT_EQ(list.SelectedIndex(), 899);
  // Again the selection is the bottom row: 899 - 11 + 1 = 889.
  EXPECT_EQ(list.TopIndex(), 889);
  EXPECT_EQ(Differs(), "");
  Add("중간", "", 450);
  // Brings the view back to the middle, where the inserted row and the 300 removals at 440 take
  // place.
  for (int i = 0; i < 450; ++i) list.ListKeyStroke(0);
  EXPECT_EQ(Differs(), "");
  for (int i = 0; i < 300; ++i) {
    list.RemoveItem(440);
    rows.erase(rows.begin() + 440);
  }
  EXPECT_EQ(Differs(), "");
  CheckStore();
}

TEST_F(ListTest, AnEmptyListIgnoresUpAndDownAndCancelClosesThePage) {
  SetUp(220);
  // A nonzero page, so that cancel setting it to 0 can be seen. The keys are 0 for up, 1 for down
  // and 2 for cancel.
  ctx().Ui.MenuPage = 3;
  list.ListKeyStroke(1);
  list.ListKeyStroke(0);
  EXPECT_EQ(list.SelectedIndex(), 0) << "no row 1 of an empty list";
  EXPECT_EQ(Differs(), "");
  list.ListKeyStroke(2);
  EXPECT_EQ(ctx().Ui.MenuPage, 0);

  Add("하나");
  Add("둘");
  list.Enabled(false);
  ctx().Ui.MenuPage = 2;
  for (int key : {1, 2}) list.ListKeyStroke(key);
  EXPECT_EQ(list.SelectedIndex(), 0) << "keys do nothing while disabled";
  EXPECT_EQ(ctx().Ui.MenuPage, 2);
}

TEST_F(ListTest, IndexMembersCheckTheirIndex) {
  SetUp(220);
  // Calls the list directly, because Add would insert into the empty model at an index it does not
  // have.
  list.AddItem("가", "", 3);
  EXPECT_EQ(list.GetListsNumber(), -1) << "an item cannot go after one that is not there";
  for (const char* t : {"가", "나", "다"}) Add(t, "팁");
  for (int32_t bad : {-1, 3, 99}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(list.GetList(bad), "");
    EXPECT_EQ(list.GetListTip(bad), "");
    EXPECT_EQ(list.GetListTag(bad), 0);
    list.SetListTip(bad, "x");
    list.SetListTag(bad, 7);
    list.RemoveItem(bad);
    // -1 is a valid argument here, meaning append, so -5 stands in for it as the bad index.
    list.AddItem("x", "", bad == -1 ? -5 : bad);
    CheckStore();
  }
  // The list accepts an index outside its items; the getters then return empty strings.
  list.SelectedIndex(7);
  EXPECT_EQ(list.SelectedList(), "");
  EXPECT_EQ(list.SelectedTag(), "");
  EXPECT_EQ(Differs(), "") << "a selection outside the items draws no bar";
  list.SelectedIndex(1);
  EXPECT_EQ(list.SelectedList(), "나");
  EXPECT_EQ(list.SelectedTip(), "팁");
  EXPECT_EQ(list.SelectedTag(), "1");
  EXPECT_EQ(list.CheckList("다"), 2);
  EXPECT_EQ(list.CheckList("라"), -1);
}

TEST_F(ListTest, WholeArraysKeepEveryRowsTextTipAndTag) {
  SetUp(220);
  std::vector<std::string> texts, tips;
  std::vector<int16_t> tags;
  list.GetWholeLists(texts);
  list.GetWholeTips(tips);
  list.GetWholeTags(tags);
  // Empty lists still fill each array with one element: an empty text, an empty tip and the tag
  // -9.
  EXPECT_EQ(texts, std::vector<std::string>{""});
  EXPECT_EQ(tips, std::vector<std::string>{""});
  EXPECT_EQ(tags, std::vector<int16_t>{-9});

  for (const char* t : {"가", "나", "다"}) Add(t, std::string(t) + "!");
  // Add gave the tags 0, 1 and 2. The third becomes 0 and does not keep its 2, so a short array
  // replaces all the tags.
  list.SetWholeTag({5, 6});
  list.GetWholeTags(tags);
  EXPECT_EQ(tags, (std::vector<int16_t>{5, 6, 0})) << "a short array leaves the rest 0";
  list.SetWholeTag({1, 2, 3, 4, 5});
  list.GetWholeTags(tags);
  EXPECT_EQ(tags, (std::vector<int16_t>{1, 2, 3})) << "the arrays keep one length";
  list.GetWholeLists(texts);
  list.GetWholeTips(tips);
  EXPECT_EQ(texts, (std::vector<std::string>{"가", "나", "다"}));
  EXPECT_EQ(tips, (std::vector<std::string>{"가!", "나!", "다!"}));
  list.SetListTag(2, -1);
  EXPECT_EQ(list.GetListTag(2), -1);
}

}  // namespace
}  // namespace velna::runtime
