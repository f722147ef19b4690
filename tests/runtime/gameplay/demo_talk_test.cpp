// Talking to the demo's NPCs as a player does: walk up to one from any side, stop where it
// blocks the way, let go of the arrow and press Space once. The town guard and the arena's
// instructor answer that first press from each side and from every place along the side
// where their bodies meet. In battle mode, where Space strikes, the field's traveller and
// sentry answer a player who walks into them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/small_services.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/startup/key_bindings.h"
#include "tests/runtime/core/demo_harness.h"
#include "tests/runtime/gameplay/combat/demo_fighter.h"
#include "tools/demo/demo_fight.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

namespace b = binding;
constexpr int32_t kGap = 6;  // fine cells walked before the bodies meet

struct Approach {
  const char* side;
  uint8_t facing;  // the walk towards the NPC
  int32_t offset;  // along the side, in fine cells, from the NPC's box
};

// All approaches from which the two 4 x 2 bodies meet face to face.
std::vector<Approach> Approaches() {
  std::vector<Approach> out;
  for (int32_t o = -3; o <= 3; ++o) {
    out.push_back({"north", 1, o});
    out.push_back({"south", 2, o});
  }
  for (int32_t o = -1; o <= 1; ++o) {
    out.push_back({"west", 4, o});
    out.push_back({"east", 3, o});
  }
  return out;
}

struct Talker : testing::DemoFighter {
  Talker(testing::RuntimeHarness& h, RuntimeContext& c, size_t slot, std::string event)
      : DemoFighter(h, c), slot(slot), event(std::move(event)), approaches(Approaches()) {}

  enum class Step { Settle, Place, Walk, Press, Listen, Done };

  size_t WalkKey(uint8_t facing) const {
    constexpr size_t kKeys[] = {0, b::kSouth, b::kNorth, b::kWest, b::kEast};
    return kKeys[facing];
  }
  void ReleaseWalk() {
    for (size_t k : {b::kSouth, b::kNorth, b::kWest, b::kEast}) Hold(k, false);
  }

  // Puts the player kGap cells away from the NPC on the approach's side; false where walls
  // leave no room for it.
  bool Place(const Approach& a) {
    const clsCharacters& npc = *c.Engine.Characters[slot];
    clsCharacters& me = Me();
    int32_t x = npc.X(), y = npc.Y();
    switch (a.facing) {
      case 1: x += a.offset; y -= me.HeightArea() + kGap; break;
      case 2: x += a.offset; y += npc.HeightArea() + kGap; break;
      case 3: x += npc.WidthArea() + kGap; y += a.offset; break;
      default: x -= me.WidthArea() + kGap; y += a.offset; break;
    }
    if (!me.CheckThere(x, y, true)) return false;
    me.X(x);
    me.Y(y);
    me.ResetMyPos(false, false);
    return true;
  }

  void Frame() {
    ++frames;
    // Asked again whether ready, the instructor hears "not yet" (the second answer): the
    // arena stays at peace for the next approach.
    if (c.Ui.MenuWindowOpen && !c.Ui.MenuAnswered) {
      if (--cooldown > 0) return;
      Tap(c.Ui.MenuSelected == 2 ? binding::kConfirm : binding::kMenuDown);
      cooldown = 3;
      return;
    }
    const bool box = c.Ui.ConvMsgShown || c.Ui.DescriptShown || c.Ui.MenuWindowOpen;
    Hold(binding::kFastMove, box);
    if (box) return;
    if (--cooldown > 0) return;
    switch (step) {
      case Step::Settle:
        step = Step::Place;
        break;
      case Step::Place:
        if (next == approaches.size()) {
          step = Step::Done;
          c.Run.QuitRequested = true;
          return;
        }
        if (!Place(approaches[next])) {
          ++next;
          return;
        }
        Hold(WalkKey(approaches[next].facing), true);
        still = 0;
        step = Step::Walk;
        break;
      case Step::Walk: {
        const std::pair<int32_t, int32_t> at{Me().X(), Me().Y()};
        still = at == last_at ? still + 1 : 0;
        last_at = at;
        if (still < 2) return;
        ReleaseWalk();
        step = Step::Press;
        cooldown = 2;
        break;
      }
      case Step::Press:
        heard_before = heard;
        Tap(binding::kInvestigate);
        step = Step::Listen;
        cooldown = 4;
        break;
      case Step::Listen: {
        const Approach& a = approaches[next];
        if (heard == heard_before)
          unanswered.push_back(std::string(a.side) + " " + std::to_string(a.offset) + " at (" +
                               std::to_string(Me().X()) + ", " + std::to_string(Me().Y()) + ")");
        // Should a talk have put the arena in battle, where Space strikes (examining is for
        // times of peace), and sent the knight after the player: peace again, for the next
        // approach.
        SetBattleMode(c, false);
        for (size_t i = 8; i < c.Engine.Characters.size(); ++i) {
          clsCharacters* other = c.Engine.Characters[i].get();
          if (i == slot || !other || other->MoveType() != 3) continue;
          other->MoveType(0);
          other->StopGoThere();
        }
        ++next;
        step = Step::Place;
        cooldown = 3;
        break;
      }
      case Step::Done:
        break;
    }
  }

