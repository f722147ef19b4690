// MOVEMAP, INN, SAVEGAME and LOADGAME run from events in a small game folder: the map
// changes under the running event, whose remaining lines go on over the new map.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "platform/fs/files.h"
#include "platform/fs/temporaries.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/gameplay/saved_games.h"
#include "runtime/world/map_entry.h"
#include "tests/runtime/startup/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::GameFixture;

EventRecord Event(std::string name, std::string script) {
  EventRecord e;
  e.Name = std::move(name);
  e.Script = std::move(script);
  return e;
}

// Writes two small maps, loads the game and enters the forest. Each map's event has lines after
// the command that changes the map, which show whether the event went on and in whose counters.
struct MapCommands : ::testing::Test {
  MapCommands() {
    MapObjectPart forest;
    forest.LocalEvents = {Event("떠남", "MOVEMAP Town, 100, 200\r\nSETCNT P1, 7\r\nSETCNT L1, 3")};
    forest.LocalEventCount = 1;
    f.Map("forest.map", 12, 10, forest, "숲");
    MapObjectPart town;
    town.NPCs = {GameFixture::Npc("a", "bat.bmp", 4, 4)};
    town.NPCCount = 1;
    town.LocalEvents = {Event("돌아감", "LOADGAME 1\r\nSETCNT P2, 5")};
    town.LocalEventCount = 1;
    town.MapEventHeader.MapLoadingEvent = "도착";
    f.Map("town.map", 12, 10, town, "마을");
    f.Load();
    EnterMap(ctx(), "forest.map", true, false, false, false);
    // The capture copies the old call before the new one replaces it, so the wrapper can pass
    // names on without calling itself. It is set after the first EnterMap, so that entry isn't
    // recorded. The town's loading event is answered here with true: its request is counted
    // without a script behind it.
    ctx().Calls.RunEvent = [this, run = ctx().Calls.RunEvent](RuntimeContext& c, const std::string& e,
                                                             const RunEventArgs& a) {
      runs.push_back(e);
      return e == "도착" ? true : run(c, e, a);
    };
  }
  RuntimeContext& ctx() { return f.ctx(); }
  // Adds a one-off public event and runs it through the wrapper, so its name lands in runs as
  // well. The number in the name is the count before it grows, which keeps a second call in a test
  // from finding the first one's script. The list and its count must grow together.
  bool Run(const std::string& script) {
    GameState& g = ctx().Game;
    g.BackupPublicEvents.push_back(Event("시험" + std::to_string(g.BackupPublicEventCount), script));
    ++g.BackupPublicEventCount;
    return ctx().Calls.RunEvent(ctx(), g.BackupPublicEvents.back().Name, {});
  }
  std::string LastBox() { return f.h.boxes.Shown().empty() ? "" : f.h.boxes.Shown().back().text; }

  GameFixture f;
  std::vector<std::string> runs;
};

TEST_F(MapCommands, MovemapEntersTheMapAndTheEventGoesOnThere) {
  // Taken before the map changes and read afterwards, so the test also relies on the player object
  // outliving the map.
  const clsCharacters& player = LocalPlayer(ctx());
  ctx().Calls.RunEvent(ctx(), "떠남", {});
  // The script says "Town" and the file is town.map: the name is matched without regard to case,
  // gets the extension added, and keeps the script's spelling.
  EXPECT_EQ(ctx().Map.CurrentMapName, "Town.map");
  EXPECT_EQ(player.X(), 100 + player.CrashX()) << "the body box lands on the position";
  EXPECT_EQ(player.Y(), 200 + player.CrashY());
  EXPECT_EQ(ctx().Game.GlobalCounters[1], "7") << "the lines after MOVEMAP ran";
  EXPECT_EQ(ctx().Map.LocalCounters[1], "3") << "on the new map's counters";
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "도착"), 1) << "the new map's loading event";
}

TEST_F(MapCommands, MovemapsFourthArgumentSkipsTheLoadingEvent) {
  Run("MOVEMAP town.map, 8, 8, TRUE");
  EXPECT_EQ(ctx().Map.CurrentMapName, "town.map");
  // Counts one name, not the size of runs, because Run has added its own event there.
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "도착"), 0);
}

