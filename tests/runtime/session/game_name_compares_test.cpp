// A session compares the names of maps and game files as the game folder finds them: a
// player on the same map under another spelling is seen, and a joiner gets each game file
// the master's game reads once, under the name its own game reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "platform/fs/same_name.h"
#include "runtime/session/master_files.h"
#include "runtime/session/player_characters.h"
#include "runtime/world/world_lookups.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

TEST(SessionNameCompares, APlayerOnTheSameMapUnderAnotherSpellingIsSeen) {
  struct Case {
    const char* map;
    bool seen;
  };
  const Case cases[] = {{"FIELD.MAP", true},  {"other.map", false}, {"field.map.", true}, {"field.mapx", false},
                        {"Field.map ", true}, {"field.map", true},  {"field.map. .", true}};
  SessionPeer peer(true);
  WriteField(peer.h.game.Path());
  peer.ctx().Session.NetPlayers[2].Slot = 2;
  peer.ctx().Session.NetPlayers[2].Name = "둘";
  PlayOnField(peer, 40, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    PlayerMoved(peer.ctx(), {c.map, 200, 100, 2, true});
    const clsCharacters* shown = CharacterInSlot(peer.ctx(), 2);
    EXPECT_EQ(shown && shown->Visible(), c.seen);
  }
}

// What of the game folder goes to a joiner: each path sent, with the file it is read from.
std::vector<std::pair<std::string, stdfs::path>> Sent(SessionPeer& master, std::vector<std::string>* left_out) {
  std::vector<std::pair<std::string, stdfs::path>> sent;
  for (const OutgoingFile& f : GameDataFilesToSend(master.ctx(), left_out)) sent.emplace_back(f.Path, f.Source);
  return sent;
}

TEST(SessionNameCompares, GameInfGoesOnceAsTheFileTheGameReads) {
  struct Case {
    const char* what;
    std::vector<std::string> on_disk;  // beside the harness's game.inf unless `replaced`
    bool replaced;
    std::string sent_as, read_from;
  };
  const Case cases[] = {
      {"twins beside it stay", {"game.inf.", "GAME.INF", "Game.inf "}, false, "game.inf", "game.inf"},
      {"only another spelling: sent as the joiner's game reads it", {"game.inf."}, true, "game.inf", "game.inf."},
      {"only another case: sent as it is", {"GAME.INF"}, true, "GAME.INF", "GAME.INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionPeer master(true);
    const stdfs::path game = master.h.game.Path();
    ASSERT_TRUE(stdfs::exists(game / "game.inf"));
    if (c.replaced) stdfs::remove(game / "game.inf");
    for (const std::string& name : c.on_disk) master.h.game.Write(name, "twin " + name);
    std::vector<std::string> left_out;
    const auto sent = Sent(master, &left_out);
    const std::string prefix = "\\remotes\\시험\\";
    for (const auto& s : sent) {
      if (fs::SameGameName(s.first.substr(s.first.rfind('\\') + 1), "game.inf")) {
        EXPECT_EQ(s.first, prefix + c.sent_as) << "no other spelling of game.inf goes";
      }
    }
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].first, prefix + c.sent_as) << "game.inf first";
    EXPECT_EQ(sent[0].second, game / c.read_from);
    EXPECT_TRUE(left_out.empty()) << left_out.front();
  }
}

// A data folder under another spelling is the game's: it is walked and sent under the name
// the joiner's game reads.
TEST(SessionNameCompares, ADataFolderUnderAnotherSpellingIsSent) {
  SessionPeer master(true);
  const stdfs::path game = master.h.game.Path();
  WriteField(game);
  stdfs::rename(game / "maps", game / "Maps.");
  master.h.game.Write("notes.log.", "a log, as the folder keeps its name");
  std::vector<std::string> left_out;
  const auto sent = Sent(master, &left_out);
  const auto field =
      std::find_if(sent.begin(), sent.end(), [](const auto& s) { return s.first.ends_with("field.map"); });
  ASSERT_NE(field, sent.end());
  EXPECT_EQ(field->first, "\\remotes\\시험\\maps\\field.map");
  EXPECT_EQ(field->second, game / "Maps." / "field.map");
  EXPECT_TRUE(left_out.empty()) << left_out.front() << " (a log is the runtime's own and stays quietly)";
}

}  // namespace
}  // namespace velna::runtime::testing
