// The walk test: keys to directions, the keyboard step and the frame loop on the fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/mapeditor/canvas/test_characters.h"
#include "editor/mapeditor/canvas/walk_test.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/dik_codes.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

namespace dik = input::dik;
using testing::PlacedNPC;

// The 16 rows are all the combinations of four keys. Single keys give down 1, up 2, left 3, right
// 4; the diagonals are down-left 5, up-left 6, up-right 7 and down-right 8. Opposite keys do not
// cancel out: with all four held, up and left win, which gives 6.
TEST(WalkDirection, KeySetsGiveTheDirection) {
  // up, down, left, right -> direction; up before down, left before right.
  struct Case {
    bool u, d, l, r;
    uint8_t want;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {1, 0, 0, 0, 2}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 3}, {0, 0, 0, 1, 4}, {1, 0, 1, 0, 6},
      {1, 0, 0, 1, 7}, {0, 1, 1, 0, 5}, {0, 1, 0, 1, 8}, {1, 1, 0, 0, 2}, {0, 0, 1, 1, 3}, {1, 1, 1, 0, 6},
      {1, 1, 0, 1, 7}, {1, 0, 1, 1, 6}, {0, 1, 1, 1, 5}, {1, 1, 1, 1, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WalkDirection(c.u, c.d, c.l, c.r), c.want) << c.u << c.d << c.l << c.r;
}

// Fixture with an open 40 x 40 map, two NPCs and the test character already placed. The view is
// made 320 x 240 pixels, much smaller than the map's 1280 x 1280, so that walking can scroll it.
struct Walk : ::testing::Test {
  Walk() {
    MapObjectPart o;
    o.NPCCount = 2;
    o.NPCs = {PlacedNPC("a", 20, 20), PlacedNPC("b", 60, 60)};
    o.NPCs[0].MoveType = 2;
    testing::WriteMap(h.dir, "walk.map", "걷기", 40, 40, o);
    h.Start();
    EXPECT_TRUE(OpenMapFile(*h.ctx, "walk.map"));
    Main().picTiles->resize(320, 240);
    // Place the test character without running the loop.
    h.ctx->Calls.WalkTestLoop = [](EditorContext&) {};
    mnuDummyChar_Click(*h.ctx);
    h.ctx->Calls.WalkTestLoop = WalkTestLoop;
  }
  frmMain& Main() { return h.Main(); }
  // The test character is entry 0 of the character list; the map's NPCs follow from entry 1.
  clsCharacters& Dummy() { return *h.ctx->State.Engine.Characters[0]; }
  void Key(uint8_t code, bool down) { h.ctx->Kit.Keys().SetKey(code, down); }
  // A loop whose focus probe records the tick of every pass.
  WalkTest Looper() {
    // The tick is noted before pass_cost is added, so passes holds the start of each pass.
    // on_probe runs after that and may end the mode, and the returned value stands in for the
    // window's focus. The probe captures the fixture, whose fields a test may change while the
    // loop runs.
    return WalkTest(*h.ctx, [this] {
      passes.push_back(h.doubles.Clock.Peek());
      h.doubles.Clock.Advance(pass_cost);
      if (on_probe) on_probe();
      return focused;
    });
  }
  testing::EditorHarness h;
  std::vector<int64_t> passes;
  int64_t pass_cost = 0;
  bool focused = true;
  std::function<void()> on_probe;
};

// Distances are compared with the plain step measured in the first row, so the test does not
// depend on the character's speed. The row without shift must therefore stay first.
TEST_F(Walk, LeftShiftTriplesTheStepRightShiftDoesNot) {
  struct Case {
    const char* what;
    uint8_t shift;
    int32_t steps;
  };
  int32_t one = 0;
  for (const Case& c : {Case{"none", 0, 1}, Case{"left", dik::LShift, 3}, Case{"right", dik::RShift, 1}}) {
    const int32_t x = Dummy().X();
    Key(dik::Right, true);
    if (c.shift) Key(c.shift, true);
    WalkTestStep(*h.ctx);
    // Keys stay down until released; a left shift carried into the last row would triple that step
    // too.
    h.ctx->Kit.Keys().ReleaseAll();
    const int32_t moved = Dummy().X() - x;
    if (c.steps == 1 && one == 0) one = moved;
    // Without this a character that did not move would pass, since 0 is three times 0.
    ASSERT_GT(one, 0);
    EXPECT_EQ(moved, one * c.steps) << c.what;
  }
  // The steps may scroll the map, and the bars must then show the layer's print position.
  EXPECT_EQ(Main().hsTiles->Value(), h.ctx->State.MapLayer().GetPrintX());
  EXPECT_EQ(Main().vsTiles->Value(), h.ctx->State.MapLayer().GetPrintY());
}

