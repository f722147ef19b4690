// The panels as they are composed: faces and gauges by HP, the bonus cursor and the colours
// of numbers, the marks, the item information box, the inventory window's lines; golden
// images pin whole panels.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/gameplay/character_marks.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/gameplay/panels.h"
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime {
namespace {

using testing::GameplayFixture;
using testing::InventoryFixture;
using testing::Rgb;

// Composes the panels into off-screen surfaces and checks their pixels. Most tests set a few
// values of the player, draw, and count a colour inside the rectangle of a layout component. The
// fixture gives faces, gauges and marks colours of their own, so a count shows which part was
// drawn and how far it reaches. Text is checked by its colour instead of its shape. Redraw tests
// draw a long text before a short one to catch leftovers, and the golden images pin whole surfaces
// by a hash.
const clsDirectDraw& Panel(GameplayFixture& f) { return *f.ctx().Resources.InfoPanelSurface; }

// Pixels of a colour in a rectangle of a surface.
int Count(GameplayFixture& f, const clsDirectDraw& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) {
  // The right and bottom edges are exclusive, so a filled area of 76 by 6 counts as 76 * 6.
  int n = 0;
  for (int32_t j = y; j < y + h; ++j)
    for (int32_t i = x; i < x + w; ++i) n += f.ColourAt(s, i, j) == rgb;
  return n;
}

TEST(GaugeLength, ScaledRoundedHalfToEvenAndClamped) {
  const struct {
    int64_t max, value;
    int32_t length;
  } cases[] = {{100, 100, 76}, {100, 50, 38}, {3, 1, 25}, {8, 1, 10}, {8, 3, 28}, {100, 150, 76},
               {100, -5, 0},   {0, 5, 0},     {-4, 2, 0}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(GaugeLength(76, c.max, c.value), c.length) << c.max << " " << c.value;
  EXPECT_EQ(GaugeLength(29, 100, 100), 29);
  // 29 / 100 * 50 falls just under 14.5 in binary: the length is 15, as the formula gives.
  EXPECT_EQ(GaugeLength(29, 100, 50), 15);
  EXPECT_EQ(GaugeLength(76, 8, 1), 10) << "9.5 exactly: to even";
}

// The status part at HP V of 100 (MP 20 of 40): the face's expression and the HP fill.
TEST(StatusPanel, FacesAndGaugesFollowHp) {
  const struct {
    int32_t vital;
    int32_t expression;  // -1 none
    // Width in pixels out of 76: HP 30 gives 22.8 and so 23, HP 81 gives 61.56 and so 62.
    int32_t fill;
  } cases[] = {{0, 4, 0},  {10, 4, 8},  {30, 3, 23}, {40, 2, 30}, {60, 1, 46},
               {80, 0, 61}, {81, -1, 62}, {100, -1, 76}, {-5, -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vital);
    GameplayFixture f;
    f.P().Vital = c.vital;
    DrawStatusPanel(f.ctx());
    const ScreenComponentRecord& face = Component(f.ctx(), 32);
    // The expression covers the middle of the 64 pixel face but not its corner, so the middle
    // tells the expression and the corner, checked below, the face under it. Without an expression
    // the middle shows the face's colour too.
    const uint32_t middle = f.ColourAt(Panel(f), face.X + 32, face.Y + 32);
    EXPECT_EQ(middle, c.expression >= 0 ? GameplayFixture::ExpressionColour(c.expression)
                                        : testing::WidgetFixture::FaceColour(1));
    EXPECT_EQ(f.ColourAt(Panel(f), face.X + 2, face.Y + 2), testing::WidgetFixture::FaceColour(1)) << "the face";
    const ScreenComponentRecord& hp = Component(f.ctx(), 33);
    EXPECT_EQ(f.ColourAt(Panel(f), hp.X, hp.Y), GameplayFixture::kGaugeFrame);
    // The rectangle is 78 wide, two more than the longest fill, so a bar that runs too far is
    // counted as well.
    EXPECT_EQ(Count(f, Panel(f), hp.X + 2, hp.Y + 2, 78, 6, GameplayFixture::kHpFill), c.fill * 6);
    const ScreenComponentRecord& mp = Component(f.ctx(), 34);
    // MP stays at 20 of 40 in these cases: half of 76 is 38, whatever HP does.
    EXPECT_EQ(Count(f, Panel(f), mp.X + 2, mp.Y + 2, 78, 6, GameplayFixture::kMpFill), 38 * 6);
  }
}

// The face and the gauges follow their component's Visible like every other part: a layout
// that hides them shows the panel's skin there, as the author's preview does.
TEST(StatusPanel, HiddenFaceAndGaugesAreNotDrawn) {
  for (const size_t hidden : {32, 33, 34}) {
    SCOPED_TRACE(hidden);
    GameplayFixture f;
    f.ctx().Game.GameInfo.Components[hidden].Visible = 0;
    // Drawn first because the status part goes onto the same surface, on top of it.
    DrawCharacterInfoPanel(f.ctx(), false);
    DrawStatusPanel(f.ctx());
    const ScreenComponentRecord& face = Component(f.ctx(), 32);
    const ScreenComponentRecord& hp = Component(f.ctx(), 33);
    const ScreenComponentRecord& mp = Component(f.ctx(), 34);
    // Comparing the two conditions checks both ways at once: the hidden part leaves no pixel, and
    // the parts that are not hidden are still there.
    EXPECT_EQ(Count(f, Panel(f), face.X, face.Y, 64, 64, testing::WidgetFixture::FaceColour(1)) == 0, hidden == 32);
    EXPECT_EQ(Count(f, Panel(f), hp.X, hp.Y, 80, 8, GameplayFixture::kGaugeFrame) == 0, hidden == 33);
    EXPECT_EQ(Count(f, Panel(f), hp.X + 2, hp.Y + 2, 78, 6, GameplayFixture::kHpFill) == 0, hidden == 33);
    EXPECT_EQ(Count(f, Panel(f), mp.X, mp.Y, 80, 8, GameplayFixture::kGaugeFrame) == 0, hidden == 34);
    EXPECT_EQ(Count(f, Panel(f), mp.X + 2, mp.Y + 2, 78, 6, GameplayFixture::kMpFill) == 0, hidden == 34);
  }
}

TEST(StatusPanel, AMaximumOfZeroDrawsNoFill) {
  GameplayFixture f;
  f.P().MaxMana = 0;
  f.P().Mana = 5;
  DrawStatusPanel(f.ctx());
  const ScreenComponentRecord& mp = Component(f.ctx(), 34);
  // 5 of 0 has no ratio; the gauge must come out empty instead of dividing by zero or filling up.
  EXPECT_EQ(Count(f, Panel(f), mp.X + 2, mp.Y + 2, 78, 6, GameplayFixture::kMpFill), 0);
}

TEST(StatusPanel, AShorterNumberLeavesNoDigitOfTheLongerOne) {
  GameplayFixture f;
  f.P().ExpRemaining = 123456;
  f.P().Kills = 98765;
  DrawCharacterInfoPanel(f.ctx(), false);
  DrawStatusPanel(f.ctx());
  const ScreenComponentRecord& exp = Component(f.ctx(), 37);
  const uint32_t text = static_cast<uint32_t>(exp.BackColor);
  // Counting starts 30 pixels in, beyond the reach of a one-digit number, so pixels found here
  // belong to the long number.
  const int wide = Count(f, Panel(f), exp.X + 30, exp.Y, 60, 16, text);
  ASSERT_GT(wide, 0) << "digits 4 to 6 stand past 30 pixels";
  f.P().ExpRemaining = 7;
  f.P().Kills = 1;
  // Only the status part is drawn again, so it has to clear the old digits itself and cannot rely
  // on the whole panel being redrawn.
  DrawStatusPanel(f.ctx());
  EXPECT_EQ(Count(f, Panel(f), exp.X + 30, exp.Y, 60, 16, text), 0) << "the wider old number is erased";
  const ScreenComponentRecord& kills = Component(f.ctx(), 38);
  EXPECT_EQ(Count(f, Panel(f), kills.X + 30, kills.Y, 60, 16, static_cast<uint32_t>(kills.BackColor)), 0);
}

TEST(StatusPanel, BattleModeDrawsThePlayersMark) {
  GameplayFixture f;
  int marks = 0;
  f.ctx().Calls.DrawPlayerMark = [&marks](RuntimeContext&) { ++marks; };
  DrawStatusPanel(f.ctx());
  f.ctx().Game.BattleMode = true;
  DrawStatusPanel(f.ctx());
  // Two draws but one mark: the first was made outside battle mode.
  EXPECT_EQ(marks, 1);
}

TEST(CharacterInfoPanel, BonusPointsColourAndCursor) {
  for (int16_t points : {0, 1}) {
    for (uint8_t selection : {uint8_t{0}, uint8_t{3}}) {
      SCOPED_TRACE(std::to_string(points) + " " + std::to_string(selection));
      GameplayFixture f;
      f.P().BonusPoints = points;
      f.ctx().Gameplay.InfoPanelSelection = selection;
      DrawCharacterInfoPanel(f.ctx(), false);
      const ScreenComponentRecord& bonus = Component(f.ctx(), 35);
      const int back = Count(f, Panel(f), bonus.X, bonus.Y, 20, 16, static_cast<uint32_t>(bonus.BackColor));
      const int fore = Count(f, Panel(f), bonus.X, bonus.Y, 20, 16, static_cast<uint32_t>(bonus.ForeColor));
      // The number takes the component's BackColor when there are no points and its ForeColor when
      // there are some.
      EXPECT_EQ(back > 0, points == 0);
      EXPECT_EQ(fore > 0, points == 1);
      for (size_t k : {size_t{41}, size_t{46}}) {
        const ScreenComponentRecord& c = Component(f.ctx(), k);
        // Selection 0 puts the cursor at component 41 and selection 3 at 46. Both places are
        // checked in each run, so a cursor at the wrong one fails, and without points neither may
        // have it.
        const bool marked = points > 0 && (selection == 0 ? k == 41 : k == 46);
        // The cursor's pixel lies 6 to the left of the component and 5 above it.
        EXPECT_EQ(f.ColourAt(Panel(f), c.X - 6, c.Y - 5) == GameplayFixture::kCursor, marked) << k;
      }
    }
  }
}

TEST(CharacterInfoPanel, ResistancesShowMaxZeroOrTheNumber) {
  GameplayFixture f;
  f.P().ResistFire = 100;
  f.P().ResistIce = 0;
  f.P().ResistLightning = 35;
  DrawCharacterInfoPanel(f.ctx(), false);
  const ScreenComponentRecord& fire = Component(f.ctx(), 47);
  const ScreenComponentRecord& ice = Component(f.ctx(), 48);
  const ScreenComponentRecord& bolt = Component(f.ctx(), 49);
  // Each form has its own colour, which is how the test tells them apart: ForeColor at 100, Color3
  // at 0 and BackColor for a number between.
  EXPECT_GT(Count(f, Panel(f), fire.X, fire.Y, 60, 16, static_cast<uint32_t>(fire.ForeColor)), 0) << "MAX";
  EXPECT_GT(Count(f, Panel(f), ice.X, ice.Y, 60, 16, static_cast<uint32_t>(ice.Color3)), 0) << "ZERO";
  EXPECT_GT(Count(f, Panel(f), bolt.X, bolt.Y, 60, 16, static_cast<uint32_t>(bolt.BackColor)), 0) << "35";
  EXPECT_EQ(Count(f, Panel(f), bolt.X, bolt.Y, 60, 16, static_cast<uint32_t>(bolt.Color3)), 0);
}

TEST(Marks, BarsByHpAndMp) {
  GameplayFixture f;
  clsCharacters& me = *f.ctx().Engine.Characters[0];
  const clsDirectDraw& mark = me.CharMarkSurface();
  f.P().Vital = 100;
  f.P().Mana = 0;
  DrawPlayerMark(f.ctx());
  EXPECT_EQ(f.ColourAt(mark, 34, 0), GameplayFixture::kMarkFrame);
  // A full bar is 29 pixels long and 2 high; the rectangle is one pixel wider to catch a bar that
  // is too long.
  EXPECT_EQ(Count(f, mark, 35, 1, 30, 2, GameplayFixture::kMarkHp), 29 * 2);
  EXPECT_EQ(Count(f, mark, 35, 4, 30, 2, GameplayFixture::kMarkMp), 0) << "MP 0 draws no bar";
  f.P().Vital = 50;
  f.P().Mana = 40;
  DrawPlayerMark(f.ctx());
  // 15 after a full bar of 29: the second draw must also clear the part that HP lost.
  EXPECT_EQ(Count(f, mark, 35, 1, 30, 2, GameplayFixture::kMarkHp), 15 * 2);
  EXPECT_EQ(Count(f, mark, 35, 4, 30, 2, GameplayFixture::kMarkMp), 29 * 2);

  NPCRecord n;
  n.Vital = 40;
  n.CurrentVital = 10;
  f.ctx().Map.NPCs = {n};
  auto& characters = f.ctx().Engine.Characters;
  // The character of NPC 0 stands at index 8, so the vector needs nine places.
  characters.resize(9);
  characters[8] = std::make_unique<clsCharacters>(f.ctx().Engine);
  characters[8]->Initialize("적", "", f.ctx().Map.MapLayer.get(), 0, 0, f.char_sheet.get(), true, 4, 4, 2, 6, 8);
  DrawNPCMark(f.ctx(), 0);
  const clsDirectDraw& npc = characters[8]->CharMarkSurface();
  EXPECT_EQ(Count(f, npc, 35, 1, 30, 2, GameplayFixture::kMarkNpc), 7 * 2) << "29 - 29/40*30 = 7.25";
  EXPECT_EQ(f.ColourAt(npc, 34, 6), GameplayFixture::kMarkFrame) << "the NPC's frame";
  DrawNPCMark(f.ctx(), 5);  // no such NPC: nothing happens
}

TEST(ItemInfoBox, BaseAndExtendedValues) {
  InventoryFixture f;
  ItemRecord& sword = f.ctx().Game.Items[1];
  // Values of 0 are left out but their separator stays, so without Vital the text starts with two
  // spaces.
  EXPECT_EQ(ItemBaseValuesText(f.ctx(), 1), "  Offense +5");
  // Negative values are shown with their own sign, and Vital then comes first, directly at the
  // start of the text.
  sword.Vital = -3;
  sword.Defense = 2;
  EXPECT_EQ(ItemBaseValuesText(f.ctx(), 1), "Vital -3  Offense +5  Defense +2");
  EXPECT_EQ(ItemBaseValuesText(f.ctx(), 6), "") << "all values 0";
  EXPECT_EQ(ItemBaseValuesText(f.ctx(), 99), "") << "outside the table";
}

// Golden images: each case composes a panel and pins its pixels.
struct GoldenCase {
  const char* name;
  // Returns a reference to a surface held by the fixture's context, so the fixture must outlive
  // its use.
  std::function<const clsDirectDraw&(InventoryFixture&)> compose;
  // Depends on each value set in compose and on the fixture's layout and colours; a deliberate
  // change to one of them needs a new hash.
  uint64_t hash;
};

TEST(Panels, GoldenImages) {
  const GoldenCase cases[] = {
      {"character info, bonus points, resistances",
       [](InventoryFixture& f) -> const clsDirectDraw& {
         PlayerRecord& p = f.P();
         p.Name = "미라";
         p.BonusPoints = 2;
         p.OffenseBonus = 5;
         p.ResistFire = 120;
         p.ResistLightning = 15;
         p.ExpRemaining = 340;
         p.Kills = 12;
         f.ctx().Gameplay.InfoPanelSelection = 2;
         DrawCharacterInfoPanel(f.ctx(), false);
         DrawStatusPanel(f.ctx());
         return *f.ctx().Resources.InfoPanelSurface;
       },
       0xd818036141678baaull},
      {"status at HP 30",
       [](InventoryFixture& f) -> const clsDirectDraw& {
         f.P().Vital = 30;
         DrawCharacterInfoPanel(f.ctx(), false);
         DrawStatusPanel(f.ctx());
         return *f.ctx().Resources.InfoPanelSurface;
       },
       0xeed17d3bf98d8a44ull},
      {"item box of a ring with resistances",
       [](InventoryFixture& f) -> const clsDirectDraw& {
         ItemRecord& ring = f.ctx().Game.Items[4];
         ring.Description = "빛나는 반지//어둠을 밝힌다";
         ring.ResistFire = 100;
         ring.ResistIce = -20;
         ring.Defense = 3;
         DrawItemInfoBox(f.ctx(), "반지");
         return *f.ctx().Resources.ItemInfoSurface;
       },
       0x987f5d22fa0d4d77ull},
      {"inventory window lines",
       [](InventoryFixture& f) -> const clsDirectDraw& {
         f.ctx().Game.Money = 1234;
         DrawMoneyLabel(f.ctx(), 0);
         ShowItemWindowMessage(f.ctx(), "검을(를) 장착 합니다.");
         return *f.ctx().Resources.InventoryWindowSurface;
       },
       0x344db94463400252ull},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryFixture f;
    const clsDirectDraw& panel = c.compose(f);
    // Dumped before the comparison, so the image can be looked at when the hash differs.
    f.DumpSurface(panel, c.name);
    const uint64_t hash = GameplayFixture::Hash(panel);
    // On a mismatch the new hash is printed in the form in which the table above writes it.
    EXPECT_EQ(hash, c.hash) << std::hex << "0x" << hash << "ull";
  }
}

TEST(InventoryWindowLines, MoneyAndMessageLines) {
  InventoryFixture f;
  f.ctx().Game.Money = 77;
  DrawMoneyLabel(f.ctx(), 0);
  EXPECT_EQ(f.ctx().Gameplay.MoneyLabel.Caption(), "현재 소지금 - 은 77");
  ShowItemWindowMessage(f.ctx(), "");
  // An empty message is stored as a single space.
  EXPECT_EQ(f.Message(), " ");
  ShowItemWindowMessage(f.ctx(), "짧다");
  // The old, longer text is gone: only the skin and the new text are left under the line.
  const ScreenComponentRecord& line = Component(f.ctx(), 9);
  // The long text comes first, so the short one after it has something to erase; the count starts
  // 60 pixels in, past the end of the short text.
  ShowItemWindowMessage(f.ctx(), "아주 아주 긴 안내문입니다");
  ShowItemWindowMessage(f.ctx(), "짧다");
  EXPECT_EQ(Count(f, *f.ctx().Resources.InventoryWindowSurface, line.X + 60, line.Y, 100, 12,
                  static_cast<uint32_t>(line.BackColor)),
            0);
}

// The standing message breaks at its "//" mark and keeps to its component's width; the
// shop's shorter message after it leaves no tail of it anywhere on the window.
TEST(InventoryWindowLines, TheStandingMessageKeepsToItsComponentAndGoesWhole) {
  InventoryFixture f;
  const ScreenComponentRecord& line = Component(f.ctx(), 9);
  // A reference to the live label: its lines, width and height change with each message shown.
  const clsTarvexLabel& label = f.ctx().Gameplay.ItemWindowLabel;
  const clsDirectDraw& window = *f.ctx().Resources.InventoryWindowSurface;
  const uint32_t text = static_cast<uint32_t>(line.BackColor);
  ShowItemWindowMessage(f.ctx(), "인벤토리입니다. // Enter, Space, Esc, V");
  ASSERT_GE(label.Lines().size(), 2u);
  EXPECT_EQ(label.Lines()[0], "인벤토리입니다. ");
  for (const std::string& l : label.Lines()) EXPECT_EQ(l.find("//"), std::string::npos) << l;
  EXPECT_LE(label.Width(), line.Width + label.LineHeight()) << "at most one character past the component";
  // Copied now, because after the next message the label reports the height of the short text, and
  // the area of the old one could no longer be checked.
  const int32_t drawn_height = label.Height();
  // Makes sure that the long message left pixels at all; otherwise the zero counts below would
  // prove nothing.
  ASSERT_GT(Count(f, window, line.X, line.Y, window.Width() - line.X, drawn_height, text), 0);
  ShowItemWindowMessage(f.ctx(), "짧다");
  const int32_t right = line.X + label.Width();
  // From the end of the new text to the window's edge, over the height of the old message; the
  // next check covers the band below the new text.
  EXPECT_EQ(Count(f, window, right, line.Y, window.Width() - right, drawn_height, text), 0) << "no tail";
  EXPECT_EQ(Count(f, window, line.X, line.Y + label.Height(), window.Width() - line.X, drawn_height - label.Height(),
                  text),
            0)
      << "no second line";
}

}  // namespace
}  // namespace velna::runtime
