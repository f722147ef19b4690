// The undo command played back and forth for each kind of record.
#include "editor/mapeditor/documents/undo_player.h"

#include "editor/mapeditor/areas/area_capture.h"
#include "editor/mapeditor/areas/area_fill.h"
#include "editor/mapeditor/canvas/brush_tools.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/mapeditor/npcs/map_object_removal.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "engine/characters/cls_characters.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

using Cells = std::array<int16_t, 5>;

// Plays the one undo command back and forth over each kind of record and compares the map, the
// NPCs, the locations and the floating area after every step. The command serves both directions:
// `UndoToggled` tells whether the next run undoes or redoes, and `UndoRecord` and `RedoRecord`
// hold what it needs. Some tests get their record from the real tool, others fill it in by hand
// and must then enable the commands themselves. `Steps` does the playing and checks the notice and
// the buttons, leaving the contents to each test's own check.
struct Undo : testing::CanvasFixture {
  bool UndoButton() { return Main().Toolbar.Button("tbrUnDo")->Enabled(); }
  bool RedoButton() { return Main().Toolbar.Button("tbrReDo")->Enabled(); }
  // Plays the command `messages.size()` times: each time the notice, the buttons' states
  // and what `check` sees after it.
  template <class Check>
  void Steps(const std::vector<std::string>& messages, Check check) {
    for (size_t i = 0; i < messages.size(); ++i) {
      // Even steps undo and odd ones redo, so three messages mean undo, redo, undo. Playing must
      // therefore start with an undo due.
      const bool undo_step = i % 2 == 0;
      // Cleared before each step, so that `check` sees whether this step alone changed the map.
      s().MapChanged = false;
      Main().mnuUnDo->RunClick();
      EXPECT_EQ(Notice(), messages[i]) << "step " << i;
      EXPECT_EQ(UndoButton(), !undo_step) << "step " << i;
      EXPECT_EQ(RedoButton(), undo_step) << "step " << i;
      EXPECT_EQ(s().UndoToggled, undo_step) << "step " << i;
      check(undo_step);
    }
  }
  void PlaceNPCs(std::vector<NPCRecord> npcs) {
    // The count is taken before the vector is moved away, and it has to match the list when the
    // characters are set up from it.
    s().NPCCount = static_cast<int32_t>(npcs.size());
    s().NPCs = std::move(npcs);
    SetupMapNPCs(*h.ctx);
  }
};

TEST_F(Undo, BrushStampUndoneRedoneUndone) {
  Chip(4, 0);
  Layer(2);
  // An old value other than 0 shows that the undo restores the tile instead of just emptying it.
  Map().SetLayer2(3, 2, 7, 1);
  Tile(3, 2);
  StampMapChip(*h.ctx, 0);
  // The tile number is the chip's place plus one, eight chips to a row: chip (4, 0) gives 5, and
  // further down (6, 0) gives 7 and (0, 1) gives 9.
  ASSERT_EQ(Map().GetLayer2B(3, 2), 5);
  EXPECT_TRUE(UndoButton());
  EXPECT_FALSE(RedoButton());
  Steps({"찍기를 취소했습니다", "다시 찍기를 했습니다", "찍기를 취소했습니다"}, [&](bool undo_step) {
    EXPECT_EQ(Map().GetLayer2B(3, 2), undo_step ? 7 : 5);
    EXPECT_TRUE(s().MapChanged) << "the step is a change of the map";
  });
  // The toolbar's redo button runs the same command.
  Main().Toolbar.ButtonClick(*Main().Toolbar.Button("tbrReDo"));
  // The last step above was an undo, so this run is a redo and the stamp is back.
  EXPECT_EQ(Map().GetLayer2B(3, 2), 5);
}

