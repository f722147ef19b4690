// Removing placed NPCs and locations from the open map.
#include "editor/mapeditor/npcs/map_object_removal.h"

#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "engine/characters/cls_characters.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

// Removes NPCs and locations from an open map and checks that what remains is numbered without
// gaps. For NPCs this concerns the records, the character objects and the character numbers marked
// in the map's cells; for locations, the list and the tile tags. NPC numbers start at 1 and
// location indexes at 0. When the last one is removed, the count is 0 but the array keeps one
// element, so the count and not the array size tells how many there are.
struct Removal : testing::CanvasFixture {
  // NPC i gets the letter 'A' + i and X = 4 + 10 * i, so the third is "C" at 24, 8. The characters
  // are then built again from the records, which lets one test place NPCs repeatedly.
  void PlaceNPCs(int32_t n) {
    s().NPCs.clear();
    for (int32_t i = 0; i < n; ++i)
      s().NPCs.push_back(testing::PlacedNPC(std::string(1, static_cast<char>('A' + i)), 4 + 10 * i, 8));
    s().NPCCount = n;
    SetupMapNPCs(*h.ctx);
  }
  std::string Names() {
    std::string names;
    // Goes by NPCCount, because an emptied map still holds one blank record that must not be read
    // as an NPC.
    for (int32_t i = 0; i < s().NPCCount; ++i) names += s().NPCs[static_cast<size_t>(i)].Name;
    return names;
  }
};

TEST_F(Removal, CharactersByNumber) {
  const struct {
    const char* what;
    int32_t placed;
    std::vector<int16_t> list;
    std::string left;
  } cases[] = {
      {"the only NPC", 1, {1}, ""},
      {"second and fourth of five", 5, {2, 4}, "ACE"},
      {"unknown numbers change nothing", 3, {0, 9, -1, kNoNPC}, "ABC"},
      {"an empty list changes nothing", 1, {}, "A"},
      {"a number twice removes one", 3, {2, 2}, "AC"},
      {"the one NPC named among unknown ones", 1, {5, 1}, ""},
  };
  for (const auto& c : cases) {
    PlaceNPCs(c.placed);
    s().MapChanged = false;
    RemoveMapCharacters(*h.ctx, c.list);
    EXPECT_EQ(Names(), c.left) << c.what;
    // Names are one letter long, so the length of the expected text is the number of NPCs left;
    // the one added is the dummy character 0.
    ASSERT_EQ(s().Engine.Characters.size(), c.left.size() + 1) << c.what;
    EXPECT_EQ(Map().BoundCharacterCount(), static_cast<int32_t>(c.left.size()) + 1) << c.what;
    for (size_t k = 1; k <= c.left.size(); ++k) {
      // Removing 2 and 4 from five leaves A, C and E as characters 1, 2 and 3: both the position
      // and the stored index must close up.
      EXPECT_EQ(s().Engine.Characters[k]->Index(), static_cast<int16_t>(k)) << c.what;
      EXPECT_EQ(s().Engine.Characters[k]->Name(), std::string(1, c.left[k - 1])) << c.what;
    }
    if (c.left.empty()) {
      EXPECT_EQ(s().NPCCount, 0);
      ASSERT_EQ(s().NPCs.size(), 1u);
      EXPECT_EQ(s().NPCs[0].NPCIndex, kNoNPC);
    }
    // The map counts as changed only if an NPC really went, so unknown numbers and an empty list
    // leave the flag clear.
    EXPECT_EQ(s().MapChanged, c.left.size() != static_cast<size_t>(c.placed)) << c.what;
  }
}

TEST_F(Removal, HiddenCharactersAreMarkedUnderTheirNewNumbers) {
  // Shown once on the NPC tab, then hidden on the map design tab: their marks stay.
  PlaceNPCs(3);
  Main().TabStrip.SelectedIndex(3);
  EnterNPCArrangeMode(*h.ctx);
  Main().TabStrip.SelectedIndex(1);
  EnterNPCArrangeMode(*h.ctx);
  ASSERT_FALSE(s().Engine.Characters[3]->Visible());
  // Checked first, so that the free cells found later are known to come from the removal and not
  // from marks that were never set.
  ASSERT_EQ(Map().GetChar(24, 8), 3);
  RemoveMapCharacters(*h.ctx, {2});
  EXPECT_EQ(Map().GetChar(24, 8), 2) << "the third NPC is character 2 now";
  EXPECT_EQ(Map().GetChar(14, 8), -1) << "the removed one's cells are free";
  EXPECT_EQ(Map().GetChar(4, 8), 1);
}

TEST_F(Removal, LocationRemovedLaterOnesRetagged) {
  auto& loc = s().Engine.Locations;
  loc.assign(3, LocationRecord{});
  for (int16_t i = 0; i < 3; ++i) {
    loc[static_cast<size_t>(i)].X = 2 + 3 * i;
    loc[static_cast<size_t>(i)].Y = 4;
    // A tile's tag is the location's index plus one; 0 means no location.
    Map().SetTileTag(2 + 3 * i, 4, static_cast<int16_t>(i + 1));
  }
  s().LocationCount = 3;
  RemoveLocation(*h.ctx, 0);
  EXPECT_EQ(s().LocationCount, 2);
  // Removing index 0 clears its tile and lowers the later tags from 2 to 1 and from 3 to 2, while
  // the record at X = 5 moves to the front.
  EXPECT_EQ(Map().GetTileTag(2, 4, 2), 0);
  EXPECT_EQ(Map().GetTileTag(5, 4, 2), 1);
  EXPECT_EQ(Map().GetTileTag(8, 4, 2), 2);
  EXPECT_EQ(loc[0].X, 5);
  RemoveLocation(*h.ctx, 5);
  EXPECT_EQ(s().LocationCount, 2) << "no such location";
  // Index 1 goes before index 0, because removing 0 first would leave nothing at index 1.
  RemoveLocation(*h.ctx, 1);
  RemoveLocation(*h.ctx, 0);
  EXPECT_EQ(s().LocationCount, 0);
  EXPECT_EQ(loc.size(), 1u);
  EXPECT_EQ(Map().GetTileTag(5, 4, 2), 0);
  EXPECT_TRUE(s().MapChanged);
}

TEST(IsNotInOffsetList, ComparesEachElementPlusTheOffset) {
  const std::vector<int16_t> list{2, 4};
  // With offset -1 the list 2, 4 is compared as 1, 3. So 1 and 3 are found, while 2 is not,
  // although the list itself contains it.
  EXPECT_FALSE(IsNotInOffsetList(list, 1, -1));
  EXPECT_FALSE(IsNotInOffsetList(list, 3, -1));
  EXPECT_TRUE(IsNotInOffsetList(list, 2, -1));
  EXPECT_TRUE(IsNotInOffsetList(list, 0, 0));
  EXPECT_TRUE(IsNotInOffsetList({}, 0, 0));
}

}  // namespace
}  // namespace velna::editor
