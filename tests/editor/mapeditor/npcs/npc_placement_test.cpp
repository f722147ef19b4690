// Placing the current NPC template and selecting placed NPCs.
#include "editor/mapeditor/npcs/npc_placement.h"

#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/shell/forms/list_controls.h"
#include "engine/characters/cls_characters.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

// Places NPCs from a current template, shows that template in the panel and selects placed NPCs,
// on a canvas with a small hand-made NPC tree. Placing goes in a fixed order: pick a tree node,
// enter the NPC tab, activate the current NPC, move the pointer to a fine cell, then place. The
// results show in the records, the engine's characters and the map's own lookup, which have to
// agree. Placed NPCs are numbered from 1, so NPC n is record n - 1 but character n, with character
// 0 kept apart. The selection tests start from five NPCs set up at once and share one list of
// selected numbers.
struct NPCs : testing::CanvasFixture {
  NPCs() {
    TreeView& tree = Main().tvNPC;
    // The tests select nodes by number, so the tree starts empty and the order of the Add calls
    // matters: root 1, fixed1 2, folder 3, goblin.npc 4, a 5, orc.npc 6.
    tree.Clear();
    tree.Add("", "root", "NPC", 38);
    tree.Add("root", "fixed1", "새 NPC", 64);
    tree.Add("root", "folder", "npc", 38);
    tree.Add("folder", "goblin.npc", "고블린", 64);
    tree.Add("folder", "a", "a", 64);
    tree.Add("folder", "orc.npc", "오크", 64);
    // The tree here is a stand-in: its node click (the NPC library's) is not run.
    h.ctx->Calls.tvNPC_NodeClick = [](EditorContext&) {};
    s().CurrentNPC = testing::PlacedNPC("고블린", 0, 0, 4, 3);
    s().CurrentNPC.CrashX = 2;
    s().CurrentNPC.CrashY = 2;
  }
  void SelectNode(int32_t i) { Main().tvNPC.SelectedIndex(i); }
  // EnterNPCArrangeMode goes by the selected tab, so the tab is set first; with another tab
  // selected the same call leaves the mode.
  void NPCTab() {
    Main().TabStrip.SelectedIndex(3);
    EnterNPCArrangeMode(*h.ctx);
  }
  // The pointer over fine cell (x, y) with the character layer shown.
  void Fine(int32_t x, int32_t y) { Pixel(x * 8 + 2, y * 8 + 2); }
  clsCharacters& Char(size_t i) { return *s().Engine.Characters[i]; }
};

TEST_F(NPCs, PutNPCStaysOffTheMapsEdges) {
  SelectNode(4);
  NPCTab();
  ActivateCurrentNPC(*h.ctx);
  ASSERT_EQ(Map().DragWidth(), 4);
  // Each limit is tried from both sides. The four accepted cells lie far apart, so none is refused
  // because an earlier NPC already stands there.
  const struct {
    int32_t x, y;
    bool placed;
  } cases[] = {{1, 10, false}, {2, 10, true},  {75, 10, false}, {73, 10, true},
               {10, 1, false}, {10, 2, true},  {30, 56, false}, {30, 55, true}};
  for (const auto& c : cases) {
    const int32_t before = s().NPCCount;
    // Reset for each case, so that a refusal must account for exactly one beep of its own.
    h.doubles.Desktop.beeps = 0;
    // The button goes down after the move: a move with it held already places (the canvas).
    s().Canvas.LeftDown = false;
    Fine(c.x, c.y);
    // Makes sure the pointer really reached the wanted cell; otherwise a refusal could come from
    // some other position.
    ASSERT_EQ(Map().CharCursorX(), c.x);
    ASSERT_EQ(Map().CharCursorY(), c.y);
    s().Canvas.LeftDown = true;
    PutNPC(*h.ctx);
    const std::string what = std::to_string(c.x) + "," + std::to_string(c.y);
    if (c.placed) {
      ASSERT_EQ(s().NPCCount, before + 1) << what;
      // The old count is also the index of the new record: with before = 0 the NPC is record 0,
      // number 1 and character 1.
      const NPCRecord& r = s().NPCs[static_cast<size_t>(before)];
      EXPECT_EQ(r.X, c.x) << what;
      EXPECT_EQ(r.Y, c.y) << what;
      // NPCIndex stays 1 for all four placed NPCs, so it is not their number on the map.
      EXPECT_EQ(r.NPCIndex, 1) << what;
      EXPECT_EQ(r.Name, "고블린");
      EXPECT_EQ(Notice(), "NPC를 배치했습니다") << what;
      EXPECT_EQ(s().UndoRecord.UndoKind, 10);
      // The list holds just the newest number: each placing replaces the undo record instead of
      // adding to it.
      EXPECT_EQ(s().UndoRecord.NPCNumbers, std::vector<int16_t>{static_cast<int16_t>(before + 1)});
      EXPECT_TRUE(Char(static_cast<size_t>(s().NPCCount)).Visible()) << "shown on the NPC tab";
      EXPECT_EQ(Map().GetChar(c.x, c.y), s().NPCCount) << what;
      // The button still counts as held after a success, which lets a drag go on placing; a
      // refusal clears it.
      EXPECT_TRUE(s().Canvas.LeftDown);
    } else {
      EXPECT_EQ(s().NPCCount, before) << what;
      EXPECT_EQ(Notice(), "맵 끝에 놓을 수 없습니다") << what;
      EXPECT_EQ(h.doubles.Desktop.beeps, 1) << what;
      EXPECT_FALSE(s().Canvas.LeftDown) << what << ": the drag stops placing";
    }
  }
  // Four NPCs are placed, so five characters exist, slot 0 included, and the map has the same
  // number bound.
  EXPECT_EQ(s().Engine.Characters.size(), static_cast<size_t>(s().NPCCount) + 1);
  EXPECT_EQ(Map().BoundCharacterCount(), s().NPCCount + 1);
}

