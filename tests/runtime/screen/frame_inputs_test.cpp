// What a frame is composed from: a change to any input gives another key, so the frame is
// composed again; a frame that moves by itself is composed every time.
#include "runtime/screen/frame_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "runtime/session/session_link.h"
#include "engine/characters/cls_characters.h"
#include "runtime/screen/render_frame.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

// A menu window's item changes alone (a SELECTION asked again with other items, a shop's
// row): the old picture must not stay on screen.
TEST(FrameInputs, EveryMenuItemLabelIsPartOfTheKey) {
  RuntimeHarness h(false);
  RuntimeContext& ctx = *h.ctx;
  for (size_t i = 0; i < kMenuLabelCount; ++i) {
    SCOPED_TRACE("label " + std::to_string(i));
    clsTarvexLabel& label = ctx.Widgets.MenuLabels[i];
    uint64_t before = FrameInputsKey(ctx);
    label.Caption("항목 " + std::to_string(i));
    EXPECT_NE(FrameInputsKey(ctx), before) << "its caption";
    before = FrameInputsKey(ctx);
    label.ForeColor(label.ForeColor() ^ 0xFF);
    EXPECT_NE(FrameInputsKey(ctx), before) << "its colour (the chosen item)";
    before = FrameInputsKey(ctx);
    label.Visible(!label.Visible());
    EXPECT_NE(FrameInputsKey(ctx), before) << "whether it shows";
  }
}

// A peer may change the picture at any time: with a role or a link of a session, each
// alone, every frame is composed.
TEST(FrameInputs, ASessionWithItsRoleOrItsLinkAloneAnimates) {
  const struct {
    const char* what;
    const char* role;
    bool link;
    bool animates;
  } cases[] = {
      {"no session", "", false, false},
      {"a role alone (a master before its link opens)", "1", false, true},
      {"a link alone (a join being made)", "", true, true},
      {"both", "2", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RuntimeHarness h(false);
    h.ctx->Session.NetRole = c.role;
    if (c.link) h.ctx->Session.Link = std::make_shared<SessionLink>();
    EXPECT_EQ(FrameAnimates(*h.ctx), c.animates);
  }
}

// The hero walks a fine cell a frame from the middle of the screen out past its right edge
// (under the skin's 6-pixel frame first), then on past the composed area. Every frame is
// composed and compared (CheckRest): a frame left as it was never shows another picture.
// Steps of which nothing reaches the screen leave the frame as it was, unless its mark or
// its stand box still shows.
TEST(FrameInputs, AFigureLeavingTheScreenRestsOnlyOnceNothingOfItShows) {
  const struct {
    const char* what;
    std::function<void(testing::ScreenFixture&, clsCharacters&)> dress;
    bool rests_in_composed_area;  // some step still in the composed area rests
    int rests_under_skin;         // of the four steps down the screen's edge
  } cases[] = {
      {"the figure alone", [](testing::ScreenFixture&, clsCharacters&) {}, true, 4},
      {"with its stand box, wider than the figure",
       [](testing::ScreenFixture&, clsCharacters& c) { c.StandAreaColor(static_cast<int32_t>(testing::Rgb(255, 0, 0))); }, true,
       0},
      {"with its mark, drawn from 18 pixels left of the sprite",
       [](testing::ScreenFixture& f, clsCharacters& c) {
         InitializeSurfaceArgs args;
         args.Width = 100;
         args.Height = 8;
         args.TransparentColor = f.ctx().Engine.ColorKey;
         ASSERT_TRUE(c.CharMarkSurface().InitializeSurface(&f.ctx().DirectDraw, args));
         c.CharMarkSurface().BltColorFill(0, 0, 100, 8, c.CharMarkSurface().GetMatchColor(testing::Rgb(0, 0, 255)));
         c.VisibleCharMark(true);
       },
       false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScreenFixture f;
    clsCharacters& hero = *f.ctx().Engine.Characters[0];
    hero.Radius(0);
    c.dress(f, hero);
    f.Draw();
    int rests_listed = 0;
    for (int32_t x = 60; x <= 100; ++x) {
      SCOPED_TRACE("fine x " + std::to_string(x));
      const uint64_t before = f.FrameHash();
      hero.X(x);
      const bool rests = FrameAsComposed(f.ctx());
      f.Draw();
      const bool same = f.FrameHash() == before;
      if (rests) {
        EXPECT_TRUE(same) << "a rested frame would have shown the old picture";
      }
      if (rests && hero.BltedInThisLoop()) ++rests_listed;
    }
    if (c.rests_in_composed_area) {
      EXPECT_GE(rests_listed, 1) << "steps out of sight in the composed area rest";
    }
    // Fine x 79 puts the figure's first two columns (its frame's 22 and 23) on the screen's
    // last two, under the skin's frame: steps down the edge show nothing new, unless the
    // stand box (from the frame's column 16) or the mark reaches past the frame.
    hero.X(79);
    f.Draw();
    int rests_under_skin = 0;
    for (int32_t y = 25; y <= 28; ++y) {
      const uint64_t before = f.FrameHash();
      hero.Y(y);
      const bool rests = FrameAsComposed(f.ctx());
      f.Draw();
      if (rests) {
        EXPECT_EQ(f.FrameHash(), before) << "fine y " << y;
      }
      rests_under_skin += rests ? 1 : 0;
    }
    EXPECT_EQ(rests_under_skin, c.rests_under_skin) << "steps down the edge, the figure under the skin's frame";
    // With the skin hidden those columns show.
    f.ctx().Layers.MainSkinHidden = true;
    f.Draw();
    for (int32_t y = 29; y <= 30; ++y) {
      hero.Y(y);
      EXPECT_FALSE(FrameAsComposed(f.ctx())) << "fine y " << y << ", no skin";
      f.Draw();
    }
  }
}

// The drawn characters (those the contact checks look at) are those of the composed area,
// seen or not: a figure that leaves the area out of sight is no longer listed, and one that
// comes back is listed again, though the picture never changed.
TEST(FrameInputs, AFigureOutOfSightIsListedWhileInTheComposedArea) {
  testing::ScreenFixture f;
  f.ctx().Render.CheckRest = false;  // frames left as they were, as in a player's game
  clsCharacters& hero = *f.ctx().Engine.Characters[0];
  hero.Radius(0);
  const struct {
    int32_t x;
    bool listed;
  } steps[] = {{90, true}, {92, true}, {93, false}, {96, false}, {92, true}, {91, true}};
  for (const auto& step : steps) {
    hero.X(step.x);
    f.Draw();
    EXPECT_EQ(hero.BltedInThisLoop(), step.listed) << "fine x " << step.x;
    const auto& listed = f.ctx().Map.BltedCharacters;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), 0) != listed.end(), step.listed) << "fine x " << step.x;
  }
}

}  // namespace
}  // namespace velna::runtime
