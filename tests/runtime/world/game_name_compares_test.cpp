// The runtime's compares of map and sheet names follow the game folder's rule for a name:
// letter case and the blanks and dots at a name's end do not make another map or sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/startup/data_loading.h"
#include "runtime/world/map_change.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/map_states.h"
#include "runtime/world/timers.h"
#include "tests/runtime/startup/game_fixture.h"

namespace velna::runtime {
namespace {

using testing::GameFixture;

// Spellings of "Town.map" the game folder finds as that file.
const char* const kTownSpellings[] = {"Town.map", "town.map", "TOWN.MAP", "Town.map.", "town.map ", "Town.map. ."};

TEST(GameNameCompares, AMapKeepsOneStateUnderEverySpelling) {
  GameFixture f;
  f.Load();
  RuntimeContext& c = f.ctx();
  for (const char* other : kTownSpellings) {
    SCOPED_TRACE(other);
    c.Game.MapStates.clear();
    c.Map.CurrentMapName = "Town.map";
    RememberMapState(c);
    c.Map.CurrentMapName = other;
    RememberMapState(c);
    ASSERT_EQ(c.Game.MapStates.size(), 1u) << "one state for one map";
    EXPECT_EQ(c.Game.MapStates[0].MapName, other) << "kept under the name it was left by";
    EXPECT_EQ(FindMapState(c, "TOWN.MAP."), 0);
  }
  for (const char* other : {"Town.mapx", "Town", "own.map", ""}) EXPECT_EQ(FindMapState(c, other), -1) << other;
}

// Records kept under two spellings (an older save's): the exact spelling wins.
TEST(GameNameCompares, AMapStateOfTheExactSpellingWins) {
  GameFixture f;
  f.Load();
  auto& states = f.ctx().Game.MapStates;
  states.resize(3);
  states[0].MapName = "TOWN.MAP";
  states[1].MapName = "town.map";
  states[2].MapName = "field.map";
  EXPECT_EQ(FindMapState(f.ctx(), "town.map"), 1);
  EXPECT_EQ(FindMapState(f.ctx(), "TOWN.MAP"), 0);
  EXPECT_EQ(FindMapState(f.ctx(), "Town.map."), 0);
}

// The timers a map stamped are dropped on entering it under any spelling.
TEST(GameNameCompares, EnteringAMapDropsItsTimersUnderEverySpelling) {
  GameFixture f;
  f.Map("Town.map", 20, 20, MapObjectPart{});
  f.Load();
  RuntimeContext& c = f.ctx();
  c.Calls.RunEvent = [](RuntimeContext&, const std::string&, const RunEventArgs&) { return true; };
  for (const char* stamped : kTownSpellings) {
    SCOPED_TRACE(stamped);
    c.Game.Timers.clear();
    c.Map.CurrentMapName = stamped;
    AddTimer(c, kEventTimer, 10, 0, "a");
    c.Map.CurrentMapName = "field.map";
    AddTimer(c, kEventTimer, 10, 0, "b");  // another map's: stays
    MoveMapAll(c, "Town.map", 24, 30, true);
    std::vector<std::string> kept;
    for (const GameTimer& t : c.Game.Timers)
      if (t.Kind == kEventTimer) kept.push_back(t.EventName);
    EXPECT_EQ(kept, std::vector<std::string>{"b"});
  }
}

// The sheet in use is not loaded again for another spelling of its name.
TEST(GameNameCompares, TheTileSheetInUseIsKeptUnderEverySpelling) {
  GameFixture f;
  f.Map("field.map", 20, 20, MapObjectPart{});
  f.Load();
  RuntimeContext& c = f.ctx();
  c.Calls.RunEvent = [](RuntimeContext&, const std::string&, const RunEventArgs&) { return true; };
  EnterMap(c, "field.map", true, false, false, false);
  ASSERT_EQ(c.Map.MapChipFile, "mapchips.bmp");
  for (const char* spelled : {"mapchips.bmp", "MAPCHIPS.BMP", "mapchips.bmp.", "Mapchips.bmp ", "\\mapchips.bmp",
                              "./MAPCHIPS.BMP"}) {
    SCOPED_TRACE(spelled);
    LoadMapChipSheet(c, spelled);
    EXPECT_EQ(c.Map.MapChipFile, "mapchips.bmp") << "not loaded again";
    c.Map.MapChipFile = "mapchips.bmp";
  }
}

TEST(GameNameCompares, ACharacterSheetIsFoundUnderEverySpellingItsExactOneFirst) {
  GameFixture f;
  f.Picture("chars/hero.bmp.", 1024, 64);  // the same sheet name as Hero.bmp, on disk twice
  f.Picture("chars/Knight.BMP ", 1024, 64);
  f.Load();
  const std::vector<std::string>& names = f.ctx().Resources.CharImageNames;
  const auto index = [&](std::string_view name) {
    return static_cast<int16_t>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  ASSERT_LT(static_cast<size_t>(index("Knight.BMP ")), names.size()) << "a sheet as the folder keeps its name";
  ASSERT_LT(static_cast<size_t>(index("hero.bmp.")), names.size());
  struct Case {
    const char* asked;
    const char* found;
  };
  const Case cases[] = {
      {"Hero.bmp", "Hero.bmp"},     {"hero.bmp.", "hero.bmp."}, {"knight.bmp", "Knight.BMP "},
      {"KNIGHT.BMP.", "Knight.BMP "}, {"bat.bmp ", "bat.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(FindCharImage(f.ctx(), c.asked), index(c.found));
  }
  EXPECT_TRUE(f.h.boxes.Shown().empty());
}

}  // namespace
}  // namespace velna::runtime