TEST_F(NPCs, PutNPCOnAnotherCharacterOrWithoutAnNPCNodeDoesNothing) {
  SelectNode(4);
  NPCTab();
  ActivateCurrentNPC(*h.ctx);
  Fine(20, 20);
  PutNPC(*h.ctx);
  ASSERT_EQ(s().NPCCount, 1);
  // The first placing left its notice, so it is wiped to show that the refused one writes nothing.
  Main().lblNotice.Caption("");
  Fine(21, 21);
  PutNPC(*h.ctx);
  EXPECT_EQ(s().NPCCount, 1);
  EXPECT_EQ(Notice(), "") << "silently";
  // Node 3 is the folder. Cell (40, 20) is free and away from the edges, so only the chosen node
  // can stop the placing.
  SelectNode(3);
  Fine(40, 20);
  PutNPC(*h.ctx);
  EXPECT_EQ(s().NPCCount, 1);
}

TEST_F(NPCs, PlacedOnTheMapDesignTabTheNPCIsHidden) {
  SelectNode(4);
  Fine(20, 20);
  Map().VisibleCharLayer(true);
  // Fine counts on a shown character layer. NPCTab is not called here, so the layer is switched on
  // by hand and the pointer moved once more.
  Fine(20, 20);
  PutNPC(*h.ctx);
  ASSERT_EQ(s().NPCCount, 1);
  // The layer itself is on, so the NPC is hidden because of the selected tab and not because of
  // the layer.
  EXPECT_FALSE(Char(1).Visible());
}