TEST_F(Undo, RoadWallErase) {
  Layer(6);
  RoadCell(9, 9);
  StampMapChip(*h.ctx, 0);
  ASSERT_EQ(Map().GetLayer5(9, 9), 2);
  Steps({"찍기를 취소했습니다", "다시 찍기를 했습니다", "찍기를 취소했습니다"},
        [&](bool undo_step) { EXPECT_EQ(Map().GetLayer5(9, 9), undo_step ? 0 : 2); });
}

TEST_F(Undo, AltEraseRedoEmptiesTheTileWhateverTheRecordHolds) {
  SetCell(3, 2, {1, 2, 3, 4, 6});
  Tile(3, 2);
  StampMapChip(*h.ctx, 4);
  Main().lblNotice.Caption("x");
  // A value planted in the redo record: had the redo written the record, 9 would turn up in the
  // tile instead of 0.
  s().RedoRecord.Cell1 = 9;
  // This kind of record sets no notice, so the "x" put there before stays through all steps.
  Steps({"x", "x", "x"}, [&](bool undo_step) {
    EXPECT_EQ(Cell(3, 2), (undo_step ? Cells{1, 2, 3, 4, 6} : Cells{0, 0, 0, 0, 0}));
  });
}

TEST_F(Undo, AreaFillPlaybackLeavesTheNPCsItCapturedAlone) {
  // Stands inside the rectangle dragged below, so the record captures it too. Putting the captured
  // copy back would make two of it.
  PlaceNPCs({testing::PlacedNPC("가", 12, 12)});
  Layer(0);
  Tool("tbrRanger");
  Chip(6, 0);
  DragTiles(2, 2, 5, 4);  // the canvas's release fills the rectangle
  ASSERT_EQ(Map().GetLayer1(3, 3), 7);
  Steps({"영역 채우기를 취소했습니다", "다시 영역을 채웠습니다", "영역 채우기를 취소했습니다"}, [&](bool undo_step) {
    EXPECT_EQ(Map().GetLayer1(3, 3), undo_step ? 1 : 7);
    // One column right of the filled tiles, which run from 2 to 5.
    EXPECT_EQ(Map().GetLayer1(6, 3), 1);
    EXPECT_EQ(s().NPCCount, 1) << "no doubled NPC";
  });
}

TEST_F(Undo, FloodPlaybackRestoresTheWholeLayer) {
  // A wall of 7 over the whole height of the map. The flood from (0, 0) fills columns 0 to 3 and
  // must not reach the far side, where (19, 0) stays 1.
  for (int32_t y = 0; y < 15; ++y) Map().SetLayer1(4, y, 7);
  Tool("tbrBucket");
  Chip(0, 1);
  Tile(0, 0);
  StampMapChip(*h.ctx, 0);
  ASSERT_EQ(Map().GetLayer1(3, 14), 9);
  Steps({"홍수 채우기를 취소했습니다", "다시 홍수 채우기를 했습니다", "홍수 채우기를 취소했습니다"},
        [&](bool undo_step) {
          EXPECT_EQ(Map().GetLayer1(3, 14), undo_step ? 1 : 9);
          EXPECT_EQ(Map().GetLayer1(4, 14), 7);
          EXPECT_EQ(Map().GetLayer1(19, 0), 1);
        });
}

