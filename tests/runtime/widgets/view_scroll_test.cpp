// The script's view scroll step by step, and the cuts docked windows take from the map view.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/view_scroll.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime {
namespace {

using testing::ScreenFixture;

// The fixture's map is 30 x 20 tiles: centres run from (288, 208) to (608, 368).
struct ViewScrollTest : ::testing::Test {
  RuntimeContext& ctx() { return f.ctx(); }
  clsLayer5& map() { return *ctx().Map.MapLayer; }
  // GetCurrentCenterXY answers through its two reference parameters; the pair lets a case compare
  // both coordinates in one expectation.
  std::pair<int32_t, int32_t> Centre() {
    int32_t x = 0, y = 0;
    map().GetCurrentCenterXY(x, y);
    return {x, y};
  }
  // Steps until the scroll ends (at most 1000); the centres passed.
  std::vector<std::pair<int32_t, int32_t>> Steps() {
    std::vector<std::pair<int32_t, int32_t>> seen;
    // A ViewScrollState of 0 ends the loop. The bound of 1000 turns a scroll that never ends into
    // a failed comparison instead of a hung test.
    for (int i = 0; i < 1000 && ctx().Entry.ViewScrollState != 0; ++i) {
      StepViewScroll(ctx());
      // Read after the step, so the list leaves out the starting centre and closes with the centre
      // where the scroll stopped.
      seen.push_back(Centre());
    }
    return seen;
  }
  ScreenFixture f;
};

// One request made from centre (400, 300), with the ViewScrollState it must leave behind.
struct DirectionCase {
  int32_t x, y;
  int16_t direction;
};

TEST_F(ViewScrollTest, TheDirectionComesFromTheRequestedPointBeforeItIsKeptInside) {
  // Seen from (400, 300), 1 is down, 2 up, 3 left and 4 right; 5 to 8 are the diagonals down-left,
  // up-left, up-right and down-right. The first row has no distance at all and still gives 1, so a
  // request always starts a scroll here.
  const DirectionCase cases[] = {
      {400, 300, 1}, {400, 400, 1}, {400, 250, 2}, {350, 300, 3}, {500, 300, 4},
      {350, 350, 5}, {350, 250, 6}, {500, 250, 7}, {500, 350, 8}, {0, 300, 3},
  };
  for (const DirectionCase& c : cases) {
    map().SetCenterTo(400, 300, 32, 32);
    // No step runs between the cases, so from the second row on each request meets a scroll still
    // pending and has to replace its direction.
    ScrollViewTo(ctx(), c.x, c.y, 4);
    EXPECT_EQ(ctx().Entry.ViewScrollState, c.direction) << c.x << "," << c.y;
    const ViewScrollValues& v = ctx().ViewScroll;
    EXPECT_EQ(v.ScrollCentreX, 400);
    EXPECT_EQ(v.ScrollCentreY, 300);
    EXPECT_EQ(v.ScrollStep, 4);
    EXPECT_EQ(v.Unused3, -1);
    EXPECT_EQ(v.Unused4, -1);
    EXPECT_EQ(Centre(), (std::pair<int32_t, int32_t>{400, 300})) << "the view does not move in this call";
  }
  // The target is kept inside on each axis by itself: 10 becomes 288 and 20 becomes 208.
  ScrollViewTo(ctx(), 10, 20, 4);
  EXPECT_EQ(ctx().ViewScroll.ScrollTargetX, 288) << "a target left of the lowest centre";
  EXPECT_EQ(ctx().ViewScroll.ScrollTargetY, 208);
  ScrollViewTo(ctx(), 5000, 5000, 4);
  EXPECT_EQ(ctx().ViewScroll.ScrollTargetX, 608);
  EXPECT_EQ(ctx().ViewScroll.ScrollTargetY, 368);
}

TEST_F(ViewScrollTest, ASmoothScrollStepsToItsTargetAndEnds) {
  map().SetCenterTo(400, 300, 32, 32);
  ScrollViewTo(ctx(), 400, 300, 8);
  EXPECT_EQ(ctx().Entry.ViewScrollState, 1) << "a target at the centre: south";
  EXPECT_EQ(Steps().size(), 1u) << "the first step reaches it";

  // Steps of 8 from 400 give 408 and 416; a third full step would reach 424, so it is cut short to
  // land on 420.
  ScrollViewTo(ctx(), 420, 300, 8);
  const auto east = Steps();
  EXPECT_EQ(east, (std::vector<std::pair<int32_t, int32_t>>{{408, 300}, {416, 300}, {420, 300}}));

  // Diagonal, the x distance shorter: diagonal until x is there, then straight on in y.
  map().SetCenterTo(400, 300, 32, 32);
  // The distances are 10 and 40. The second step moves x by the 2 pixels left and y by a full 8,
  // giving (410, 316); the 24 pixels left in y take three more steps.
  ScrollViewTo(ctx(), 410, 340, 8);
  const auto diagonal = Steps();
  EXPECT_EQ(diagonal, (std::vector<std::pair<int32_t, int32_t>>{
                          {408, 308}, {410, 316}, {410, 324}, {410, 332}, {410, 340}}));
}

TEST_F(ViewScrollTest, AJumpDuringASmoothScrollLetsItGoOnFromThere) {
  map().SetCenterTo(300, 300, 32, 32);
  ScrollViewTo(ctx(), 500, 300, 10);
  StepViewScroll(ctx());
  EXPECT_EQ(Centre(), (std::pair<int32_t, int32_t>{310, 300}));
  // A step of 0 moves the centre within the call itself. The running scroll keeps its direction,
  // its step of 10 and its target of 500, so from 450 it needs five more steps: 460, 470, 480,
  // 490, 500.
  ScrollViewTo(ctx(), 450, 300, 0);
  EXPECT_EQ(Centre(), (std::pair<int32_t, int32_t>{450, 300}));
  EXPECT_EQ(ctx().Entry.ViewScrollState, 4) << "the smooth scroll is not stopped";
  const auto rest = Steps();
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.front(), (std::pair<int32_t, int32_t>{460, 300}));
  EXPECT_EQ(rest.back(), (std::pair<int32_t, int32_t>{500, 300}));
  EXPECT_EQ(rest.size(), 5u);
}