TEST_F(NPCs, CurrentNPCPanel) {
  SelectNode(6);
  s().CurrentNPC.Name = "오크";
  s().CurrentNPC.Hostile = true;
  s().CurrentNPC.Level = 12;
  ActivateCurrentNPC(*h.ctx);
  EXPECT_EQ(Main().lblNPCName.Caption(), "오크");
  EXPECT_EQ(Main().lblNPCName.ForeColor(), 255u);
  EXPECT_EQ(Main().lblNPCHostile.Caption(), "『몬스터/레벨 12』");
  EXPECT_EQ(Main().lblNPCHostile.ForeColor(), 16711935u);
  // The file name shown is not the node's key, which is orc.npc.
  EXPECT_EQ(Main().lblNPCFileName.Caption(), "『오크.npc』");
  EXPECT_EQ(Main().lblNPCFolderName.Caption(), "『npc』");
  EXPECT_TRUE(Main().cmdCurrentNPC.Enabled());
  EXPECT_EQ(Main().mnuInstantEdit->Caption(), "선택된 NPC『오크』지금 편집(&T)...");
  EXPECT_EQ(Map().DragAllow(), 255);
  EXPECT_EQ(Map().DragHeight(), 3);
  // A fixed node names no file; a friendly NPC is black with its own caption.
  SelectNode(2);
  // The level is still 12; the caption for a friendly NPC leaves it out.
  s().CurrentNPC.Hostile = false;
  ActivateCurrentNPC(*h.ctx);
  EXPECT_EQ(Main().lblNPCFileName.Caption(), "『』");
  EXPECT_EQ(Main().lblNPCHostile.Caption(), "『일반/비전투』");
  EXPECT_EQ(Main().lblNPCName.ForeColor(), 0u);
  // An empty record shows the empty panel.
  s().CurrentNPC.NPCIndex = kNoNPC;
  ActivateCurrentNPC(*h.ctx);
  EXPECT_EQ(Main().lblNPCName.Caption(), "(없음 / NPC선택)");
  EXPECT_EQ(Main().lblNPCHostile.Caption(), "『』");
  EXPECT_FALSE(Main().cmdCurrentNPC.Enabled());
  EXPECT_FALSE(Main().mnuInstantEdit->Enabled());
  EXPECT_EQ(Main().mnuInstantEdit->Caption(), "선택된 NPC가 없습니다");
  // Only NPCIndex was changed, yet the drag size and DragAllow fall to 0 as well, so nothing is
  // left to place.
  EXPECT_EQ(Map().DragWidth(), 0);
  EXPECT_EQ(Map().DragAllow(), 0);
}

// Numbers 1, 2 and 4 are named "Orc", 3 is "고블린" and 5 is "orc", which differs only in case. The
// records and NPCCount are filled before SetupMapNPCs, which builds the characters from them.
struct Selection : NPCs {
  Selection() {
    s().NPCs = {testing::PlacedNPC("Orc", 8, 8), testing::PlacedNPC("Orc", 24, 8), testing::PlacedNPC("고블린", 40, 8),
                testing::PlacedNPC("Orc", 8, 24), testing::PlacedNPC("orc", 24, 24)};
    s().NPCCount = 5;
    SetupMapNPCs(*h.ctx);
    NPCTab();
    Map().DragWidth(1);
    Map().DragHeight(1);
  }
  // The pointer moves first because SelectNPCAtCursor takes the cell from the cursor, not from
  // arguments. A shift of 1 is Shift alone, 3 is Shift with Ctrl.
  void ClickOn(int32_t x, int32_t y, int16_t shift) {
    Fine(x, y);
    SelectNPCAtCursor(*h.ctx, shift);
  }
  std::vector<int16_t>& Selected() { return s().SelectedNPCs; }
};

TEST_F(Selection, ClicksReplaceShiftAddsAndEmptyMapKeeps) {
  // NPC 2 is placed at (24, 8) and its stand area covers (25, 9).
  ClickOn(25, 9, 0);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{2}));
  EXPECT_EQ(Char(2).StandAreaColor(), 65280);
  ClickOn(41, 9, 1);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{2, 3}));
  ClickOn(25, 9, 1);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{2, 3})) << "a selected NPC stays selected";
  // 3 contains the Shift bit and still replaces the selection, so the value is compared as a
  // whole. The two NPCs dropped by it lose their stand area colour.
  ClickOn(9, 9, 3);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{1})) << "Shift + Ctrl is no Shift";
  EXPECT_EQ(Char(2).StandAreaColor(), 0);
  EXPECT_EQ(Char(3).StandAreaColor(), 0);
  ClickOn(70, 40, 0);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{1}));
  EXPECT_EQ(Notice(), "") << "a click on no NPC says nothing of a selection";
  EXPECT_FALSE(s().Canvas.LeftDown);
}

