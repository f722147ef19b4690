// CHARANI, LINEANI, FREEZE, CHARIMAGE, VISIBLE, POSITION, MOVETYPE, SKIPRATE, FOCUS and
// TRACECHAR on the real engine, and the mends of the scripted waits they share.
#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "tests/runtime/interpreter/scene_fixture.h"

namespace velna::runtime {
namespace {

using testing::SceneFixture;

TEST(CharAni, WaitsByDefaultAndWaitSyncWaitsForTrue) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  // Without the fifth argument the command itself waits until the animation is over.
  EXPECT_TRUE(f.RunLines({"CHARANI 8, 1, 4"}));
  EXPECT_EQ(f.frames, 5) << "four frames shown, the fifth ends it";
  // With TRUE the script goes on at once: no frame is added to the 5, and the animation is still
  // running when the lines end.
  EXPECT_TRUE(f.RunLines({"CHARANI 8, 1, 4, 0, TRUE", "SETCNT L1, on"}));
  EXPECT_EQ(f.frames, 5);
  EXPECT_NE(a.CurrentAnimationIndex(), -1);
  // Starts the animation afresh, so WAITSYNC takes the full five frames again and the total is 10.
  EXPECT_TRUE(f.RunLines({"CHARANI 8, 1, 4, 0, TRUE", "WAITSYNC"}));
  EXPECT_EQ(f.frames, 10);
  EXPECT_EQ(a.CurrentAnimationIndex(), -1);
}

TEST(LineAni, CountsSheetLinesFromOne) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  a.Direction(1);
  EXPECT_TRUE(f.RunLines({"LINEANI 8, 3, 0, TRUE"}));
  EXPECT_EQ(a.SpecAniFrames(), (std::vector<int32_t>{32, 33, 34, 35})) << "engine line 2";
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.RunLines({"LINEANI 8, 0"});
  EXPECT_NE(f.h.boxes.Shown().at(0).text.find("6 - Overflow"), std::string::npos);
}

TEST(Freeze, EndsTheAnimationAndPausesOnePhaseByDefault) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  // Started directly on the character, so that FREEZE has an animation to end.
  a.CharImageAni(1, 4, 0);
  EXPECT_TRUE(f.RunLines({"FREEZE 8"}));
  EXPECT_EQ(a.CurrentAnimationIndex(), -1);
  EXPECT_EQ(a.LeftPausePhase(), 1);
}

TEST(Visible, OnlyTheWordFalseTakesTheCellsOff) {
  // Hiding a character and freeing its cells are separate. The word false, in either case, does
  // both; "0" hides the character but leaves its cells blocked; TRUE keeps it visible and
  // blocking.
  const struct {
    const char* flag;
    bool visible, blocks;
  } cases[] = {{"false", false, false}, {"FALSE", false, false}, {"0", false, true}, {"TRUE", true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.flag);
    SceneFixture f;
    clsCharacters& a = f.Npc(0, "A", 20, 30);
    clsCharacters& b = f.Npc(1, "B", 24, 30);
    EXPECT_TRUE(f.RunLines({std::string("VISIBLE 8, ") + k.flag}));
    EXPECT_EQ(a.Visible(), k.visible);
    EXPECT_EQ(bool(f.ctx().Map.NPCs[0].Visible), k.visible);
    // B asks about (21, 30), a place next to A's own position, which is free only once A's cells
    // have been taken off.
    EXPECT_EQ(b.CheckThere(21, 30, true), !k.blocks);
  }
}

TEST(Position, PlacesTheFirstListedAtItsScriptPosition) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  // Both slots are listed, but only slot 0 moves, to 10 + 2 = 12 and 12 + 6 = 18; A keeps its x of
  // 20. The command draws one frame.
  EXPECT_TRUE(f.RunLines({"POSITION 0;8, 10, 12"}));
  EXPECT_EQ(std::make_pair(f.Slot(0).X(), f.Slot(0).Y()), std::make_pair(12, 18)) << "plus the offsets 2 and 6";
  EXPECT_EQ(a.X(), 20);
  EXPECT_EQ(f.frames, 1);
}

