// Which of the master's files a joiner gets: each once, in order, and nothing from outside the
// game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "runtime/session/master_files.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/support/temp_dir.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

// A data folder that is a link to a folder elsewhere is not walked: nothing under it reaches
// the joiner.
TEST(MasterFiles, ADataFolderThatIsALinkSendsNothing) {
  SessionFixture f;
  testsupport::TempDir elsewhere;
  elsewhere.Write("secret.map", "secret");
  const stdfs::path game = f.master->h.game.Path();
  stdfs::remove_all(game / "maps");
  stdfs::create_directory_symlink(elsewhere.Path(), game / "maps");
  for (const OutgoingFile& file : GameFilesToSend(f.master->ctx())) EXPECT_EQ(file.Path.find("secret"), std::string::npos);

  SessionPeer& j = f.AddJoiner();
  ASSERT_TRUE(f.Join(j));
  for (const std::string& name : FilesUnder(j.h.game.Path() / "remotes")) EXPECT_EQ(name.find("secret"), std::string::npos);
}

// Two files beside game.inf: every root file is sent once, the information record first and
// game.inf right after it.
TEST(MasterFiles, EachRootFileIsSentOnceWithGameInfSecond) {
  SessionFixture f;
  f.master->h.game.Write("a.dat", "a");
  f.master->h.game.Write("b.dat", "b");
  std::vector<std::string> paths;
  for (const OutgoingFile& file : GameFilesToSend(f.master->ctx())) paths.push_back(file.Path);
  ASSERT_GE(paths.size(), 4u);
  EXPECT_EQ(paths[0], "\\remotes\\시험\\gameinfo.dat");
  EXPECT_EQ(paths[1], "\\remotes\\시험\\game.inf");
  for (const char* name : {"a.dat", "b.dat", "game.inf"})
    EXPECT_EQ(std::count(paths.begin(), paths.end(), std::string("\\remotes\\시험\\") + name), 1) << name;
  std::vector<std::string> sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "no file twice";
}

}  // namespace
}  // namespace velna::runtime::testing