// An NPC is taken by its stand area (its feet), as the map holds it: a click on its picture
// outside that area selects nothing, and the notice does not say it selected one.
TEST_F(Selection, AClickOnTheBodyNotTheFeetSelectsNothingAndSaysSo) {
  ASSERT_EQ(Map().GetChar(9, 9), 1) << "the feet of NPC 1";
  ASSERT_EQ(Map().GetChar(9, 12), -1) << "its picture below its feet holds no one";
  // An old notice is put in first, so that the empty text below proves the click cleared it.
  Main().lblNotice.Caption("NPC를 배치했습니다");
  ClickOn(9, 12, 0);
  EXPECT_TRUE(NoNPCSelected(*h.ctx));
  EXPECT_EQ(Char(1).StandAreaColor(), 0);
  EXPECT_EQ(Notice(), "");
  ClickOn(9, 9, 0);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{1}));
  EXPECT_EQ(Notice(), "NPC를 선택했습니다");
}

TEST_F(Selection, AfterADeleteSlotZeroIsReused) {
  // One kNoNPC entry is a free slot: the next NPC selected is written into it instead of being
  // appended.
  Selected() = {kNoNPC};
  ToggleNPCSelection(*h.ctx, 4, false);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{4}));
  ToggleNPCSelection(*h.ctx, 2, false);
  // With true the NPC is taken out, and its slot is freed without closing the gap: {4, 2} becomes
  // {kNoNPC, 2}. NPC 2 therefore keeps index 1, and code walking the list has to skip free slots.
  ToggleNPCSelection(*h.ctx, 4, true);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{kNoNPC, 2}));
  EXPECT_EQ(Char(4).StandAreaColor(), 0);
  EXPECT_EQ(FindSelectedNPC(*h.ctx, 2), 1);
  EXPECT_EQ(FindSelectedNPC(*h.ctx, 5), -1);
  ClearNPCSelection(*h.ctx);
  // A cleared selection is a single -1, not an empty vector.
  EXPECT_EQ(Selected(), (std::vector<int16_t>{-1}));
  EXPECT_EQ(Char(2).StandAreaColor(), 0);
}

TEST_F(Selection, WholeNameSelectsExactlyTheSameName) {
  // The click takes NPC 4. The result lists 1, 2 and 4 in map order and leaves out NPC 5, because
  // "orc" differs in case.
  ClickOn(9, 25, 0);
  mnuWholeDel_Click(*h.ctx);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{1, 2, 4}));
  EXPECT_EQ(Notice(), "같은 이름을 전부 선택했습니다.");
  ClearNPCSelection(*h.ctx);
  Main().lblNotice.Caption("");
  mnuWholeDel_Click(*h.ctx);
  EXPECT_EQ(Selected(), (std::vector<int16_t>{-1})) << "nothing selected: nothing to match";
  EXPECT_EQ(Notice(), "");
}

TEST_F(Selection, LeavingTheNPCTabHidesTheNPCsAndLetsTheTestCharacterPass) {
  // Something is selected first, so that leaving the tab has a selection to clear.
  ToggleNPCSelection(*h.ctx, 2, false);
  Main().TabStrip.SelectedIndex(1);
  EnterNPCArrangeMode(*h.ctx);
  EXPECT_FALSE(Map().VisibleCharLayer());
  EXPECT_FALSE(Char(3).Visible());
  EXPECT_EQ(Selected(), (std::vector<int16_t>{-1}));
  // Slot 0 can be empty, unlike the slots of placed NPCs, so it is tested before use. Its
  // character ignores the others only while the NPC tab is left.
  if (s().Engine.Characters[0]) {
    EXPECT_TRUE(Char(0).IgnoreChar());
  }
  NPCTab();
  EXPECT_TRUE(Map().VisibleCharLayer());
  EXPECT_TRUE(Char(3).Visible());
  if (s().Engine.Characters[0]) {
    EXPECT_FALSE(Char(0).IgnoreChar());
  }
}

// A hit gives the row counted from 1, and a failed search sets it to 0 instead of leaving the old
// value. "불꽃" in row 2 is only the start of the wanted text, so the search goes on to row 3; "불"
// begins two rows and matches neither.
TEST(FindListItem, MatchesTheWholeText) {
  ListView list("lv");
  list.Add("S0", "칼로 공격");
  list.Add("S1", "불꽃");
  list.Add("S2", "불꽃 화살");
  int32_t item = -1;
  EXPECT_TRUE(FindListItem("불꽃 화살", list, item));
  EXPECT_EQ(item, 3);
  EXPECT_FALSE(FindListItem("불", list, item));
  EXPECT_EQ(item, 0);
}

}  // namespace
}  // namespace velna::editor