TEST(MoveType, TheFirstEntryDecidesAndAPathWalkStops) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  clsCharacters& b = f.Npc(1, "B", 20, 50);
  // The first entry is the player, and that settles it for the whole list: NPC 8 is named too, yet
  // keeps its move type and skip rate of 0.
  EXPECT_TRUE(f.RunLines({"MOVETYPE 0;8, 2", "SKIPRATE 0;8, 4"}));
  EXPECT_EQ(a.MoveType(), 0);
  EXPECT_EQ(a.SkipRate(), 0);
  // Now an NPC comes first, so the list takes effect. B is still on its way when MOVETYPE reaches
  // it, because GOTHERE was given TRUE.
  EXPECT_TRUE(f.RunLines({"GOTHERE 9, 40, 50, TRUE", "MOVETYPE 8;9, 4", "SKIPRATE B, 7"}));
  EXPECT_EQ(b.GoThereDirection(), 0) << "the walk along its path ends";
  EXPECT_EQ(a.GoThereDirection(), 0);
  EXPECT_EQ(a.MoveType(), 4);
  // The NPC's record, at slot less 8, must change along with the character in the engine.
  EXPECT_EQ(f.ctx().Map.NPCs[1].MoveType, 4);
  EXPECT_EQ(b.SkipRate(), 7);
  EXPECT_EQ(f.ctx().Map.NPCs[1].SkipRate, 7);
}

// A player slot in a list of NPCs names an NPC record below 0: the event ends with a fault
// box; what came before keeps its change.
TEST(NpcRecords, APlayerSlotInAListOfNpcsIsAFault) {
  // Slots 3, 0 and 1 give the records -5, -8 and -7. Slot 8 comes first each time, so the command
  // is not turned away by its first entry.
  const char* lines[] = {"MOVETYPE 8;3, 2", "SKIPRATE 8;0, 2", "VISIBLE 8;1, FALSE"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    SceneFixture f;
    f.Npc(0, "A", 20, 30);
    f.h.boxes.Expect(ui::MsgAnswer::Retry);
    f.RunLines({line, "SETCNT L1, after"});
    // The second line never ran, so the fault ended the event and not just the one command.
    EXPECT_EQ(f.ctx().Map.LocalCounters[1], "");
    EXPECT_NE(f.h.boxes.Shown().at(0).text.find("9 - Subscript out of range"), std::string::npos);
  }
  SceneFixture f;
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  // Here the character's own index is out of range, before any NPC record comes into it.
  f.RunLines({"FREEZE -3"});
  EXPECT_NE(f.h.boxes.Shown().at(0).text.find("9 - Subscript out of range"), std::string::npos)
      << "a character index below 0";
}

TEST(Focus, UnderscoreLetsGoFocusStopsAScrollTraceCharDoesNot) {
  SceneFixture f;
  f.Npc(0, "A", 60, 40);
  EXPECT_TRUE(f.RunLines({"FOCUS _"}));
  EXPECT_EQ(f.ctx().Map.FocusedCharacter, -1);
  EXPECT_EQ(f.Centre(), std::make_pair(320, 240));
  // TRUE leaves the scroll running when the next line is reached. TRACECHAR changes who is
  // followed but does not touch that scroll, and no frame has been drawn so far.
  EXPECT_TRUE(f.RunLines({"SCROLLTO 30, 30, , 8, TRUE", "TRACECHAR A"}));
  EXPECT_EQ(f.ctx().Map.FocusedCharacter, 8);
  EXPECT_NE(f.ctx().Entry.ViewScrollState, 0);
  EXPECT_EQ(f.frames, 0);
  EXPECT_TRUE(f.RunLines({"FOCUS A"}));
  EXPECT_EQ(f.ctx().Entry.ViewScrollState, 0);
  // A stands at cell (60, 40) and a cell is 8 pixels, which gives (480, 320).
  EXPECT_EQ(f.Centre(), std::make_pair(480, 320));
  EXPECT_EQ(f.frames, 1);
}