TEST_F(MapCommands, AMissingMapIsLoggedAndThePlayerStays) {
  struct Case {
    const char* line;
    const char* name;
  };
  // A bare name gets ".map", while "town.dat" keeps its own extension. The third line, with its
  // backslashes turned, leads back to a file that exists, so it is refused for how it is written
  // and not because the file is absent.
  const Case cases[] = {
      {"MOVEMAP nowhere, 1, 1", "nowhere.map"},
      {"MOVEMAP town.dat, 1, 1", "town.dat"},
      {"MOVEMAP ..\\maps\\town.map, 1, 1", "maps/../maps/town.map"},
      {"MOVEMAP maps/town.map, 1, 1", "maps/town.map"},
  };
  for (const Case& c : cases) {
    // The answer must be queued before the command runs, since the box comes up during it.
    // Refusals leave the forest in place, so the rows can share one fixture.
    f.h.boxes.Expect(ui::MsgAnswer::Ok);
    Run(c.line);
    EXPECT_EQ(ctx().Map.CurrentMapName, "forest.map") << c.line;
    EXPECT_NE(LastBox().find("맵이 없습니다 : "), std::string::npos) << c.line;
    EXPECT_NE(LastBox().find(c.name), std::string::npos) << LastBox();
  }
}

// A map linked out of the game folder: one error that names the link (no missing-map error
// after it), and the log shows host paths with one separator.
TEST_F(MapCommands, AMapLinkedOutOfTheGameIsOneErrorNamingTheLink) {
  testsupport::TempDir outside;
  // A copy of a good map, so the place the link leads to is the one reason left to refuse it.
  std::filesystem::copy_file(f.Folder() / "maps" / "town.map", outside / "arena.map");
  std::filesystem::create_symlink(outside / "arena.map", f.Folder() / "maps" / "arena.map");
  const size_t before = f.h.boxes.Shown().size();
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  Run("MOVEMAP arena, 1, 1");
  EXPECT_EQ(ctx().Map.CurrentMapName, "forest.map");
  ASSERT_EQ(f.h.boxes.Shown().size(), before + 1);
  EXPECT_NE(LastBox().find("게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : " + (f.Folder() / "maps" / "arena.map").string() +
                           " -> " + (outside / "arena.map").string()),
            std::string::npos)
      << LastBox();
  EXPECT_EQ(LastBox().find("맵이 없습니다"), std::string::npos) << LastBox();
  const std::string log = f.h.log.str();
  EXPECT_EQ(log.find("maps\\"), std::string::npos) << log;
  EXPECT_EQ(log.find("//"), std::string::npos) << log;
}

// The bonus counts towards the full value, and a negative one lowers it: 100 + 10 = 110 and 40 - 5
// = 35. Both start at 1, so a value left alone would show.
TEST_F(MapCommands, InnFillsVitalAndManaWithTheirBonuses) {
  PlayerRecord& p = ctx().Game.PlayerRecords[0];
  p.MaxVital = 100;
  p.VitalBonus = 10;
  p.MaxMana = 40;
  p.ManaBonus = -5;
  p.Vital = 1;
  p.Mana = 1;
  Run("INN");
  EXPECT_EQ(p.Vital, 110);
  EXPECT_EQ(p.Mana, 35);
}

// Slots 1 to 8 go to files numbered one lower, so 1 writes game00.sav and 8 writes game07.sav. 9
// and 0 lie just outside that range and open the slot menu instead.
TEST_F(MapCommands, SaveGameSlotsAndTheMenuForOtherNumbers) {
  int menus = 0;
  ctx().Systems.SaveSlotMenu = [&menus](RuntimeContext&) { ++menus; };
  Run("SAVEGAME 1");
  Run("SAVEGAME 8");
  EXPECT_TRUE(std::filesystem::exists(f.Folder() / "saves" / "game00.sav"));
  EXPECT_TRUE(std::filesystem::exists(f.Folder() / "saves" / "game07.sav"));
  Run("SAVEGAME 9");
  Run("SAVEGAME 0");
  EXPECT_EQ(menus, 2);
}

TEST_F(MapCommands, ASaveRemovesOnlyItsOwnStaleTemporariesBesideIt) {
  const std::filesystem::path saves = f.Folder() / "saves";
  // The leftovers are all made equally old, so one that stays isn't spared for being recent.
  const auto hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const struct {
    const char* name;
    mode_t mode;
    bool removed;
  } rows[] = {
      {".game00.sav.backup", 0644, false},  // the player's copy
      {".game00.sav.OTHER1", 0600, false},
      {".game00.sav.Ab12Cd", 0600, false},
      {".game00.sav.velnatmp.Ab12Cd", 0600, true},
      {".game01.sav.velnatmp.Ab12Cd", 0600, false},  // another slot's
  };
  for (const auto& r : rows) {
    f.h.game.Write("saves/" + std::string(r.name), "bytes");
    ::chmod((saves / r.name).c_str(), r.mode);
    // Comes after the write, which would otherwise set the time back to now.
    std::filesystem::last_write_time(saves / r.name, hour_ago);
  }
  // A file of two names, one of them shaped as a temporary of the slot.
  f.h.game.Write("saves/mine.sav", "mine");
  // Both names share one file, so the time set through mine.sav on the next line ages the
  // temporary's name too.
  std::filesystem::create_hard_link(saves / "mine.sav", saves / ".game00.sav.velnatmp.Tw0Nm5");
  std::filesystem::last_write_time(saves / "mine.sav", hour_ago);
  Run("SAVEGAME 1");
  EXPECT_TRUE(std::filesystem::exists(saves / "game00.sav"));
  for (const auto& r : rows) EXPECT_EQ(std::filesystem::exists(saves / r.name), !r.removed) << r.name;
  EXPECT_TRUE(std::filesystem::exists(saves / ".game00.sav.velnatmp.Tw0Nm5"));
  EXPECT_EQ(testing::CountLog(f.h, "removed what writes killed midway left in " + saves.string() +
                                       ": .game00.sav.velnatmp.Ab12Cd"),
            1);
}

