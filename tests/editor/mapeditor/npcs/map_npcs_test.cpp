// The NPCs of the map: their characters, and editing the selected ones or the current
// template in the NPC dialogue.
#include <gtest/gtest.h>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::PlacedNPC;

// Opens small maps and checks that NPC records and the engine's character objects stay in step.
// The dialogue is replaced through Calls.EditNPCRecord: the test's function changes the record it
// is handed and returns -1 to accept or 0 to cancel. The edit commands then carry an accepted
// result to the selected NPCs or to the current template. NPC numbers in a selection start at 1,
// so number k is record k - 1 but character k, since character 0 is a dummy that exists even
// without NPCs.
struct MapNPCs : ::testing::Test {
  MapNPCs() {
    MapObjectPart o;
    o.NPCCount = 3;
    o.NPCs = {PlacedNPC("가", 20, 20), PlacedNPC("나", 40, 20), PlacedNPC("다", 60, 40)};
    testing::WriteMap(h.dir, "npcs.map", "NPC", 30, 30, o);
    testing::WriteMap(h.dir, "empty.map", "빈 맵", 20, 15);
    h.Start();
  }
  EditorState& s() { return h.ctx->State; }
  clsCharacters& Char(size_t i) { return *s().Engine.Characters[i]; }
  testing::EditorHarness h;
};

TEST_F(MapNPCs, AMapWithoutNPCsLeavesTheDummyCharacterAlone) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "npcs.map"));
  // Opened after a map with three NPCs, so characters left over from that map would show in the
  // counts.
  ASSERT_TRUE(OpenMapFile(*h.ctx, "empty.map"));
  EXPECT_EQ(s().Engine.Characters.size(), 1u);
  EXPECT_EQ(s().MapLayer().BoundCharacterCount(), 1);
}

TEST_F(MapNPCs, EditingThreeSelectedNPCsWidensEachAtItsOwnPlace) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "npcs.map"));
  // The -999 in the middle names no NPC and is passed over. Four entries make 3 the highest index,
  // which is the count the dialogue receives.
  s().SelectedNPCs = {1, -999, 2, 3};
  int32_t count_seen = -1;
  h.ctx->Calls.EditNPCRecord = [&](EditorContext&, NPCRecord& r, int16_t flag, int32_t count) -> int16_t {
    EXPECT_EQ(r.Name, "가") << "the first selected NPC's record";
    EXPECT_EQ(flag, 0);
    count_seen = count;
    r.Name = "새 이름";
    // The placed NPCs are 4 wide, so this makes 6. The dialogue runs on one record, and its result
    // is then applied to all three.
    r.WidthArea = static_cast<uint8_t>(r.WidthArea + 2);
    r.MoveType = 2;
    return -1;
  };
  mnuEditNPC_Click(*h.ctx);
  EXPECT_EQ(count_seen, 3) << "the selection's highest index";
  // Each X moves left by the 2 added: the first NPC spans 20 to 24, and 24 - 6 = 18. Copying the
  // edited record's X to the others would put all three in one place.
  const int32_t xs[] = {18, 38, 58};
  for (int k = 1; k <= 3; ++k) {
    const NPCRecord& r = s().NPCs[static_cast<size_t>(k - 1)];
    EXPECT_EQ(r.Name, "새 이름") << k;
    EXPECT_EQ(r.WidthArea, 6) << k;
    EXPECT_EQ(r.X, xs[k - 1]) << k << ": the right edge stays";
    EXPECT_EQ(r.MoveType, 2) << k;
    // The character on the map must move and widen with its record, or the two would disagree
    // about where the NPC stands.
    EXPECT_EQ(Char(static_cast<size_t>(k)).X(), xs[k - 1]) << k;
    EXPECT_EQ(Char(static_cast<size_t>(k)).WidthArea(), 6) << k;
    EXPECT_EQ(Char(static_cast<size_t>(k)).StandAreaColor(), 0x00FF00) << k;
  }
  EXPECT_EQ(s().NPCs[2].Y, 40) << "an unchanged height keeps Y";
  EXPECT_TRUE(s().MapChanged) << "an NPC edit is a change of the map";
}