// Field10 is also an NPC's contact state: an NPC that is not walking to a place moves one
// step a frame in a wait, whatever Field10 holds.
TEST(WaitMends, Field10CountsOnlyForAWalkToAPlace) {
  SceneFixture f;
  f.Npc(0, "A", 20, 30);
  clsCharacters& c = f.Npc(2, "C", 60, 60);
  c.Field10(3);
  // Twenty steps are far more than the wait's four frames, so C is walking throughout and its x
  // counts the steps it was given.
  c.StartWalkTo(4, 20, false, 0, 1);
  f.Draw();  // C is among the drawn characters from the wait's first frame on
  EXPECT_TRUE(f.RunLines({"GOTHERE 8, 24, 30"}));
  EXPECT_EQ(f.frames, 4);
  EXPECT_EQ(c.X(), 64) << "one step in each of the 4 frames, not 3";
}

// Only the characters in the wait list keep the view following them.
TEST(WaitMends, AWaitTakesTheFocusFlagFromCharactersItDoesNotList) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  clsCharacters& c = f.Npc(2, "C", 60, 60);
  // Both flags are set by hand on characters the command does not list; the wait for A has to
  // clear them and set A's.
  c.CurrentWithFocus(true);
  f.Slot(0).CurrentWithFocus(true);
  EXPECT_TRUE(f.RunLines({"WALKSTEPEX 8, 4, 2"}));
  EXPECT_TRUE(a.CurrentWithFocus());
  EXPECT_FALSE(c.CurrentWithFocus());
  EXPECT_FALSE(f.Slot(0).CurrentWithFocus());
}

}  // namespace
}  // namespace velna::runtime

namespace velna::runtime {
namespace {

TEST(CharImage, TheFirstEntryChoosesWhoseRecordKeepsTheSheet) {
  testing::SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  RuntimeContext& c = f.ctx();
  // Names and surfaces go by the same index, so the two surfaces below must be added in this
  // order: 0 for the hero, 1 for the wolf.
  c.Resources.CharImageNames = {"hero.bmp", "wolf.bmp"};
  c.Engine.CharImageSurfaces.clear();
  c.Engine.CharImageSurfaces.push_back(f.Solid(1024, 64, 0));
  c.Engine.CharImageSurfaces.push_back(f.Solid(1024, 64, 0));
  // The file is found whatever the case of its letters, while the record keeps the spelling the
  // script used.
  EXPECT_TRUE(f.RunLines({"CHARIMAGE 0;8, WOLF.bmp"}));
  EXPECT_EQ(a.GetCharImage(), c.Engine.CharImageSurfaces[1].get());
  EXPECT_EQ(f.Slot(0).GetCharImage(), c.Engine.CharImageSurfaces[1].get());
  EXPECT_EQ(c.Game.PlayerRecords[0].ImageFile, "WOLF.bmp") << "for every listed character";
  // NPC 8 shows the new sheet, but its own record stays empty because the list began with a
  // player.
  EXPECT_EQ(c.Map.NPCs[0].ImageFile, "");
  // With the NPC first, the name goes into the NPC's record instead.
  EXPECT_TRUE(f.RunLines({"CHARIMAGE 8, hero.bmp"}));
  EXPECT_EQ(a.GetCharImage(), c.Engine.CharImageSurfaces[0].get());
  EXPECT_EQ(c.Map.NPCs[0].ImageFile, "hero.bmp");
  EXPECT_TRUE(f.h.boxes.Shown().empty());
}

}  // namespace
}  // namespace velna::runtime
