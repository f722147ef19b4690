// The windows beside the map: docking to each side and the cut each takes from the map,
// given back exactly on closing; the start windows; the equipment slots.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/layer5/cls_layer5.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/gameplay/skills.h"
#include "runtime/startup/new_game.h"
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime {
namespace {

using testing::InventoryFixture;

// The visible map area: x, y, width, height.
using MapArea = std::array<int32_t, 4>;

// Opens and closes the inventory, skills and info windows and measures what each leaves of the
// map. A component's Container picks the side, opening stores the window's place and size in the
// component and shrinks the map layer's clip, and closing returns that window's own share. The
// constructor brings all three components to the same undocked, closed state and then keeps the
// clip as full, the area that tests expect back. The inventory and skills windows share MenuPage,
// 2 and 1, while the info panel has its own flag.
struct SideWindows : InventoryFixture {
  SideWindows() {
    // These sizes are behind the expected areas: the info panel cuts 200 from a side or 120 from
    // the top or bottom, and the skills window 300 or 100.
    ctx().Resources.CharInfoSkin = Solid(200, 120, kPanelBack);
    ctx().Resources.SkillsSkin = Solid(300, 100, kPanelBack);
    // The skills window does not open for a player without skills.
    LearnSkill(ctx(), "베기", false);
    ctx().Ui.MenuPage = 0;
    for (const int16_t k : {kInventoryWindowComponent, kSkillsWindowComponent, kInfoPanelComponent}) {
      ScreenComponentRecord& c = C(k);
      c.Container = 0;
      c.PauseWhileOpen = 0;
      c.ShowAtStart = 0;
      // A size of -1 takes the skin's size on opening.
      c.Width = c.Height = -1;
    }
    // Taken last, when nothing is docked.
    full = Now();
  }
  ScreenComponentRecord& C(int16_t k) { return ctx().Game.GameInfo.Components[static_cast<size_t>(k)]; }
  MapArea Now() {
    const clsLayer5& m = *ctx().Map.MapLayer;
    return {m.ClipX(), m.ClipY(), m.ClipWidth(), m.ClipHeight()};
  }
  MapArea full;
};

TEST(SideWindowDocking, EachContainerTakesItsSideAndGivesItBack) {
  struct Case {
    int16_t container;
    MapArea docked;               // relative to the full clip of 640 x 480 at (0, 0)
    std::array<int16_t, 2> at;    // where the window stands
  };
  // The panel is 200 x 120. At the bottom or top 480 - 120 leaves 360 rows, and at a side 640 -
  // 200 leaves 440 columns. At the top and left the map's origin moves as well.
  const Case cases[] = {
      {0, {0, 0, 640, 480}, {33, 44}},   // stays where its component says
      {1, {0, 0, 640, 360}, {0, 360}},   // bottom: at the map's left edge
      {2, {0, 120, 640, 360}, {0, 0}},
      {3, {200, 0, 440, 480}, {0, 0}},
      {4, {0, 0, 440, 480}, {440, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.container);
    SideWindows f;
    ASSERT_EQ(f.full, (MapArea{0, 0, 640, 480}));
    ScreenComponentRecord& c = f.C(kInfoPanelComponent);
    c.Container = k.container;
    // Only container 0 keeps this position. Docking overwrites it.
    c.X = 33;
    c.Y = 44;
    OpenInfoPanel(f.ctx());
    EXPECT_TRUE(f.ctx().Ui.InfoPanelOpen);
    EXPECT_EQ(f.Now(), k.docked);
    EXPECT_EQ(c.X, k.at[0]);
    EXPECT_EQ(c.Y, k.at[1]);
    EXPECT_EQ(c.Width, 200) << "the skin's size is stored";
    EXPECT_EQ(c.Height, 120);
    CloseInfoPanel(f.ctx());
    EXPECT_FALSE(f.ctx().Ui.InfoPanelOpen);
    EXPECT_EQ(f.Now(), f.full);
  }
}

TEST(SideWindowDocking, AGivenSizeIsKeptAndCutsTheMap) {
  SideWindows f;
  ScreenComponentRecord& c = f.C(kInfoPanelComponent);
  c.Container = 3;
  // Only the width is given. The height is still -1 and comes from the skin, and the map keeps 640
  // - 150 = 490 columns.
  c.Width = 150;
  OpenInfoPanel(f.ctx());
  EXPECT_EQ(f.Now(), (MapArea{150, 0, 490, 480}));
  EXPECT_EQ(c.Width, 150);
  EXPECT_EQ(c.Height, 120);
}

TEST(SideWindowDocking, ABottomWindowAfterALeftOneStartsAtTheMapsLeftEdge) {
  SideWindows f;
  f.C(kInfoPanelComponent).Container = 3;
  f.C(kSkillsWindowComponent).Container = 1;
  OpenInfoPanel(f.ctx());
  OpenSkillsWindow(f.ctx());
  EXPECT_EQ(f.ctx().Ui.MenuPage, 1);
  // The panel has already taken 200 columns on the left, so the map's left edge, where a bottom
  // window starts, is 200. Its top is 480 - 100 = 380.
  EXPECT_EQ(f.C(kSkillsWindowComponent).X, 200);
  EXPECT_EQ(f.C(kSkillsWindowComponent).Y, 380);
  EXPECT_EQ(f.Now(), (MapArea{200, 0, 440, 380}));
  CloseInfoPanel(f.ctx());
  // The panel's columns come back while the 100 rows under the skills window stay cut.
  EXPECT_EQ(f.Now(), (MapArea{0, 0, 640, 380}));
  CloseSkillsWindow(f.ctx());
  EXPECT_EQ(f.Now(), f.full);
  EXPECT_EQ(f.ctx().Ui.MenuPage, 0);
  EXPECT_TRUE(f.ctx().Run.WaitKeyRelease);
}

TEST(SideWindowDocking, OpeningTwiceCutsOnceAndEachCloseGivesBackItsOwnCut) {
  SideWindows f;
  f.C(kInfoPanelComponent).Container = 3;
  f.C(kInventoryWindowComponent).Container = 3;
  OpenInfoPanel(f.ctx());
  OpenInfoPanel(f.ctx());
  EXPECT_EQ(f.Now(), (MapArea{200, 0, 440, 480}));
  OpenInventoryWindow(f.ctx());
  // The inventory window is 206 wide, so both cuts add up to 406 on the left and leave 640 - 406 =
  // 234.
  EXPECT_EQ(f.Now(), (MapArea{406, 0, 234, 480}));
  CloseInfoPanel(f.ctx());
  EXPECT_EQ(f.Now(), (MapArea{206, 0, 434, 480})) << "the inventory's cut stays";
  CloseInfoPanel(f.ctx());
  EXPECT_EQ(f.Now(), (MapArea{206, 0, 434, 480})) << "a closed window gives back nothing";
  CloseInventoryWindow(f.ctx());
  EXPECT_EQ(f.Now(), f.full);
}

TEST(SideWindowDocking, ANewGameClearsTheCutsAndReopensTheStartWindowsOnce) {
  SideWindows f;
  ScreenComponentRecord& inventory = f.C(kInventoryWindowComponent);
  inventory.Container = 4;
  inventory.ShowAtStart = 1;
  f.C(kInfoPanelComponent).Container = 3;
  OpenInventoryWindow(f.ctx());
  OpenInfoPanel(f.ctx());
  // One window at each side: 200 from the left and 206 from the right leave 234 columns starting
  // at 200.
  EXPECT_EQ(f.Now(), (MapArea{200, 0, 234, 480}));
  f.h.boxes.Expect(ui::MsgAnswer::Ok);  // the fixture has no player sheet
  StartNewGame(f.ctx(), true, false, false);
  EXPECT_EQ(f.ctx().Ui.MenuPage, 2);
  EXPECT_FALSE(f.ctx().Ui.InfoPanelOpen) << "the new game closes the panel";
  EXPECT_EQ(f.Now(), (MapArea{0, 0, 434, 480})) << "the inventory cut once";
  CloseInventoryWindow(f.ctx());
  EXPECT_EQ(f.Now(), f.full);
}

TEST(SideWindowDocking, AWindowLeftOpenByANewGameGivesBackNothingOnClosing) {
  SideWindows f;
  f.C(kInventoryWindowComponent).Container = 4;
  OpenInventoryWindow(f.ctx());
  f.h.boxes.Expect(ui::MsgAnswer::Ok);  // the fixture has no player sheet
  StartNewGame(f.ctx(), true, false, false);
  EXPECT_EQ(f.Now(), f.full) << "the cut is cleared";
  // The window is still open but its cut is already gone. Giving back 206 once more would make the
  // map 846 wide.
  CloseInventoryWindow(f.ctx());
  EXPECT_EQ(f.Now(), f.full);
  OpenInventoryWindow(f.ctx());
  EXPECT_EQ(f.Now(), (MapArea{0, 0, 434, 480}));
}

// The new game's money and equipment, not the last game's, in the window it leaves open.
TEST(SideWindowDocking, AWindowLeftOpenByANewGameShowsTheNewGame) {
  SideWindows f;
  f.ctx().Game.Money = 100;
  f.P().Equipment[0] = "검";
  OpenInventoryWindow(f.ctx());
  ASSERT_TRUE(f.ctx().Gameplay.MoneyLabel.Caption().ends_with(" 100"));
  ASSERT_EQ(f.ctx().Gameplay.EquipNameLabels[0].Caption(), "검");
  // Puts another message in the window, so the prompt expected at the end shows that the new game
  // reset it.
  ShowItemWindowMessage(f.ctx(), "검을(를) 장착합니다.");
  f.h.boxes.Expect(ui::MsgAnswer::Ok);  // the fixture has no player sheet
  StartNewGame(f.ctx(), true, false, false);
  ASSERT_EQ(f.ctx().Ui.MenuPage, 2);
  EXPECT_TRUE(f.ctx().Gameplay.MoneyLabel.Caption().ends_with(" 0")) << f.ctx().Gameplay.MoneyLabel.Caption();
  EXPECT_EQ(f.ctx().Gameplay.EquipNameLabels[0].Caption(), " ");
  EXPECT_EQ(f.Message(), f.ctx().Resources.InventoryPromptA);
}

TEST(SideWindows, TheInventoryWindowOpensOnItsStandingMessage) {
  SideWindows f;
  f.ctx().Ui.BalloonTimer = 4;
  f.P().Equipment[0] = "검";
  ShowItemWindowMessage(f.ctx(), "다른 말");
  OpenInventoryWindow(f.ctx());
  EXPECT_EQ(f.ctx().Ui.MenuPage, 2);
  EXPECT_EQ(f.Message(), f.ctx().Resources.InventoryPromptA);
  EXPECT_EQ(f.ctx().Gameplay.EquipNameLabels[0].Caption(), "검");
  EXPECT_EQ(f.ctx().Ui.BalloonTimer, 0);
}

TEST(SideWindows, PausingWindowsPauseWhileOpen) {
  SideWindows f;
  f.C(kInventoryWindowComponent).PauseWhileOpen = 1;
  OpenInventoryWindow(f.ctx());
  EXPECT_TRUE(f.ctx().Run.Paused);
  CloseInventoryWindow(f.ctx());
  EXPECT_FALSE(f.ctx().Run.Paused);
  f.C(kSkillsWindowComponent).PauseWhileOpen = 2;  // only 1 pauses
  OpenSkillsWindow(f.ctx());
  EXPECT_FALSE(f.ctx().Run.Paused);
}

TEST(SideWindows, TheSkillsWindowDoesNotOpenWithoutSkills) {
  SideWindows f;
  // Undoes the skill learned in the constructor, then refills the list so that it has no rows
  // either.
  f.P().Skills.fill("");
  f.ctx().Game.SkillListCount = 0;
  FillSkillList(f.ctx(), false);
  // Docked, so that a window opened by mistake would also show as a cut in the map.
  f.C(kSkillsWindowComponent).Container = 3;
  // Drops the sounds recorded so far, leaving only the one made by the refusal.
  f.calls.clear();
  OpenSkillsWindow(f.ctx());
  EXPECT_EQ(f.ctx().Ui.MenuPage, 0);
  EXPECT_EQ(f.Now(), f.full);
  EXPECT_EQ(f.Sounds(), std::vector<std::string>{f.ctx().Game.GameInfo.BasicSound});
}

TEST(SideWindows, StartWindowsOpenInOrder) {
  SideWindows f;
  f.C(kInventoryWindowComponent).ShowAtStart = 1;
  f.C(kSkillsWindowComponent).ShowAtStart = 1;
  f.C(kInfoPanelComponent).ShowAtStart = 1;
  // The inventory and skills windows write the same MenuPage, so its final value tells which of
  // them came last.
  ReopenStartWindows(f.ctx());
  EXPECT_EQ(f.ctx().Ui.MenuPage, 1) << "the skills window opened last";
  EXPECT_TRUE(f.ctx().Ui.InfoPanelOpen);
}

TEST(EquipmentSlots, NamesAndIconsOfTheEquippedItems) {
  SideWindows f;
  // The default layout: icons at x 17 from y 340 on, names at x 40.
  for (int16_t k = 0; k < 5; ++k) {
    f.C(static_cast<int16_t>(11 + k)).Visible = 1;
    f.C(static_cast<int16_t>(16 + k)).Visible = 1;
  }
  f.ctx().Game.Items[1].IconIndex = 8;  // 검: the icon at (16, 16)
  f.P().Equipment[0] = "검";
  f.P().Equipment[1] = "사라진 갑옷";
  DrawEquipmentSlots(f.ctx());
  // A reference, so the check after the second drawing reads the new captions.
  const auto& labels = f.ctx().Gameplay.EquipNameLabels;
  EXPECT_EQ(labels[0].Caption(), "검");
  EXPECT_EQ(labels[1].Caption(), " ") << "a name not in the items";
  EXPECT_EQ(labels[2].Caption(), " ");
  const clsDirectDraw& window = *f.ctx().Resources.InventoryWindowSurface;
  // Both points lie 3 pixels in from the icons' left edge at 17. Row 343 falls in the first slot's
  // icon and row 368 in the second slot, whose item is unknown.
  EXPECT_EQ(f.ColourAt(window, 20, 343), f.AsShown(testing::Rgb(40, 40, 128)));
  EXPECT_EQ(f.ColourAt(window, 20, 368), f.AsShown(InventoryFixture::kInventoryBack)) << "no icon";

  // Unequipping clears the icon.
  f.P().Equipment[0].clear();
  DrawEquipmentSlots(f.ctx());
  EXPECT_EQ(labels[0].Caption(), " ");
  EXPECT_EQ(f.ColourAt(window, 20, 343), f.AsShown(InventoryFixture::kInventoryBack));
}

}  // namespace
}  // namespace velna::runtime