TEST_F(MapNPCs, NarrowerBodyMovesRightAndCancelChangesNothing) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "npcs.map"));
  s().SelectedNPCs = {2};
  h.ctx->Calls.EditNPCRecord = [](EditorContext&, NPCRecord& r, int16_t, int32_t) -> int16_t {
    r.WidthArea = 1;
    r.HeightArea = 5;
    return -1;
  };
  mnuEditNPC_Click(*h.ctx);
  // The right edge is 40 + 4 = 44, and 44 - 1 = 43. In the same way the bottom edge stays: the
  // height grows from 3 to 5, so Y goes from 20 to 18.
  EXPECT_EQ(s().NPCs[1].X, 43);
  EXPECT_EQ(s().NPCs[1].Y, 18);
  // The accepted edit above set the flag; it is cleared so that the cancelled one can be judged
  // alone.
  s().MapChanged = false;
  const auto before = s().NPCs;
  h.ctx->Calls.EditNPCRecord = [](EditorContext&, NPCRecord& r, int16_t, int32_t) -> int16_t {
    // The record is altered before the cancel, so the comparison fails if the dialogue works
    // directly on the map's record.
    r.WidthArea = 9;
    return 0;
  };
  mnuEditNPC_Click(*h.ctx);
  EXPECT_EQ(s().NPCs, before);
  EXPECT_FALSE(s().MapChanged);
}

TEST_F(MapNPCs, SelectionThatNamesNoPlacedNPCIsNoEdit) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "npcs.map"));
  int calls = 0;
  h.ctx->Calls.EditNPCRecord = [&](EditorContext&, NPCRecord&, int16_t, int32_t) -> int16_t {
    ++calls;
    return -1;
  };
  // With three NPCs placed the valid numbers are 1 to 3. None of these lists holds one, so the
  // dialogue must not open at all.
  for (const std::vector<int16_t>& sel :
       {std::vector<int16_t>{-1}, std::vector<int16_t>{0}, std::vector<int16_t>{4}, std::vector<int16_t>{-999}}) {
    s().SelectedNPCs = sel;
    mnuEditNPC_Click(*h.ctx);
  }
  EXPECT_EQ(calls, 0);
  // One valid number is enough to open the dialogue, once; 9 is ignored.
  s().SelectedNPCs = {3, 9};
  mnuEditNPC_Click(*h.ctx);
  EXPECT_EQ(calls, 1) << "an entry past the NPCs is skipped";
}

TEST_F(MapNPCs, CurrentTemplateEditTouchesNoPlacedNPC) {
  ASSERT_TRUE(OpenMapFile(*h.ctx, "npcs.map"));
  s().CurrentNPC = PlacedNPC("틀", 0, 0);
  const auto placed = s().NPCs;
  h.ctx->Calls.EditNPCRecord = [](EditorContext&, NPCRecord& r, int16_t, int32_t) -> int16_t {
    r.Name = "고친 틀";
    return -1;
  };
  frmMain& f = h.Main();
  // The click ends by selecting node 3, so the tree needs at least that many nodes.
  for (const char* key : {"1", "2", "3"}) f.tvNPC.Add("", key, key);
  h.Main().cmdCurrentNPC.UserClick();
  EXPECT_EQ(s().CurrentNPC.Name, "고친 틀");
  // The accepted template is also kept as the last edited record, beside the current one.
  EXPECT_EQ(s().EditedNPCRecord.Name, "고친 틀");
  EXPECT_EQ(f.tvNPC.SelectedIndex(), 3);
  EXPECT_EQ(s().NPCs, placed);
}

TEST_F(MapNPCs, NPCWithAnUnknownSheetIsReportedAndDrawnWithSheetZero) {
  MapObjectPart o;
  o.NPCCount = 1;
  o.NPCs = {PlacedNPC("이방인", 8, 8)};
  // The name matches no loaded character sheet, which is what brings up the box while the map
  // opens.
  o.NPCs[0].ImageFile = "ghost.bmp";
  testing::WriteMap(h.dir, "ghost.map", "유령", 20, 15, o);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_TRUE(OpenMapFile(*h.ctx, "ghost.map"));
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text,
            "존재하지 않는 이미지 파일입니다 : ghost.bmp\r\n\r\n임시적으로 0번 캐릭터 이미지로 대체합니다");
  // Compares addresses: the character must share sheet 0 itself.
  EXPECT_EQ(Char(1).GetCharImage(), s().Engine.CharImageSurfaces[0].get());
  EXPECT_EQ(s().NPCs[0].ImageFile, "ghost.bmp") << "the record keeps its file";
}

}  // namespace
}  // namespace velna::editor