TEST_F(Undo, PlacedNPCRemovedAndPutBack) {
  Main().tvNPC.Clear();  // a one-node stand-in for the NPC library
  Main().tvNPC.Add("", "n", "NPC", 64);
  Main().tvNPC.SelectedIndex(1);
  s().CurrentNPC = testing::PlacedNPC("고블린", 0, 0);
  Map().DragWidth(4);
  Map().DragHeight(3);
  Map().VisibleCharLayer(true);
  // Two pixels into cell 20 at 8 pixels a cell: 162 / 8 gives 20, the `X` expected below.
  Pixel(20 * 8 + 2, 20 * 8 + 2);
  PutNPC(*h.ctx);
  ASSERT_EQ(s().NPCCount, 1);
  Steps({"NPC 찍기를 취소했습니다", "다시 NPC를 찍었습니다", "NPC 찍기를 취소했습니다"}, [&](bool undo_step) {
    EXPECT_EQ(s().NPCCount, undo_step ? 0 : 1);
    if (!undo_step) {
      EXPECT_EQ(s().NPCs[0].X, 20);
      EXPECT_EQ(s().NPCs[0].Name, "고블린");
      // NPC numbers count from 1, so 1 stands for `NPCs[0]`. A placed NPC is kind 10 while it can
      // be undone and kind 11 while it can be redone.
      EXPECT_EQ(s().UndoRecord.NPCNumbers, std::vector<int16_t>{1});
      EXPECT_EQ(s().UndoRecord.UndoKind, 10);
    } else {
      EXPECT_EQ(s().RedoRecord.UndoKind, 11);
    }
  });
}

TEST_F(Undo, DeletedNPCsComeBackInTheirOrderNumberedLast) {
  PlaceNPCs({testing::PlacedNPC("가", 4, 4), testing::PlacedNPC("나", 20, 4), testing::PlacedNPC("다", 36, 4),
             testing::PlacedNPC("라", 52, 4)});
  // Out of order on purpose: 다, 가 and 라 go in this order, and 나 is the one that stays.
  s().SelectedNPCs = {3, 1, 4};
  // Recorded before the removal, while the characters to be kept are still in the list.
  RecordUndo(*h.ctx, 12, 0, 0, false);
  RemoveMapCharacters(*h.ctx, s().SelectedNPCs);
  s().SelectedNPCs = {kNoNPC};
  ASSERT_EQ(s().NPCCount, 1);
  // `Steps` passes only the direction, so this counter tells the first undo from the second.
  int step = 0;
  Steps({"NPC 삭제를 취소했습니다", "다시 NPC를 삭제했습니다", "NPC 삭제를 취소했습니다"}, [&](bool undo_step) {
    if (undo_step) {
      ASSERT_EQ(s().NPCCount, 4);
      // The first undo keeps the deleted list's order; the redo removed them highest number
      // first, so the next undo brings them back in that order.
      const bool first = step++ == 0;
      EXPECT_EQ(s().NPCs[1].Name, first ? "다" : "라");
      EXPECT_EQ(s().NPCs[2].Name, "가");
      EXPECT_EQ(s().NPCs[3].Name, first ? "라" : "다");
      EXPECT_EQ(s().NPCs[first ? 3 : 1].X, 52);
      // The three came back as numbers 2 to 4 behind 나. They are listed from the highest down, so
      // that taking one away does not shift the numbers still to come.
      EXPECT_EQ(s().RedoRecord.NPCNumbers, (std::vector<int16_t>{4, 3, 2}));
      EXPECT_EQ(s().RedoRecord.UndoKind, 10);
    } else {
      ++step;
      ASSERT_EQ(s().NPCCount, 1);
      EXPECT_EQ(s().NPCs[0].Name, "나");
    }
  });
}