TEST_F(Walk, FramesAre55msApartAndTheFirstRunsAtOnce) {
  // The probe opens each pass; the frame of pass k is drawn when pass k + 1 begins.
  h.doubles.Desktop.OnPump = [this] {
    h.doubles.Clock.Advance(5);
    if (passes.size() >= 5) Main().mnuDummyChar->Checked(false);
  };
  const int pumps = h.doubles.Desktop.pumps;
  Looper().Loop();
  // The first frame is due at once, so the second pass also begins at tick 0; from there the
  // passes are 55 apart.
  EXPECT_EQ(passes, (std::vector<int64_t>{0, 0, 55, 110, 165}));
  EXPECT_FALSE(h.ctx->State.WalkTestRunning);
  EXPECT_LE(h.doubles.Desktop.pumps - pumps, 5 * 11) << "the waits are pumped, a bounded number of calls a frame";
}

// Each pass costs 80, more than the 55 between frames, so the next frame is already due and no
// wait is pumped. The lost time is not made up either: the passes start at 0, 80, 160 and 240.
TEST_F(Walk, ASlowPassStartsTheNextAtOnce) {
  pass_cost = 80;
  // The mode is ended from the probe because the pump, which the other tests use for this, is not
  // called here.
  on_probe = [this] {
    if (passes.size() >= 4) Main().mnuDummyChar->Checked(false);
  };
  const int pumps = h.doubles.Desktop.pumps;
  Looper().Loop();
  EXPECT_EQ(passes, (std::vector<int64_t>{0, 80, 160, 240}));
  EXPECT_EQ(h.doubles.Desktop.pumps, pumps);
}

// The pump leaves the clock alone, yet the loop goes on to the next pass after each pump: without
// focus it does not wait for a frame to come due. The held key must not move the character
// meanwhile.
TEST_F(Walk, WithoutFocusNothingMovesAndTheLoopWaitsInThePump) {
  focused = false;
  Key(dik::Right, true);
  Main().mnuInstantCasting->Checked(true);
  const int32_t x = Dummy().X();
  int pumped = 0;
  h.doubles.Desktop.OnPump = [this, &pumped] {
    // Either mode keeps the loop alive, so both have to be switched off.
    if (++pumped == 5) {
      Main().mnuDummyChar->Checked(false);
      Main().mnuInstantCasting->Checked(false);
    }
  };
  Looper().Loop();
  EXPECT_EQ(Dummy().X(), x);
  EXPECT_EQ(passes.size(), 5u) << "one pump a pass";
}

// The first pump starts a second loop from inside the first. It must return before even calling
// its probe, which the unchanged number of passes shows. The second pump hides the main window,
// and that ends the outer loop with the walk test's menu item still checked.
TEST_F(Walk, ASecondLoopReturnsAtOnceAndClosingTheMainWindowEndsIt) {
  int inner = 0;
  h.doubles.Desktop.OnPump = [this, &inner] {
    h.doubles.Clock.Advance(55);
    if (inner++ == 0) {
      const size_t before = passes.size();
      Looper().Loop();
      EXPECT_EQ(passes.size(), before) << "re-entry returns at once";
    } else {
      Main().Hide();
    }
  };
  Looper().Loop();
  EXPECT_FALSE(h.ctx->State.WalkTestRunning);
  EXPECT_TRUE(Main().mnuDummyChar->Checked());
}

// With the test character off, instant casting alone keeps the loop going. The two NPCs differ in
// MoveType, and both must be given one move a frame.
TEST_F(Walk, InstantCastingMovesTheNPCsEachFrame) {
  Main().mnuDummyChar->Checked(false);
  Dummy().Visible(false);
  Main().mnuInstantCasting->Checked(true);
  h.doubles.Desktop.OnPump = [this] {
    h.doubles.Clock.Advance(55);
    if (passes.size() >= 10) Main().mnuInstantCasting->Checked(false);
  };
  // A pause counts down once for every move the NPC is given.
  clsCharacters& a = *h.ctx->State.Engine.Characters[1];
  clsCharacters& b = *h.ctx->State.Engine.Characters[2];
  // 1000 is far more than the ten or so frames run here, so the pause cannot run out and its fall
  // counts the moves.
  a.LeftPausePhase(1000);
  b.LeftPausePhase(1000);
  Looper().Loop();
  const int16_t frames = static_cast<int16_t>(passes.size());
  // A pass draws its frame after its wait, and the mode goes off during the last one. Ten passes
  // make nine moves, which leaves 991.
  EXPECT_EQ(a.LeftPausePhase(), 1000 - (frames - 1)) << "the last pass ends in its wait";
  EXPECT_EQ(b.LeftPausePhase(), 1000 - (frames - 1));
}

// The probe is called before the modes are checked, so one pass is recorded even though there is
// nothing to run.
TEST_F(Walk, ModesOffEndTheLoopAtItsNextCheck) {
  Main().mnuDummyChar->Checked(false);
  Looper().Loop();
  EXPECT_EQ(passes.size(), 1u);
  EXPECT_FALSE(h.ctx->State.WalkTestRunning);
}

}  // namespace
}  // namespace velna::editor