// A save beside more leftovers than a log line holds names each once, in lines of a bounded
// length that each name the folder.
TEST_F(MapCommands, ASavesLeftoversAreNamedInLinesOfABoundedLength) {
  const std::filesystem::path saves = f.Folder() / "saves";
  const auto hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::vector<std::string> want;
  // One name more than a log line holds, the smallest number that needs a second line.
  for (size_t i = 0; i < fs::kSweptNamesABatch + 1; ++i) {
    // Counting from 10000 keeps the numbers equally long, so text order is number order and want
    // is already sorted.
    const std::string name = ".game00.sav.velnatmp.A" + std::to_string(10000 + i);
    f.h.game.Write("saves/" + name, "bytes");
    ::chmod((saves / name).c_str(), 0600);
    std::filesystem::last_write_time(saves / name, hour_ago);
    want.push_back(name);
  }
  Run("SAVEGAME 1");
  ASSERT_TRUE(std::filesystem::exists(saves / "game00.sav"));
  const std::string head = "removed what writes killed midway left in " + saves.string() + ": ";
  std::vector<std::string> named;
  size_t lines = 0;
  std::istringstream log(f.h.log.str());
  for (std::string line; std::getline(log, line);) {
    const size_t at = line.find(head);
    if (at == std::string::npos) continue;
    ++lines;
    size_t in_line = 0;
    // Splits the names at ", ". When no comma is left, find gives npos and min turns it into the
    // line's length, so the last name runs to the end. With "a, b" from goes 0, 3, 6, and 6 is
    // past the length 4, which ends the loop after two names.
    for (size_t from = at + head.size(); from <= line.size(); ++in_line) {
      const size_t comma = std::min(line.find(", ", from), line.size());
      named.push_back(line.substr(from, comma - from));
      from = comma + 2;
    }
    EXPECT_LE(in_line, fs::kSweptNamesABatch) << line;
  }
  // The order in which a folder is listed isn't fixed, so the names are sorted first. A name
  // logged twice would still make the lists differ.
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, want);
  EXPECT_EQ(lines, 2u) << "a full line, then the rest";
}

TEST_F(MapCommands, ASaveThatFailsIsLogged) {
  // Slot 2 writes game01.sav, and a file can't take the place of a folder.
  std::filesystem::create_directories(f.Folder() / "saves" / "game01.sav");  // a folder in the way
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  Run("SAVEGAME 2");
  EXPECT_NE(LastBox().find("게임을 저장할 수 없습니다"), std::string::npos) << LastBox();
}

TEST_F(MapCommands, LoadGameReplacesTheMapUnderTheRunningEvent) {
  testing::Put(ctx(), ctx().Game.GlobalCounters[2], "1");
  Run("SAVEGAME 1");
  int menus = 0;
  ctx().Systems.LoadSlotMenu = [&menus](RuntimeContext&) { ++menus; };
  Run("LOADGAME 0");
  EXPECT_EQ(menus, 1);
  // The event with LOADGAME belongs to the town, so the player must be there to run it. Loading
  // then removes the map that holds the running event.
  Run("MOVEMAP town, 8, 8");
  testing::Put(ctx(), ctx().Game.GlobalCounters[2], "2");
  ctx().Calls.RunEvent(ctx(), "돌아감", {});
  EXPECT_EQ(ctx().Map.CurrentMapName, "forest.map");
  // P2 is saved as 1 and set to 2 before the load. A load that came after the event's last line
  // would leave 1, so 5 shows both the order and that the event went on.
  EXPECT_EQ(ctx().Game.GlobalCounters[2], "5") << "the loaded game, then the event's last line";
}

}  // namespace
}  // namespace velna::runtime
