// Value rows: typed text clamped with a beep, keys stepping the bar, stores only outside a fill.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "editor/database/value_row.h"
#include "platform/input/vk_codes.h"

namespace velna::editor {
namespace {

namespace vk = input::vk;

// A window with the rows of the representative-NPC window's pattern: row 0 selects the level,
// rows 1 and 2 take 0-9999, row 4 1-9999, row 9 0-50; the store records what it was given.
class ValueRowsTest : public ::testing::Test {
 protected:
  ValueRowsTest() {
    rows.Add(0, {1, 255, 1, ValueRowKind::Plain, true});
    rows.Add(1, {0, 9999, 0});
    rows.Add(2, {0, 9999, 0});
    rows.Add(4, {1, 9999, 1});
    rows.Add(9, {0, 50, 0});
    // Whichever row changed, all four value rows are recorded, in the order 1, 2, 4, 9; the
    // selector row 0 is left out.
    rows.Store = [this](int16_t) { stored.push_back({rows.Value(1), rows.Value(2), rows.Value(4), rows.Value(9)}); };
    rows.ShowSelected = [this](int16_t) { ++shows; };
    for (int16_t i : {0, 1, 2, 4, 9}) rows.Row(i).SetFocus = [this] { ++focus; };
  }
  void Type(int16_t row, const std::string& text) { rows.Row(row).txtValue.UserText(text); }

  int beeps = 0;
  int shows = 0;
  int focus = 0;
  std::vector<std::vector<int16_t>> stored;
  // Declared last, so the counters and the list its callbacks touch are built before it and
  // destroyed after it.
  ValueRows rows{[this] { ++beeps; }};
};

TEST_F(ValueRowsTest, TypedText) {
  // A readable number is rounded, halves going to the even neighbour (2.5 to 2, 3.5 to 4), then
  // clamped with a beep when out of range. Unreadable text, which includes a number too large for
  // 32 bits, beeps and puts the old value back. A store is expected only when the value moves: "0"
  // in row 4 clamps to 1, which stores from 5 but not from 1.
  const struct {
    int16_t row;
    int16_t before;
    const char* typed;
    int16_t value;
    const char* text;
    int beeps;
    size_t stores;
    bool refocus = false;  // unreadable text sends the focus back to the box
  } cases[] = {
      {1, 0, "10000", 9999, "9999", 1, 1},
      {4, 1, "0", 1, "1", 1, 0},  // the bar holds 1 already: nothing moved, nothing stored
      {4, 5, "0", 1, "1", 1, 1},
      {1, 0, "2.5", 2, "2", 0, 1},
      {1, 0, "3.5", 4, "4", 0, 1},
      {1, 2, "2.5", 2, "2.5", 0, 0},  // the value stays: the typed text stays
      {1, 7, " 12 ", 12, "12", 0, 1},
      {1, 7, "", 7, "7", 1, 0, true},
      {1, 7, "abc", 7, "7", 1, 0, true},
      {1, 7, "-", 7, "7", 1, 0, true},
      {1, 7, "99999999999", 7, "7", 1, 0, true},
      {1, 7, "-3", 0, "0", 1, 1},
      {9, 0, "51", 50, "50", 1, 1},
  };
  for (const auto& c : cases) {
    // A set tag marks a fill, during which nothing is stored; it must be empty again before the
    // typing, or the expected stores would not come.
    rows.Tag = "PUTTING";
    rows.SetValue(c.row, c.before);
    rows.Tag.clear();
    // Reset after the starting value is set, so the counts below come from the typing alone.
    beeps = 0;
    focus = 0;
    stored.clear();
    Type(c.row, c.typed);
    EXPECT_EQ(rows.Value(c.row), c.value) << c.typed;
    EXPECT_EQ(rows.Row(c.row).txtValue.Text(), c.text) << c.typed;
    EXPECT_EQ(beeps, c.beeps) << c.typed;
    EXPECT_EQ(stored.size(), c.stores) << c.typed;
    EXPECT_EQ(focus, c.refocus ? 1 : 0) << c.typed;
  }
}

TEST_F(ValueRowsTest, Keys) {
  // Row 4 starts at its minimum of 1, so neither step down can move it and each one beeps.
  rows.txtValue_KeyDown(4, vk::Up);
  rows.txtValue_KeyDown(4, vk::Left);
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(rows.Value(4), 1);
  rows.txtValue_KeyDown(4, vk::Next);
  EXPECT_EQ(beeps, 2) << "Page Down at the minimum does not beep";
  EXPECT_TRUE(stored.empty());
  // Down and Right each add one, 1 to 2 to 3, with a store for each move.
  rows.txtValue_KeyDown(4, vk::Down);
  rows.txtValue_KeyDown(4, vk::Right);
  EXPECT_EQ(rows.Value(4), 3);
  EXPECT_EQ(rows.Row(4).txtValue.Text(), "3");
  EXPECT_EQ(stored.size(), 2u);
  // Page Up jumps to the maximum without a beep; the step Right from there is the third beep.
  rows.txtValue_KeyDown(9, vk::Prior);
  EXPECT_EQ(rows.Value(9), 50);
  rows.txtValue_KeyDown(9, vk::Right);
  EXPECT_EQ(beeps, 3);
  rows.txtValue_KeyDown(9, vk::Home);
  EXPECT_EQ(rows.Value(9), 50) << "other keys do nothing";
}

TEST_F(ValueRowsTest, FillClampsWithOneBeepAndStoresNothingUntilARowChanges) {
  // Only row 1 is out of range: 20000 becomes 9999, which accounts for the one beep.
  rows.Fill({{1, 20000}, {2, 5}, {4, 8}, {9, 3}});
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(rows.Row(1).txtValue.Text(), "9999");
  EXPECT_TRUE(stored.empty()) << "a fill stores nothing";
  EXPECT_TRUE(rows.Tag.empty());
  // Typing in row 2 stores the whole window, so the 9999 clamped during the fill is recorded only
  // now.
  Type(2, "6");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], (std::vector<int16_t>{9999, 6, 8, 3})) << "every row is stored, the clamped one too";
}