TEST_F(ViewScrollTest, FramesStepTheScrollWhileItRuns) {
  map().SetCenterTo(300, 300, 32, 32);
  ScrollViewTo(ctx(), 300, 350, 25);
  // Nothing here calls StepViewScroll: each drawn frame takes one step of 25, so 50 pixels need
  // two frames. The third draw shows that a finished scroll leaves the centre alone.
  f.Draw();
  EXPECT_EQ(Centre(), (std::pair<int32_t, int32_t>{300, 325}));
  f.Draw();
  EXPECT_EQ(Centre(), (std::pair<int32_t, int32_t>{300, 350}));
  EXPECT_EQ(ctx().Entry.ViewScrollState, 0);
  f.Draw();
  EXPECT_EQ(Centre(), (std::pair<int32_t, int32_t>{300, 350}));
}

TEST_F(ViewScrollTest, OnAMapSmallerThanTheScreenTheUpperLimitWins) {
  map().MakeEmptyTiles(10, 8, 1);
  ScrollViewTo(ctx(), 100, 100, 4);
  // The upper limit is the map's size in pixels less 352 or 272, which gives -32 and -16 here.
  // Both lie below the lower limits of 288 and 208, so the two limits cross and their order
  // decides. On the 30 x 20 map the same sums give 608 and 368.
  EXPECT_EQ(ctx().ViewScroll.ScrollTargetX, 10 * 32 - 352);
  EXPECT_EQ(ctx().ViewScroll.ScrollTargetY, 8 * 32 - 272);
}

// The map layer's clip rectangle as one value, so that a case can compare all four numbers at
// once.
struct Clip {
  int16_t x, y, w, h;
  bool operator==(const Clip&) const = default;
};

// Lets a failed expectation print the rectangle's numbers.
std::ostream& operator<<(std::ostream& o, const Clip& c) {
  return o << "(" << c.x << ", " << c.y << ", " << c.w << ", " << c.h << ")";
}

struct CutTest : ViewScrollTest {
  Clip Now() { return {map().ClipX(), map().ClipY(), map().ClipWidth(), map().ClipHeight()}; }
  // The order is left, right, top, bottom, and the expected lists below rely on it.
  std::vector<int16_t> Cuts() {
    const InterfaceState& ui = ctx().Ui;
    return {ui.ViewCutLeft, ui.ViewCutRight, ui.ViewCutTop, ui.ViewCutBottom};
  }
};

