// The player's name is held to kMostPlayerNameChars by the one setter every road that names the
// player takes: NAME, a new game (class 0's name), SETCLASS (the class's name when the player
// has none), LOADSTAT, a saved game (its player and its kept stat records, which still loads)
// and a peer's name frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/save/save_file.h"
#include "platform/fs/files.h"
#include "runtime/gameplay/save_slots.h"
#include "runtime/gameplay/saved_games.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "runtime/startup/new_game.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/player_name.h"
#include "tests/runtime/session/link_bytes.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/runtime/startup/game_fixture.h"

namespace velna::runtime {
namespace {

using testing::CountLog;
using testing::GameFixture;

std::string Repeated(std::string_view part, size_t times) {
  std::string out;
  for (size_t k = 0; k < times; ++k) out += part;
  return out;
}

struct NamedGame {
  NamedGame() {
    f.Map("forest.map", 12, 10, MapObjectPart{}, "숲");
    f.Load();
    ctx().Calls.RunEvent = [](RuntimeContext&, const std::string&, const RunEventArgs&) { return true; };
    EnterMap(ctx(), "forest.map", true, false, false, false);
  }
  RuntimeContext& ctx() { return f.ctx(); }
  void Name(const std::string& name) { Line("NAME \"" + name + "\""); }
  void Line(const std::string& line) {
    ctx().Map.BackupLocalEvents.assign(1, EventRecord{"t", "", line + "\r\n"});
    ctx().Map.BackupLocalEventCount = 1;
    RunEvent(ctx(), "t", RunEventArgs{});
  }
  int Said(std::string_view part) {
    const int n = CountLog(f.h, part);
    f.h.log.str("");
    return n;
  }
  GameFixture f;
};

struct PlayerNameBound : ::testing::Test, NamedGame {};

TEST_F(PlayerNameBound, NameKeepsTheFirstCharactersOfALongName) {
  const std::string most = Repeated("가", kMostPlayerNameChars);
  Said("");
  Name(most);
  EXPECT_EQ(ctx().Game.PlayerRecords[0].Name, most);
  EXPECT_EQ(Said("the player's name passes"), 0);
  Name(Repeated("나", kMostPlayerNameChars + 45));
  EXPECT_EQ(ctx().Game.PlayerRecords[0].Name, Repeated("나", kMostPlayerNameChars));
  EXPECT_EQ(ctx().Session.NetPlayers[0].Name, Repeated("나", kMostPlayerNameChars));
  EXPECT_EQ(Said("NAME: the player's name passes 255 characters"), 1);
}

// A name of 60,000 characters wherever a road finds one: the player keeps its first 255, and the
// log names the road once.
TEST(PlayerNameRoads, EveryRoadThatNamesThePlayerHoldsTheName) {
  const std::string long_name = Repeated("긴", 60000);
  const std::string kept = Repeated("긴", kMostPlayerNameChars);
  const struct {
    const char* road;
    std::function<void(NamedGame&)> take;
  } roads[] = {
      {"new game",
       [&](NamedGame& t) {
         t.ctx().Game.PlayerClasses[0].Name = long_name;
         StartNewGame(t.ctx(), true, false, false);
       }},
      {"SETCLASS",
       [&](NamedGame& t) {
         t.ctx().Game.PlayerRecords[0].Name.clear();
         t.ctx().Game.PlayerClasses[1].Name = long_name;
         t.Line("SETCLASS 2");
       }},
      {"LOADSTAT",
       [&](NamedGame& t) {
         t.ctx().Game.StatSlots[2] = t.ctx().Game.PlayerRecords[0];
         t.ctx().Game.StatSlots[2].Name = long_name;
         t.Line("LOADSTAT 3");
       }},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    NamedGame t;
    t.Said("");
    r.take(t);
    EXPECT_EQ(t.ctx().Game.PlayerRecords[0].Name, kept);
    EXPECT_EQ(t.Said(std::string(r.road) + ": the player's name passes 255 characters"), 1);
  }
}

// A master's name frame for this joiner's own slot carries at most a peer line: the player's
// name keeps its first 255 characters of it.
TEST(PlayerNameFromAPeer, AMastersNameFrameIsHeldByTheSetter) {
  testing::SessionPeer joiner(false);
  RuntimeContext& c = joiner.ctx();
  OpenSessionLink(c).Peers[0].Id = 991;  // a master that is only the frames fed here
  c.Session.NetRole = "127.0.0.1";
  c.Session.MyPlayerSlot = 2;
  c.Session.NetPlayers[2].Slot = 2;
  const std::string frame = testing::Frame("NAME", "2" + std::string(390, 'a'));
  ReceiveNetData(c, 0, {reinterpret_cast<const uint8_t*>(frame.data()), frame.size()});
  EXPECT_EQ(c.Game.PlayerRecords[0].Name, std::string(kMostPlayerNameChars, 'a'));
}

TEST_F(PlayerNameBound, ASavedGamesLongNamesLoadCut) {
  ctx().Game.PlayerRecords[0].Name = "용사";
  const fs::Path slot = SaveSlotPath(ctx(), 0);
  ASSERT_TRUE(SaveGame(ctx(), slot));
  auto file = std::make_unique<SaveFile>();
  ASSERT_TRUE(ReadSaveFile(fs::ReadWholeFile(slot).value_or(std::vector<uint8_t>{}), *file));
  file->Player.Name = Repeated("용", 20000);  // 40,000 bytes in the file
  file->StatSlots[1].Name = Repeated("a", 1000);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(WriteSaveFile(*file, bytes));
  ASSERT_TRUE(fs::WriteFileAtomic(slot, bytes));
  Said("");
  ASSERT_TRUE(LoadGame(ctx(), slot));
  EXPECT_EQ(ctx().Game.PlayerRecords[0].Name, Repeated("용", kMostPlayerNameChars));
  EXPECT_EQ(ctx().Game.StatSlots[1].Name, Repeated("a", kMostPlayerNameChars));
  EXPECT_EQ(Said("the player's name passes"), 2);
  EXPECT_EQ(fs::ReadWholeFile(slot).value_or(std::vector<uint8_t>{}), bytes) << "the file stays as it was";
}

}  // namespace
}  // namespace velna::runtime