TEST_F(Undo, FloatingAreaMovedDeletedPasted) {
  AreaRecord area;
  CopyAreaToBuffer(*h.ctx, area, 2, 2, 3, 2);
  // Moved: the area goes back and forth; the map is untouched.
  s().AreaBuffer = area;
  s().AreaBuffer.X = 2;
  s().UndoRecord = area;
  // The record holds the old place (2, 2), and the selection set below holds the new one (8, 6);
  // each step trades one for the other.
  s().UndoRecord.X = 2;
  s().UndoRecord.Y = 2;
  s().UndoRecord.UndoKind = 22;
  Map().SelectedX(8);
  Map().SelectedY(6);
  EnableUndoCommands(Main(), true, true, false);
  Steps({"영역 이동을 취소했습니다", "다시 영역을 이동했습니다", "영역 이동을 취소했습니다"}, [&](bool undo_step) {
    EXPECT_EQ(Map().SelectedX(), undo_step ? 2 : 8);
    EXPECT_EQ(Map().SelectedY(), undo_step ? 2 : 6);
    // The area is still floating and nothing of it has been written, so moving it is no change of
    // the map.
    EXPECT_FALSE(s().MapChanged);
  });

  // Deleted: the undo floats it again where it was, the redo deletes it.
  s().UndoToggled = false;
  s().UndoRecord = area;
  s().UndoRecord.X = 4;
  s().UndoRecord.Y = 5;
  s().UndoRecord.UndoKind = 24;
  // -1 means that no area is floating.
  s().AreaBuffer.X = -1;
  EnableUndoCommands(Main(), true, true, false);
  Steps({"영역 삭제를 취소했습니다", "다시 영역을 삭제했습니다", "영역 삭제를 취소했습니다"}, [&](bool undo_step) {
    EXPECT_EQ(s().AreaBuffer.X, undo_step ? 4 : -1);
    EXPECT_EQ(Map().VisibleSelCursor(), undo_step);
    EXPECT_EQ(Map().DragWidth(), undo_step ? 3 : 0);
    if (undo_step) {
      EXPECT_EQ(Map().SelectedY(), 5);
    }
  });

  // Pasted: the undo puts the area down nowhere (a later drop writes nothing) and keeps its
  // place; the redo floats it there again as pasted.
  s().UndoToggled = false;
  s().AreaBuffer = area;
  // -999 marks a floating area that was pasted, as against one lifted from a place on the map. The
  // redo has to bring this mark back, not just any position.
  s().AreaBuffer.X = -999;
  s().UndoRecord.UndoKind = 25;
  Map().SelectedX(7);
  Map().SelectedY(3);
  EnableUndoCommands(Main(), true, true, true);
  Main().Toolbar.Button("tbrReDo")->Enabled(false);
  Steps({"영역 붙여넣기를 취소했습니다", "다시 붙여넣었습니다", "영역 붙여넣기를 취소했습니다"}, [&](bool undo_step) {
    EXPECT_EQ(s().AreaBuffer.X, undo_step ? -1 : -999);
    EXPECT_EQ(s().AreaBuffer.Width, 3) << "the content stays";
    if (!undo_step) {
      EXPECT_EQ(Map().SelectedX(), 7);
      EXPECT_EQ(Map().SelectedY(), 3);
      EXPECT_EQ(Map().GetCursorBlock().Layer1.Columns, 3) << "the redo shows the pasted area";
    }
  });
}