  size_t slot;
  std::string event;
  std::vector<Approach> approaches;
  size_t next = 0;
  Step step = Step::Settle;
  int frames = 0, cooldown = 20, still = 0;
  int heard = 0, heard_before = 0;
  std::vector<std::string> unanswered;
};

struct TalkCase {
  const char* who;
  const char* map_event;  // the road that leads to the NPC's map, "" for the town
  size_t slot;
  const char* event;
};

TEST(DemoTalk, SpaceFacingANeighbourTalksOnTheFirstPressFromEverySide) {
  const TalkCase cases[] = {
      {"the town guard", "", 9, "경비병"},
      {"the instructor", demo::fight_names::kToArena, 8, demo::fight_names::kInstructorTalk},
  };
  for (const TalkCase& k : cases) {
    SCOPED_TRACE(k.who);
    testing::DemoHarness h(5);
    ASSERT_TRUE(h.made);
    RuntimeContext& c = *h.ctx;
    Talker t(h, c, k.slot, k.event);
    bool moved = false;
    c.Calls.RunEvent = [&, run = c.Calls.RunEvent](RuntimeContext& x, const std::string& e, const RunEventArgs& a) {
      if (e == t.event) ++t.heard;
      return run(x, e, a);
    };
    c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
      render(x, skip);
      if (!moved && *k.map_event && t.frames > 10 && !x.Ui.ConvMsgShown && !x.Ui.DescriptShown) {
        moved = true;
        x.Calls.RunEvent(x, k.map_event, RunEventArgs{});
        t.cooldown = 20;
      }
      t.Frame();
      if (t.frames > 3000) x.Run.QuitRequested = true;
    };
    EXPECT_EQ(h.Run("/W"), 0);
    EXPECT_EQ(t.step, Talker::Step::Done);
    ASSERT_LT(k.slot, c.Engine.Characters.size());
    EXPECT_EQ(c.Engine.Characters[k.slot]->Name(), k.slot == 9 ? "경비병" : demo::fight_names::kInstructor);
    EXPECT_EQ(t.unanswered, std::vector<std::string>{});
  }
}

// Trained and in the field, the player walks at each of the two from the north, holding the
// arrow until the walk stops; the touch alone must bring out the words.
TEST(DemoTalk, InBattleWalkingIntoTheTravellerOrTheSentryTalks) {
  for (const char* who : {"나그네", "초병"}) {
    SCOPED_TRACE(who);
    testing::DemoHarness h(5);
    ASSERT_TRUE(h.made);
    RuntimeContext& c = *h.ctx;
    testing::DemoFighter me(h, c);
    int frames = 0, heard = 0, walked = 0;
    bool battle = false;
    size_t slot = 0;
    c.Calls.RunEvent = [&, run = c.Calls.RunEvent](RuntimeContext& x, const std::string& e, const RunEventArgs& a) {
      if (e == who) ++heard;
      return run(x, e, a);
    };
    c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
      render(x, skip);
      const bool box = x.Ui.ConvMsgShown || x.Ui.DescriptShown;
      me.Hold(binding::kFastMove, box);
      if (++frames == 10) {
        testing::Put(x, x.Game.GlobalCounters[demo::fight_counters::kFightBegun], "1");
        x.Calls.RunEvent(x, "들판으로", RunEventArgs{});
        battle = x.Game.BattleMode;
        for (size_t i = 8; i < x.Engine.Characters.size(); ++i) {
          clsCharacters* n = x.Engine.Characters[i].get();
          if (n && n->Name() == who) slot = i;
          // The slimes stay where they are: the walk is the test, not a fight.
          if (n && n->MoveType() == 3) n->MoveType(0);
        }
        if (slot == 0) return;
        const clsCharacters& npc = *x.Engine.Characters[slot];
        clsCharacters& p = me.Me();
        p.X(npc.X());
        p.Y(npc.Y() - p.HeightArea() - kGap);
        p.ResetMyPos(false, false);
      }
      if (frames <= 10 || box) return;
      me.Hold(b::kSouth, heard == 0);
      if (heard == 0) ++walked;
      if (heard > 0 || walked > 200) x.Run.QuitRequested = true;
    };
    EXPECT_EQ(h.Run("/W"), 0);
    EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
    EXPECT_TRUE(battle) << "trained, the field is fought in";
    ASSERT_NE(slot, 0u) << who << " stands in the field";
    EXPECT_GT(heard, 0) << "no word after " << walked << " frames of walking";
  }
}

}  // namespace
}  // namespace velna::runtime