TEST_F(CutTest, TwoWindowsOnOneSideEachGiveBackTheirOwnCut) {
  // The second argument identifies the docked window and the third is its cut in pixels. Cuts are
  // remembered per window, which is why window 21 can leave first although window 29 docked after
  // it.
  ShrinkViewLeft(ctx(), 21, 206);
  EXPECT_EQ(Now(), (Clip{206, 0, 434, 480}));
  ShrinkViewLeft(ctx(), 29, 100);
  EXPECT_EQ(Now(), (Clip{306, 0, 334, 480}));
  EXPECT_EQ(Cuts(), (std::vector<int16_t>{306, 0, 0, 0})) << "the side's cut is the sum";
  // RunningMode is 1 while cuts are in force and returns to 0 once the last one is given back.
  EXPECT_EQ(map().RunningMode(), 1);
  RestoreViewLeft(ctx(), 21);
  EXPECT_EQ(Now(), (Clip{100, 0, 540, 480})) << "the first window's 206 pixels come back";
  RestoreViewLeft(ctx(), 29);
  EXPECT_EQ(Now(), (Clip{0, 0, 640, 480}));
  EXPECT_EQ(Cuts(), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(map().RunningMode(), 0);
}

TEST_F(CutTest, EachSideNarrowsAndComesBack) {
  ShrinkViewRight(ctx(), 50, 220);
  ShrinkViewTop(ctx(), 21, 80);
  ShrinkViewBottom(ctx(), 29, 100);
  // The width is 640 - 220 = 420 and the height 480 - 80 - 100 = 300. A cut on the right or bottom
  // changes the size alone; a cut at the top moves the clip's origin too.
  EXPECT_EQ(Now(), (Clip{0, 80, 420, 300}));
  EXPECT_EQ(Cuts(), (std::vector<int16_t>{0, 220, 80, 100}));
  RestoreViewTop(ctx(), 21);
  EXPECT_EQ(Now(), (Clip{0, 0, 420, 380}));
  RestoreViewRight(ctx(), 50);
  RestoreViewBottom(ctx(), 29);
  EXPECT_EQ(Now(), (Clip{0, 0, 640, 480}));
  RestoreViewBottom(ctx(), 29);
  EXPECT_EQ(Now(), (Clip{0, 0, 640, 480})) << "a window not docked gives nothing back";
}

TEST_F(CutTest, DockingAnOpenWindowAgainCutsNothingMoreAndNoClipGoesBelowZero) {
  ShrinkViewLeft(ctx(), 21, 206);
  ShrinkViewLeft(ctx(), 21, 206);
  EXPECT_EQ(Now(), (Clip{206, 0, 434, 480}));
  // After the left cut 434 pixels remain, so a request for 700 takes 434. That smaller amount is
  // what gets recorded; giving back 700 would leave the clip wider than it was.
  ShrinkViewRight(ctx(), 29, 700);
  EXPECT_EQ(Now(), (Clip{206, 0, 0, 480})) << "only what is left is cut";
  EXPECT_EQ(Cuts(), (std::vector<int16_t>{206, 434, 0, 0}));
  RestoreViewRight(ctx(), 29);
  EXPECT_EQ(Now(), (Clip{206, 0, 434, 480}));
  ShrinkViewTop(ctx(), 50, -30);
  EXPECT_EQ(Now(), (Clip{206, 0, 434, 480})) << "a negative cut widens nothing";
}

TEST_F(CutTest, TheLeftAndTopEdgesComeBackToTheFieldComponent) {
  // With the field component at (10, 20) the cuts count from there: 10 + 200 = 210 and 20 + 40 =
  // 60. Giving them back must end at the component's corner, not at the screen's (0, 0).
  ScreenComponentRecord& field = ctx().Game.GameInfo.Components[2];
  field.X = 10;
  field.Y = 20;
  map().ClipX(10);
  map().ClipY(20);
  map().ClipWidth(620);
  map().ClipHeight(440);
  ShrinkViewLeft(ctx(), 21, 200);
  ShrinkViewTop(ctx(), 29, 40);
  EXPECT_EQ(Now(), (Clip{210, 60, 420, 400}));
  RestoreViewLeft(ctx(), 21);
  RestoreViewTop(ctx(), 29);
  EXPECT_EQ(Now(), (Clip{10, 20, 620, 440}));
}

TEST_F(CutTest, TheViewFollowsTheFocusedCharacterInTheNewClipAndANewGameForgetsTheCuts) {
  ctx().Map.FocusedCharacter = 0;
  clsCharacters& hero = *ctx().Engine.Characters[0];
  // The character stands away from the centre set below, so centring on it again has to change the
  // centre.
  hero.X(80);
  hero.Y(60);
  map().SetCenterTo(300, 300, 32, 32);
  ShrinkViewLeft(ctx(), 21, 206);
  EXPECT_NE(Centre(), (std::pair<int32_t, int32_t>{300, 300})) << "centred again on the focused character";
  // Clearing forgets the records but leaves the clip as it is: the width stays 640 - 206 = 434,
  // and the later restore finds no record to return.
  ClearViewCuts(ctx());
  EXPECT_EQ(Cuts(), (std::vector<int16_t>{0, 0, 0, 0}));
  RestoreViewLeft(ctx(), 21);
  EXPECT_EQ(Now().w, 434) << "a forgotten cut is not given back";
}

}  // namespace
}  // namespace velna::runtime
