// A joiner plays what its master plays: a file received or kept replaces every other spelling of
// it in the joiner's game folder, and what an earlier download left that the master no longer
// lists goes once the master offered its every file, while the joiner's own files stay.
// Whether a name found is another spelling of the file written is asked of the volume (the
// entry each name is): on one that folds case, neither the file just written nor the only
// copy of a file kept is taken for an old spelling of itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/game_folder.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

std::string TextOfFile(const stdfs::path& p) {
  const auto bytes = fs::ReadWholeFile(p);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

// What the joiner's game opens under `name`.
std::string TextTheGameOpens(const stdfs::path& game, std::string_view name) {
  const auto found = fs::GameFolder(game).Find(name);
  return found ? TextOfFile(*found) : std::string("(none)");
}

// The joiner leaves and joins again from its own folder.
bool LeaveAndJoinAgain(SessionFixture& f, SessionPeer& j) {
  f.Settle([&] { return f.master->ctx().Session.PeerActive[1]; });
  CloseSessionLink(j.ctx());
  f.Settle([&] { return !f.master->ctx().Session.PeerActive[1]; });
  j.ctx().Session.NetRole.clear();
  j.ctx().Session.NetConnected = false;
  j.ctx().Run.GamePath = j.h.game.Path();
  j.boxes.clear();
  return f.Join(j);
}

// The master's file renamed (the stamp it had kept), then written anew when `changed`.
void RenameAtMaster(SessionPeer& master, const std::string& from, const std::string& to, const char* changed) {
  const stdfs::path game = master.h.game.Path();
  stdfs::rename(game / from, game / to);
  if (changed) master.h.WriteFile(to, changed);
}

TEST(DownloadNames, TheJoinerPlaysTheFileTheMasterRenamedAndNothingTheMasterDropped) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  f.master->h.WriteFile("public.evt", "old events");
  f.master->h.WriteFile("maps/old.map", "a map the author deletes");
  f.master->h.WriteFile("maps/deep/older.map", "another");
  f.master->h.WriteFile("skins/menua.bmp", "a skin");
  ASSERT_TRUE(f.Join(j));
  const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
  ASSERT_EQ(TextOfFile(remote / "public.evt"), "old events");
  // The joiner's own files: a saved game, a log, a screenshot, a hidden file.
  j.h.WriteFile("remotes/시험/saves/game00.sav", "my game");
  j.h.WriteFile("remotes/시험/trgg_err.log", "a line");
  j.h.WriteFile("remotes/시험/260514150700.bmp", "a shot");
  j.h.WriteFile("remotes/시험/maps/.hidden", "mine");

  RenameAtMaster(*f.master, "public.evt", "PUBLIC.EVT", "new events, longer");
  RenameAtMaster(*f.master, "skins/menua.bmp", "skins/MENUA.BMP", nullptr);  // unchanged: sent again under its name
  stdfs::remove(f.master->h.game.Path() / "maps" / "old.map");
  stdfs::remove_all(f.master->h.game.Path() / "maps" / "deep");
  ASSERT_TRUE(LeaveAndJoinAgain(f, j));

  EXPECT_EQ(TextTheGameOpens(remote, "public.evt"), "new events, longer");
  EXPECT_FALSE(stdfs::exists(remote / "public.evt")) << "the old spelling stays beside the new one";
  EXPECT_EQ(TextOfFile(remote / "PUBLIC.EVT"), "new events, longer");
  EXPECT_FALSE(stdfs::exists(remote / "skins" / "menua.bmp"));
  EXPECT_EQ(TextOfFile(remote / "skins" / "MENUA.BMP"), "a skin");
  EXPECT_FALSE(stdfs::exists(remote / "maps" / "old.map"));
  EXPECT_FALSE(stdfs::exists(remote / "maps" / "deep" / "older.map"));
  EXPECT_EQ(TextOfFile(remote / "maps" / "town.map"), "a map");
  for (const char* own : {"saves/game00.sav", "trgg_err.log", "260514150700.bmp", "maps/.hidden"})
    EXPECT_TRUE(stdfs::exists(remote / own)) << own;
  // What the master plays, and no more, beside the joiner's own.
  std::vector<std::string> sent = FilesUnder(f.master->h.game.Path(), {"chat.log"});
  sent.push_back("gameinfo.dat");
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(FilesUnder(remote, {"chat.log", "game00.sav", "trgg_err.log", "260514150700.bmp", ".hidden"}), sent);
}

TEST(DownloadNames, TwoFilesTheMasterListsUnderSpellingsOfOneNameBothStay) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  f.master->h.WriteFile("maps/arena.map", "lower");
  f.master->h.WriteFile("maps/ARENA.MAP", "upper");
  ASSERT_TRUE(f.Join(j));
  const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
  EXPECT_EQ(TextOfFile(remote / "maps" / "arena.map"), "lower");
  EXPECT_EQ(TextOfFile(remote / "maps" / "ARENA.MAP"), "upper");
}

// A download that ends short takes nothing of the earlier one away: the game is not played then.
TEST(DownloadNames, ADownloadThatEndsShortRemovesNothingTheMasterDropped) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  f.master->h.WriteFile("maps/old.map", "a map the author deletes");
  ASSERT_TRUE(f.Join(j));
  const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
  stdfs::remove(f.master->h.game.Path() / "maps" / "old.map");
  // A FIFO the master cannot send fails the join after its first file.
  ASSERT_EQ(::mkfifo((f.master->h.game.Path() / "maps" / "pipe.map").c_str(), 0600), 0);
  EXPECT_FALSE(LeaveAndJoinAgain(f, j));
  EXPECT_TRUE(stdfs::exists(remote / "gameinfo.dat"));
  EXPECT_EQ(TextOfFile(remote / "maps" / "old.map"), "a map the author deletes");
}

// The volume of the joiner's folder folds case: the master's file renamed, unchanged or
// changed, is the one entry the joiner holds, kept or written; removing its other spelling
// would remove the file itself.
TEST(DownloadNames, OnAVolumeThatFoldsCaseTheFileJustWrittenAndTheOnlyCopyStay) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  j.h.volume.FoldsCase = true;
  f.master->h.WriteFile("public.evt", "events");
  ASSERT_TRUE(f.Join(j));
  const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
  struct stat kept {};
  ASSERT_EQ(::stat((remote / "public.evt").c_str(), &kept), 0);

  RenameAtMaster(*f.master, "public.evt", "PUBLIC.EVT", nullptr);
  RenameAtMaster(*f.master, "maps/town.map", "maps/TOWN.MAP", "the town, redrawn");
  ASSERT_TRUE(LeaveAndJoinAgain(f, j)) << j.h.log.str() << (j.boxes.empty() ? "" : j.boxes.back());

  struct stat after {};
  ASSERT_EQ(::stat((remote / "public.evt").c_str(), &after), 0) << "the only copy was removed";
  EXPECT_EQ(after.st_ino, kept.st_ino) << "an unchanged file is kept, not received again";
  EXPECT_EQ(TextTheGameOpens(remote, "public.evt"), "events");
  EXPECT_EQ(TextTheGameOpens(remote, "maps\\town.map"), "the town, redrawn") << "the file just written was removed";
  for (const std::string& name : FilesUnder(f.master->h.game.Path(), {"chat.log"}))
    EXPECT_EQ(TextTheGameOpens(remote, name), TextOfFile(f.master->h.game.Path() / name)) << name;
}

}  // namespace
}  // namespace velna::runtime::testing