TEST_F(Undo, DroppedAreaTakenBackWithTheLocationAndNPCUnderIt) {
  // 가 stands where the area will be dropped and 나 far from it. Only 가 is taken away and put back,
  // so it ends up behind 나 although it was first.
  PlaceNPCs({testing::PlacedNPC("가", 13, 13, 2, 2), testing::PlacedNPC("나", 60, 40)});
  s().Engine.Locations.assign(1, LocationRecord{});
  s().Engine.Locations[0].X = 7;
  s().Engine.Locations[0].Y = 6;
  s().Engine.Locations[0].CrashEvent = "문";
  s().LocationCount = 1;
  // The tag ties this spot of the map to location 1, which is `Locations[0]`; the undo has to
  // restore the tag along with the location.
  Map().SetTileTag(7, 6, 1);
  SetCell(3, 3, {4, 0, 0, 0, 0});
  // The floating area: 2 x 2 tiles of floor 9, dropped at (3, 3).
  AreaRecord area;
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) SetCell(10 + x, 10 + y, {9, 0, 0, 0, 0});
  CopyAreaToBuffer(*h.ctx, area, 10, 10, 2, 2);
  AreaRecord under;
  // Captured before the drop, which writes over the floor 4 at (3, 3); afterwards only `under`
  // still has it.
  CopyAreaToBuffer(*h.ctx, under, 3, 3, 2, 2);
  under.X = 3;
  under.Y = 3;
  ASSERT_TRUE(under.HasNPCs());
  ASSERT_TRUE(under.HasLocations());
  // The drop writes the area's tiles; what stood there stays.
  area.X = 3;
  area.Y = 3;
  ApplyUndoRecord(*h.ctx, area, true, true);
  // For a drop the two records are the dropped area and what lay under it: the undo brings back
  // `under` with its floor 4, the redo writes the area's 9 again.
  s().UndoRecord = area;
  s().UndoRecord.UndoKind = 23;
  s().RedoRecord = under;
  s().AreaBuffer = area;
  // The content stays in the buffer but no longer floats, as after a real drop; the undo sets it
  // floating again at 3.
  s().AreaBuffer.X = -1;
  ASSERT_EQ(s().NPCCount, 2);
  ASSERT_EQ(s().LocationCount, 1);
  EnableUndoCommands(Main(), true, true, false);
  Steps({"영역 정보를 복구했습니다", "다시 영역을 적용시켰습니다", "영역 정보를 복구했습니다"}, [&](bool undo_step) {
    EXPECT_EQ(Map().GetLayer1(3, 3), undo_step ? 4 : 9);
    EXPECT_EQ(s().LocationCount, 1) << "taken away with the area and put back";
    EXPECT_EQ(s().NPCCount, 2);
    if (undo_step) {
      EXPECT_EQ(s().Engine.Locations[0].CrashEvent, "문");
      EXPECT_EQ(Map().GetTileTag(7, 6, 2), 1);
      EXPECT_EQ(s().NPCs[1].Name, "가") << "at the end of the list";
      EXPECT_EQ(s().NPCs[1].X, 13);
      EXPECT_EQ(s().AreaBuffer.X, 3) << "the area floats again where it was dropped";
      EXPECT_EQ(Map().SelectedX(), 3);
      EXPECT_EQ(Map().DragWidth(), 2);
    } else {
      EXPECT_EQ(s().AreaBuffer.X, -1);
    }
  });
}

TEST_F(Undo, ApplyWritesNothingForARectangleOffTheMap) {
  AreaRecord area;
  SetCell(0, 0, {9, 0, 0, 0, 0});
  CopyAreaToBuffer(*h.ctx, area, 0, 0, 3, 3);
  // The map is 20 x 15 and the area 3 x 3: from 18 it would reach column 21 of 20, from row 13 it
  // would reach row 16 of 15, and -1 starts outside.
  for (const auto& [x, y] : {std::pair{18, 0}, std::pair{-1, 0}, std::pair{0, 13}}) {
    area.X = x;
    area.Y = y;
    ApplyUndoRecord(*h.ctx, area, false, false);
    EXPECT_EQ(Map().GetLayer1(19, 0), 1) << x << "," << y;
    EXPECT_EQ(Map().GetLayer1(0, 14), 1) << x << "," << y;
  }
  // The last place that fits: 17 + 3 = 20 and 12 + 3 = 15.
  area.X = 17;
  area.Y = 12;
  ApplyUndoRecord(*h.ctx, area, false, false);
  EXPECT_EQ(Map().GetLayer1(17, 12), 9) << "wholly inside: written";
  // A single -1 stands for no NPCs, not an empty list.
  EXPECT_EQ(s().RedoRecord.NPCNumbers, std::vector<int16_t>{-1});
}

TEST_F(Undo, EmptyRecordOnlyFlipsTheDirection) {
  EnableUndoCommands(Main(), true, true, false);
  Main().lblNotice.Caption("x");
  // Two steps, one each way: the flag and the buttons turn over, while the notice and the map stay
  // as they were.
  Steps({"x", "x"}, [&](bool) { EXPECT_FALSE(s().MapChanged); });
}

}  // namespace
}  // namespace velna::editor
