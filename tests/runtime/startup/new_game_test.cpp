// A new game: the loot tables, the key table, the stop of looped sounds and the reset of the
// run state, with the new-game event run or its absence reported.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/characters/cls_characters.h"
#include "engine/keys/key_define.h"
#include "platform/sys/program_end.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/startup/new_game.h"
#include "runtime/world/map_entry.h"
#include "tests/runtime/startup/game_fixture.h"
#include "tests/support/sound_samples.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::GameFixture;

// All records share the name "item", so the tests tell them apart by their index in Items, which
// is also what the loot lists hold.
ItemRecord Item(uint8_t kind, uint8_t weapon_type, uint8_t level) {
  ItemRecord i;
  i.Name = "item";
  i.Kind = kind;
  i.WeaponType = weapon_type;
  i.Level = level;
  return i;
}

bool Holds(const std::vector<int16_t>& list, int16_t item) {
  return std::count(list.begin(), list.end(), item) > 0;
}

// Loads a game, puts six known items in place of the loaded ones and builds the tables from them,
// so the expected lists follow from these rows alone.
struct ItemTables : ::testing::Test {
  ItemTables() {
    f.Load();
    f.ctx().Game.Items = {
        Item(0, 0, 0),    // 0 potion of level 0: everywhere, category 11
        Item(1, 4, 10),   // 1 weapon type 4 of level 10
        Item(3, 0, 254),  // 2 ring of level 254: category 13
        Item(5, 0, 255),  // 3 amulet of level 255: category 15
        Item(6, 0, 5),    // 4 unique: nowhere
        Item(1, 11, 20),  // 5 a weapon type that does not exist
    };
    // The count is a field beside the vector, so it is set by hand to match the six records.
    f.ctx().Game.ItemCount = 6;
    BuildItemTables(f.ctx());
  }
  // Levels count from 1 and the vector from 0: level 1 is entry 0, level 255 is entry 254.
  const std::vector<int16_t>& Level(int l) { return f.ctx().Game.ItemsByLevel[static_cast<size_t>(l - 1)]; }
  // One flat vector holds a row of 16 categories for each level. Level 10, category 4 is entry 9 *
  // 16 + 4 = 148; level 255, category 15 is entry 4079, the last of 4080.
  const std::vector<int16_t>& Kind(int l, int c) {
    return f.ctx().Game.ItemsByLevelKind[static_cast<size_t>(l - 1) * 16 + static_cast<size_t>(c)];
  }
  GameFixture f;
};