TEST_F(ValueRowsTest, SelectorRowShowsAndNeverStores) {
  // 300 is clamped to 255, and the move calls ShowSelected where another row would call Store.
  Type(0, "300");
  EXPECT_EQ(rows.Value(0), 255);
  EXPECT_EQ(shows, 1);
  // Left steps from 255 to 254, a real move, so it shows again.
  rows.txtValue_KeyDown(0, vk::Left);
  EXPECT_EQ(shows, 2);
  EXPECT_TRUE(stored.empty());
}

TEST(ValueRowVariants, DottedVersionRow) {
  int beeps = 0;
  ValueRows rows([&] { ++beeps; });
  rows.Add(0, {1000, 9999, 1000, ValueRowKind::Dotted});
  int stores = 0;
  rows.Store = [&](int16_t) { ++stores; };
  EXPECT_EQ(rows.Row(0).txtValue.Text(), "1.00.0");
  // The row starts at its minimum of 1000, so Left beeps and changes nothing.
  rows.txtValue_KeyDown(0, vk::Left);
  EXPECT_EQ(beeps, 1);
  rows.txtValue_KeyDown(0, vk::Prior);
  EXPECT_EQ(rows.Row(0).txtValue.Text(), "9.99.9");
  rows.Row(0).txtValue.UserText("1234");
  EXPECT_EQ(rows.Value(0), 9999) << "the text is never read back";
  // Fill does set the value of a dotted row, though typing does not: 1234 is shown as 1.23.4.
  rows.Fill({{0, 1234}});
  EXPECT_EQ(rows.Row(0).txtValue.Text(), "1.23.4");
  EXPECT_EQ(stores, 0) << "read when the window is accepted";
}

TEST(ValueRowVariants, KeyEventSelectorRow) {
  int beeps = 0, shows = 0;
  ValueRows rows([&] { ++beeps; });
  rows.Add(1, {1, 8, 1, ValueRowKind::StoreOnAccept, true});
  rows.ShowSelected = [&](int16_t) { ++shows; };
  // 9 is clamped to 8 with a beep, and the move from 1 to 8 is the only one that shows; both keys
  // below meet the maximum and just beep.
  rows.Row(1).txtValue.UserText("9");
  EXPECT_EQ(rows.Value(1), 8);
  EXPECT_EQ(rows.Row(1).txtValue.Text(), "8");
  EXPECT_EQ(beeps, 1);
  rows.txtValue_KeyDown(1, vk::Right);
  rows.txtValue_KeyDown(1, vk::Down);
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(rows.Value(1), 8);
  EXPECT_EQ(shows, 1);
}

TEST(ValueRowVariants, NoBarRowFloorsAtZeroOnly) {
  int beeps = 0;
  ValueRows rows([&] { ++beeps; });
  // Without a bar the upper limit is not applied to typed text, so 50000 stays although the range
  // ends at 32767.
  rows.Add(3, {0, 32767, 0, ValueRowKind::NoBar});
  auto& text = rows.Row(3).txtValue;
  const std::pair<const char*, const char*> cases[] = {
      {"-5", "0"}, {"abc", "abc"}, {"50000", "50000"}, {"12", "12"}, {"", ""}};
  // Beeps add up over the cases, so the expected count carries on too; only the negative number
  // raises it.
  int want_beeps = 0;
  for (auto [typed, shown] : cases) {
    text.UserText(typed);
    if (std::string(typed) == "-5") ++want_beeps;
    EXPECT_EQ(text.Text(), shown) << typed;
    EXPECT_EQ(beeps, want_beeps) << typed;
  }
  // The last case left the box empty, and Page Up leaves it so.
  rows.txtValue_KeyDown(3, vk::Prior);
  EXPECT_EQ(text.Text(), "");
  EXPECT_FALSE(rows.Row(3).hsValue.Visible());
}

TEST(ValueRowNumbers, Reading) {
  // Blanks around a number are skipped, but one inside it is refused, as are exponents and hex.
  // Halves go to the even neighbour, so .5 gives 0 and -2.5 gives -2. 2147483647 is read, and one
  // more gives no value.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"0", 0},    {"  42 ", 42}, {"+7", 7},          {"-7", -7},          {"2.5", 2},
      {"3.5", 4},  {"-2.5", -2},  {".5", 0},          {"1.", 1},           {"2147483647", 2147483647},
      {"", {}},    {" ", {}},     {"-", {}},          {"+", {}},           {"1a", {}},
      {"1e3", {}}, {"0x10", {}},  {"2147483648", {}}, {"-2147483649", {}}, {"1 2", {}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ReadRowNumber(text), want) << '"' << text << '"';
  // The digits split as one, two and one: 1, 23 and 4.
  EXPECT_EQ(DottedVersion(1234), "1.23.4");
  EXPECT_EQ(DottedVersion(1000), "1.00.0");
}

}  // namespace
}  // namespace velna::editor
