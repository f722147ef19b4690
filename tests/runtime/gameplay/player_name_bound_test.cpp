// The player's name is held to kMostPlayerNameChars where it is set: by NAME, and from a
// saved game (its player and its kept stat records), which still loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/save/save_file.h"
#include "platform/fs/files.h"
#include "runtime/gameplay/save_slots.h"
#include "runtime/gameplay/saved_games.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/player_name.h"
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

struct PlayerNameBound : ::testing::Test {
  PlayerNameBound() {
    f.Map("forest.map", 12, 10, MapObjectPart{}, "숲");
    f.Load();
    ctx().Calls.RunEvent = [](RuntimeContext&, const std::string&, const RunEventArgs&) { return true; };
    EnterMap(ctx(), "forest.map", true, false, false, false);
  }
  RuntimeContext& ctx() { return f.ctx(); }
  void Name(const std::string& name) {
    ctx().Map.BackupLocalEvents.assign(1, EventRecord{"t", "", "NAME \"" + name + "\"\r\n"});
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
