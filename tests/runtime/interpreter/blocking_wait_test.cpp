// The blocking wait: its edge cases as a table of scenes, a wait inside a wait, the hits of
// the skills in flight, and the wait list.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/sys/program_end.h"
#include "runtime/interpreter/blocking_wait.h"
#include "runtime/interpreter/wait_list.h"
#include "tests/runtime/interpreter/scene_fixture.h"
#include "tests/runtime/world/world_fixture.h"

namespace velna::runtime {
namespace {

using testing::SceneFixture;
using testing::WorldFixture;
using Calls = std::vector<std::string>;

TEST(WaitList, AddsEachCharacterOnce) {
  // A list without characters is not an empty vector: it holds the single entry -1.
  WaitList list{-1};
  EXPECT_TRUE(WaitListEmpty(list));
  AddToWaitList(list, 5);
  // The first character replaces the -1 instead of following it, so the list becomes {5} and not
  // {-1, 5}.
  EXPECT_EQ(list, WaitList{5});
  AddToWaitList(list, 7);
  AddToWaitList(list, 5);
  EXPECT_EQ(list, (WaitList{5, 7}));
  // Clearing puts the -1 back, so that the list counts as empty again.
  ClearWaitList(list);
  EXPECT_EQ(list, WaitList{-1});
}

// A (slot 8) 10 cells west of (30, 30), B (slot 9) 10 cells south-west of (30, 40).
struct WaitCase {
  const char* name;
  // May be null. Runs once A and B stand in their places and before the script line.
  std::function<void(SceneFixture&)> setup;
  const char* line;
  int frames;  // frames drawn
  // True when the wait must leave by throwing sys::ProgramEnd, so the script never goes on to its
  // next line.
  bool ends_program;
  std::function<void(SceneFixture&)> check;
};

TEST(BlockingWait, EdgeCases) {
  const WaitCase cases[] = {
      {"the first to arrive stops the others where they are", nullptr, "GOTHERE 8;9, 30, 30", 10, false,
       [](SceneFixture& f) {
         // A needs ten steps east, from x 20 to 30. B walks diagonally from (20, 50) and has made
         // the same ten steps when A's arrival ends the wait for both.
         EXPECT_EQ(std::make_pair(f.Slot(8).X(), f.Slot(8).Y()), std::make_pair(30, 30));
         EXPECT_EQ(std::make_pair(f.Slot(9).X(), f.Slot(9).Y()), std::make_pair(30, 40)) << "ten steps north-east";
         EXPECT_EQ(f.Slot(9).GoThereDirection(), 0);
         EXPECT_FALSE(f.Slot(9).Field16());
       }},
      {"no way to the place ends after one frame",
       [](SceneFixture& f) {
         // A pocket of two by two half tiles walled all round.
         clsLayer5& map = *f.ctx().Map.MapLayer;
         // A half tile is two cells wide, so the target (82, 62) lies in half tile (41, 31),
         // inside the walls at 40 and 43 across and 30 and 33 down.
         for (int32_t h = 40; h <= 43; ++h) {
           for (int32_t v = 30; v <= 33; ++v)
             if (h == 40 || h == 43 || v == 30 || v == 33) map.SetLayer5(h, v, 1);
         }
       },
       "GOTHERE 8, 82, 62", 1, false,
       [](SceneFixture& f) { EXPECT_EQ(std::make_pair(f.Slot(8).X(), f.Slot(8).Y()), std::make_pair(20, 30)); }},
      {"while paused only the listed walk",
       [](SceneFixture& f) {
         f.ctx().Run.Paused = true;
         // C would walk five steps, but is not in the command's list, so the pause holds it at 60
         // while A covers its ten.
         f.Npc(2, "C", 60, 60).StartWalkTo(4, 5, false, 0, 1);
       },
       "GOTHERE 8, 30, 30", 10, false,
       [](SceneFixture& f) {
         EXPECT_EQ(f.Slot(8).X(), 30);
         EXPECT_EQ(f.Slot(10).X(), 60) << "not listed: stands still";
         EXPECT_TRUE(f.ctx().Run.Paused);
       }},
      {"the skip key held draws nothing and waits for nothing", [](SceneFixture& f) { f.HoldSkip(true); },
       "GOTHERE 8, 30, 30", 0, false,
       [](SceneFixture& f) {
         EXPECT_EQ(f.Slot(8).X(), 30);
         // A's ten steps still run one by one, each with its own turn for window events, though
         // none is drawn or paced.
         EXPECT_GE(f.h.window.pumps.size(), 10u) << "every frame still takes the window's events";
         for (const auto& p : f.h.window.pumps) EXPECT_EQ(p.max_wait, 0);
       }},
      {"a listed character that is gone (an event changed the map) counts as arrived",
       [](SceneFixture& f) {
         f.on_frame = [](RuntimeContext& c, int frame) {
           if (frame != 2) return;
           auto& chars = c.Engine.Characters;
           // The map is unbound from the characters before the vector shrinks and bound to it
           // again afterwards, so it does not hold on to slots that are gone. Resizing to 8
           // removes A and B.
           c.Map.MapLayer->SetBindingCharacters(0, chars);
           chars.resize(8);
           c.Map.MapLayer->SetBindingCharacters(8, chars);
         };
       },
       "GOTHERE 8, 30, 30", 2, false,
       [](SceneFixture& f) { EXPECT_EQ(f.ctx().Engine.Characters.size(), 8u); }},
      {"a quit ends the program after the frame that saw it",
       [](SceneFixture& f) {
         f.on_frame = [](RuntimeContext& c, int frame) {
           // Raised while the third frame is drawn: A has made three steps by then, from 20 to 23,
           // and makes no more.
           if (frame == 3) c.Run.QuitRequested = true;
         };
       },
       "GOTHERE 8, 30, 30", 3, true, [](SceneFixture& f) { EXPECT_EQ(f.Slot(8).X(), 23); }},
  };
  for (const WaitCase& k : cases) {
    SCOPED_TRACE(k.name);
    SceneFixture f;
    f.Npc(0, "A", 20, 30);
    f.Npc(1, "B", 20, 50);
    if (k.setup) k.setup(f);
    // Peek reads the clock for the comparison below, which shows that a wait without frames lets
    // no time pass.
    const int64_t start = f.h.clock.Peek();
    if (k.ends_program) {
      EXPECT_THROW(f.RunLines({k.line, "SETCNT L1, after"}), sys::ProgramEnd);
    } else {
      // The second line shows that the script goes on after the wait: the counter is set only if
      // the wait returns normally.
      EXPECT_TRUE(f.RunLines({k.line, "SETCNT L1, after"}));
      EXPECT_EQ(f.ctx().Map.LocalCounters[1], "after");
    }
    EXPECT_EQ(f.frames, k.frames);
    if (k.frames == 0) {
      EXPECT_EQ(f.h.clock.Peek(), start) << "no pacing";
    }
    EXPECT_TRUE(f.h.boxes.Shown().empty());
    // Checked for the case that throws as well: the wait has to restore its flag and the idle mode
    // 255 on either way out.
    EXPECT_FALSE(f.ctx().Run.InTriggerLoop);
    EXPECT_EQ(f.ctx().Interpreter.Wait.Mode, 255);
    k.check(f);
  }
}

TEST(BlockingWait, WaitSyncWithNothingToWaitForRunsOneFrame) {
  SceneFixture f;
  f.Npc(0, "A", 20, 30);
  EXPECT_TRUE(f.RunLines({"WAITSYNC"}));
  EXPECT_EQ(f.frames, 1);
  // With TRUE neither command waits by itself. The first WAITSYNC takes both, 3 frames of
  // animation and then 4 steps from 20 to 24; the second finds nothing left and runs its one
  // frame.
  EXPECT_TRUE(f.RunLines({"GOTHERE 8, 24, 30, TRUE", "CHARANI 8, 1, 2, 0, TRUE", "WAITSYNC", "WAITSYNC"}));
  EXPECT_EQ(f.frames, 1 + 3 + 4 + 1) << "the animation holds the walk for its 3 frames; the list is then empty";
}

TEST(BlockingWait, AWaitInsideAWaitGivesTheOuterOneItsStateBack) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  clsCharacters& b = f.Npc(1, "B", 20, 50);
  // An event started while the outer wait draws its third frame (as the all-killed event
  // is) animates B and waits for it: 3 frames shown, the fourth ends it.
  f.Event("inner", {"CHARANI 9, 1, 3"});
  std::vector<std::pair<uint8_t, bool>> seen;
  f.on_frame = [&](RuntimeContext& c, int frame) {
    seen.emplace_back(c.Interpreter.Wait.Mode, c.Run.InTriggerLoop);
    // Runs a second wait from inside the first one's draw call. Frames 4 to 7 belong to the inner
    // wait, and as the frame number goes on counting, the event starts just once.
    if (frame == 3) f.Run("inner");
  };
  EXPECT_TRUE(f.RunLines({"GOTHERE 8, 30, 30"}));
  // A, drawn, goes on walking through the inner wait: 3 + 4 + 3 frames for its 10 steps.
  using S = std::pair<uint8_t, bool>;
  // Mode 1 is the wait for the walk, 3 the wait for the animation. The last three entries show the
  // outer mode coming back after the inner wait's four frames.
  const std::vector<S> expected = {S{1, true}, S{1, true}, S{1, true}, S{3, true}, S{3, true},
                                   S{3, true}, S{3, true}, S{1, true}, S{1, true}, S{1, true}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(a.X(), 30);
  EXPECT_EQ(b.CurrentAnimationIndex(), -1);
  EXPECT_EQ(f.ctx().Interpreter.Wait.Mode, 255);
  EXPECT_FALSE(f.ctx().Run.InTriggerLoop);
}

TEST(BlockingWait, AnEndInsideANestedWaitLeavesNoWaitBehind) {
  SceneFixture f;
  f.Npc(0, "A", 20, 30);
  f.Npc(1, "B", 20, 50);
  // An animation of 30 frames cannot end by itself before the quit in frame 5, so the quit is met
  // in the inner wait.
  f.Event("inner", {"CHARANI 9, 1, 30, 5"});
  f.on_frame = [&](RuntimeContext& c, int frame) {
    if (frame == 2) f.Run("inner");
    if (frame == 5) c.Run.QuitRequested = true;
  };
  EXPECT_THROW(f.RunLines({"GOTHERE 8, 30, 30"}), sys::ProgramEnd);
  EXPECT_EQ(f.frames, 5);
  // The exception passes through both waits, and each has to put back what it found; otherwise the
  // outer wait's mode would remain here.
  EXPECT_EQ(f.ctx().Interpreter.Wait.Mode, 255);
  EXPECT_FALSE(f.ctx().Run.InTriggerLoop);
}

// The player (slot 0) at fine (4, 4), NPC 1 (slot 9) east of it, NPC 4 (slot 12) south of
// it; a burst hits what is within 6 cells in the next frame.
struct HitFixture : WorldFixture {
  HitFixture() {
    Map({"................", "................", "................", "................", "................",
         "................", "................", "................"});
    Add(0, 4, 4);
    // NPC n sits in slot n + 8, so records 1 and 4 belong to the characters added at slots 9 and
    // 12 below.
    for (int32_t n : {1, 3, 4}) Npc(n);
    Add(9, 8, 4);
    Add(12, 4, 8);
    Skill(2).HitSound = "boom.wav";
    // Counts frames in place of drawing them.
    Ctx().Calls.RenderFrame = [this](RuntimeContext&, bool) { ++frames; };
  }
  // Puts skill 2 into flight from the caster's slot, the same index that was given the hit sound
  // above.
  void Burst(int16_t caster, bool harmless = false) {
    const std::array<uint8_t, 4> box{2, 2, 2, 2}, none{};
    const std::array<int16_t, 4> hits{};
    Ctx().Map.MapLayer->AddSkill(caster, 2, true, 1, 0, false, false, none, none, box, box, 0, 0, false, false,
                                 hits, false, false, false, 6, false, 1, 0, 1, 0, harmless);
  }
  void Wait() {
    // Works on a state and lists of its own, all empty, so the wait has just the skills in flight
    // to look at. It must hand the state back as kWaitNone.
    WaitState state{kWaitSkills, -1};
    WaitList list{-1}, second{-1};
    RunBlockingWait(Ctx(), state, list, second, 0);
    EXPECT_EQ(state.Mode, kWaitNone);
  }
  int frames = 0;
};

TEST(BlockingWait, HitsOfTheSkillsInFlight) {
  struct Case {
    const char* name;
    int16_t caster;
    std::function<void(HitFixture&)> setup;
    Calls calls;
  };
  // In the expected calls the first number is the NPC's record, not its slot, and the second is
  // the skill: slot 9 appears as NPC 1. The sound comes first and plays even where nobody is hurt.
  const Case cases[] = {
      {"the player's skill hurts the NPCs it met", 0, nullptr,
       {"PlaySound boom.wav", "DamageNPC 1 2 0 1", "DamageNPC 4 2 0 1"}},
      {"an NPC's skill that met the player hurts the player", 9, nullptr, {"PlaySound boom.wav", "DamagePlayer 1 2"}},
      {"an NPC's skill that met only an NPC hurts nobody", 12,
       [](HitFixture& f) { f.Ctx().Engine.Characters[0]->ClearMyPos(); }, {"PlaySound boom.wav"}},
      {"another player's skill hurts nobody", 3, [](HitFixture& f) { f.Add(3, 8, 0); }, {"PlaySound boom.wav"}},
      {"a death event running: only the sound", 0, [](HitFixture& f) { f.Ctx().Entry.DeathEventRunning = true; },
       {"PlaySound boom.wav"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HitFixture f;
    if (k.setup) k.setup(f);
    f.Burst(k.caster);
    f.Wait();
    EXPECT_EQ(f.calls, k.calls);
    EXPECT_EQ(f.frames, 1) << "no skill was drawn, so none is waited for";
  }
}

TEST(BlockingWait, AHarmlessShotOnlySounds) {
  HitFixture f;
  // The same burst as in the first case above, which hurt NPCs 1 and 4; the last argument alone
  // takes the damage away.
  f.Burst(0, true);
  f.Wait();
  EXPECT_EQ(f.calls, Calls{"PlaySound boom.wav"});
}

TEST(BlockingWait, ADeathThatEntersAnotherMapDropsTheRestOfTheFrame) {
  HitFixture f;
  // The death of NPC 1 is what changes the map. Two bursts would otherwise give four damage calls,
  // two each; after the first one the rest must not run, since the characters it would hit belong
  // to the old map.
  f.deadly = {1};
  f.Burst(0);
  f.Burst(0);
  f.Wait();
  EXPECT_EQ(testing::CallsStartingWith(f.calls, "Damage"), Calls{"DamageNPC 1 2 0 1"});
}

}  // namespace
}  // namespace velna::runtime