TEST_F(ItemTables, ListsByLevelAndByCategory) {
  ASSERT_EQ(f.ctx().Game.ItemsByLevel.size(), 255u);
  ASSERT_EQ(f.ctx().Game.ItemsByLevelKind.size(), 255u * 16u);
  for (int l = 1; l <= 255; ++l) {
    EXPECT_TRUE(Holds(Level(l), 0)) << l;
    EXPECT_EQ(Kind(l, 11), std::vector<int16_t>{0}) << l;
    EXPECT_FALSE(Holds(Level(l), 4)) << "the unique item is in no list";
  }
  // Item 1, of level 10, is absent at 9, present at 10 and 11, and gone from its category at 12:
  // below the top levels an item serves its own level and the next one up.
  EXPECT_EQ(Level(9), (std::vector<int16_t>{0}));
  EXPECT_EQ(Level(10), (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(Level(11), (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(Kind(10, 4), std::vector<int16_t>{1});
  EXPECT_EQ(Kind(11, 4), std::vector<int16_t>{1});
  EXPECT_EQ(Kind(12, 4), std::vector<int16_t>{-1}) << "an empty list holds -1";
  // Level 254: its own level only in the level lists, two levels in the category lists.
  EXPECT_EQ(Level(254), (std::vector<int16_t>{0, 2}));
  EXPECT_EQ(Kind(254, 13), std::vector<int16_t>{2});
  EXPECT_EQ(Kind(255, 13), std::vector<int16_t>{2});
  // Level 255: once in its level list, twice in its category list.
  EXPECT_EQ(Level(255), (std::vector<int16_t>{0, 3}));
  EXPECT_EQ(Kind(255, 15), (std::vector<int16_t>{3, 3}));
  // A weapon type beyond 10 has no category: left out of those lists with a log line, but
  // in the level lists.
  EXPECT_TRUE(Holds(Level(20), 5));
  // All 16 categories are searched, since no single one is where the item would belong. The log
  // has one line for the item, not one for each list it is missing from.
  for (int c = 0; c < 16; ++c) EXPECT_FALSE(Holds(Kind(20, c), 5)) << c;
  EXPECT_EQ(testing::CountLog(f.h, "item 5 \"item\" is left out of the loot tables"), 1);
}

// With a count of 0 the build must return without touching the tables, even though Items still has
// a record, here one named "-1". The tables are copied by value first, so a build that cleared
// them would show as a difference.
TEST_F(ItemTables, AGameWithoutItemsLeavesTheTables) {
  GameState& g = f.ctx().Game;
  const auto before = g.ItemsByLevel;
  g.Items.assign(1, ItemRecord{});
  g.Items[0].Name = "-1";
  g.ItemCount = 0;
  BuildItemTables(f.ctx());
  EXPECT_EQ(g.ItemsByLevel, before);
}

// A code of 0 means the key was not set. Entries 5 and 40 get their defaults while 41 and 50 stay
// 0, which pins the border between 40 and 41; the codes 77 and 12 show that a set key is kept on
// either side of it. The settings go in before Load, which fills KeyCodes from them.
TEST(NewGameTest, UnsetKeysTakeTheirDefaultsUpToEntry40) {
  GameFixture f;
  GameInfoRecord info = f.DefaultSettings();
  info.Keys.Codes[5] = 0;
  info.Keys.Codes[40] = 0;
  info.Keys.Codes[41] = 0;
  info.Keys.Codes[50] = 0;
  info.Keys.Codes[3] = 77;
  info.Keys.Codes[44] = 12;
  f.Settings(info);
  f.Load();
  const auto& keys = f.ctx().Resources.KeyCodes;
  EXPECT_EQ(keys[5], DefaultKeyCode(5));
  EXPECT_EQ(keys[40], DefaultKeyCode(40));
  EXPECT_EQ(keys[41], 0);
  EXPECT_EQ(keys[50], 0);
  EXPECT_EQ(keys[3], 77);
  EXPECT_EQ(keys[44], 12);
}

TEST(NewGameTest, LoopedSoundsStopAndTheirListEmpties) {
  GameFixture f;
  f.h.WriteFile("sounds/rain.wav", testsupport::AsText(testsupport::WavHead(1, 1, 8000, 8, 0)));
  f.h.WriteFile("sounds/wind.wav", testsupport::AsText(testsupport::WavHead(1, 1, 8000, 8, 0)));
  f.ctx().Audio().Open();
  f.Load();
  PlaySound(f.ctx(), "rain.wav", true);
  PlaySound(f.ctx(), "wind.wav", true);
  ASSERT_EQ(testing::Texts(f.ctx().Sound.PlayingSounds), (std::vector<std::string>{"rain.wav", "wind.wav"}));
  ResetSoundSlots(f.ctx());
  // The emptied list still has one entry, an empty text. The loop after it asks the audio side as
  // well, because clearing the names alone would leave the sounds playing.
  EXPECT_EQ(testing::Texts(f.ctx().Sound.PlayingSounds), (std::vector<std::string>{""}));
  for (const auto& e : f.h.audio.Effects()) EXPECT_FALSE(e.playing) << e.file;
}

// The first flag tells the two callers apart. With true, as at start-up, a missing event passes in
// silence; with false, as from the menu, a box is shown and ProgramEnd is thrown. The answer is
// queued just before the second call, and no event may have run in either.
TEST(NewGameTest, WithoutANewGameEventTheMenuEndsTheGameButStartUpDoesNot) {
  GameFixture f;
  GameInfoRecord info = f.DefaultSettings();
  info.StartPosition.NewGameEvent.clear();
  f.Settings(info);
  f.Load();
  std::vector<std::string> runs;
  f.ctx().Calls.RunEvent = [&](RuntimeContext&, const std::string& e, const RunEventArgs&) {
    runs.push_back(e);
    return true;
  };
  StartNewGame(f.ctx(), true, false, false);
  EXPECT_TRUE(f.h.boxes.Shown().empty());
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_THROW(StartNewGame(f.ctx(), false, false, false), sys::ProgramEnd);
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.h.boxes.Shown()[0].text, "새 게임 이벤트가 없습니다. 종료하겠습니다.");
  EXPECT_TRUE(runs.empty());
}

// Each piece of state is first given a value unlike the one expected after the reset, so a check
// cannot pass just because the field was never touched. MenuAllowed[4], for one, is set to 0
// because the reset value is -1.
TEST(NewGameTest, ResetsTheGameAndRunsTheNewGameEvent) {
  GameFixture f;
  f.Load();
  RuntimeContext& c = f.ctx();
  std::vector<std::string> runs;
  c.Calls.RunEvent = [&](RuntimeContext& x, const std::string& e, const RunEventArgs&) {
    runs.push_back(e);
    EXPECT_FALSE(x.Run.ModalSuspend) << "the main loop is released before the event runs";
    return true;
  };
  testing::Put(c, c.Game.GlobalCounters[7], "12");
  c.Game.Money = 500;
  c.Game.PlayerRecords[0].Inventory[3] = "검";
  c.Game.PlayerRecords[0].ItemShortcuts[1] = "물약";
  c.Game.MenuAllowed[4] = 0;
  c.Game.StatSlots[2].Name = "저장";
  c.Game.MapStates.resize(3);
  c.Map.CurrentMapName = "town.map";
  c.Game.Timers.resize(4);
  c.Game.Timers[2].Kind = 3;
  c.Map.MapLayer->Night(true);
  c.Ui.ViewCutLeft = 30;
  c.Session.NetConnected = true;

  StartNewGame(c, false, false, false);

  EXPECT_EQ(runs, std::vector<std::string>{"시작"});
  for (const std::string& v : c.Game.GlobalCounters) ASSERT_EQ(v, "0");
  EXPECT_EQ(c.Game.Money, 0);
  const PlayerRecord& p = c.Game.PlayerRecords[0];
  EXPECT_EQ(p.Name, "기사") << "a copy of class 0";
  EXPECT_EQ(p.Inventory[3], "");
  EXPECT_EQ(p.ItemShortcuts[1], "");
  EXPECT_EQ(p.ReadySkillIndex, -1);
  EXPECT_EQ(c.Game.MenuAllowed[4], -1);
  EXPECT_EQ(c.Game.StatSlots[2].Name, "");
  EXPECT_EQ(c.Game.MapStates.size(), 1u);
  EXPECT_EQ(c.Map.CurrentMapName, "");
  ASSERT_GE(c.Game.Timers.size(), 1u);
  EXPECT_EQ(c.Game.Timers[0].Kind, 2) << "the periodic timer in the first free slot";
  EXPECT_EQ(c.Game.Timers[0].Count, 95);
  EXPECT_FALSE(c.Map.MapLayer->Night());
  EXPECT_EQ(c.Ui.ViewCutLeft, 0);
  EXPECT_FALSE(c.Session.NetConnected);
  EXPECT_FALSE(c.Run.ModalSuspend);
  const clsCharacters& slot0 = *c.Engine.Characters[0];
  EXPECT_TRUE(slot0.Visible());
  EXPECT_EQ(slot0.ImageName(), "hero.bmp");
  EXPECT_EQ(slot0.Name(), "기사");
  // Compared by address: the character uses the loaded sheet itself, not a copy of it.
  EXPECT_EQ(slot0.GetCharImage(), c.Engine.CharImageSurfaces[2].get());
  EXPECT_FALSE(c.Engine.Characters[1]->Visible()) << "the other slots keep the load's characters";
}

TEST(NewGameTest, TheSheetOfAnotherMapGoesBackToMapchips) {
  GameFixture f;
  MapObjectPart cave;
  cave.MapChipFile = "Cave.bmp";
  f.Map("cave.map", 8, 8, cave);
  f.Map("town.map", 8, 8, MapObjectPart{});
  f.Load();
  RuntimeContext& c = f.ctx();
  EnterMap(c, "cave.map", true, false, false, false);
  ASSERT_EQ(c.Map.MapChipFile, "Cave.bmp");
  StartNewGame(c, true, false, false);
  EXPECT_EQ(c.Map.MapChipFile, "mapchips.bmp");
  EnterMap(c, "town.map", true, false, false, false);
  // mapchips.bmp is painted with index 3, Cave.bmp with 5: the sheet shows which is loaded.
  clsDirectDraw& sheet = c.Map.MapLayer->GetTileImageSurface();
  // The arguments are packed colours, 0x280103 and 0x280205. GetMatchColor turns them into the
  // surface's own pixel values, the form in which GetPixel answers.
  const uint32_t mapchips = sheet.GetMatchColor(3 + (1 << 8) + (40 << 16));
  const uint32_t cave_colour = sheet.GetMatchColor(5 + (2 << 8) + (40 << 16));
  // If the display format mapped both colours to one value, the pixel check below would prove
  // nothing.
  ASSERT_NE(mapchips, cave_colour);
  EXPECT_EQ(sheet.GetDC()->GetPixel(0, 0), mapchips);
  sheet.ReleaseDC();
}

}  // namespace
}  // namespace velna::runtime
