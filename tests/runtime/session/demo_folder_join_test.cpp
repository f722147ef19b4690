// The README's way to play together: a master plays the demo game from the folder the build
// makes, with the kit's programs linked into it, and a runtime joins it and takes the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "runtime/session/file_send.h"
#include "runtime/session/master_files.h"
#include "runtime/session/net_session.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

// The demo folder as the build made it, links and all, copied over the master's folder.
void CopyBuiltDemo(const stdfs::path& to) {
  const stdfs::path built = VELNA_DEMO_DIR;
  ASSERT_TRUE(stdfs::is_symlink(built / "velnarun")) << "the demo target links the runtime in";
  ASSERT_TRUE(stdfs::is_symlink(built / "velnamk")) << "the editor target links the editor in";
  stdfs::copy(built, to,
              stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks | stdfs::copy_options::overwrite_existing);
}

struct FolderCase {
  const char* name;
  // Sets the master's folder up as the user has it; returns the program the master runs from.
  stdfs::path (*make)(const stdfs::path& game);
  const char* fails_on;  // the entry the join fails naming; null: it joins
};

stdfs::path AsTheBuildMakesIt(const stdfs::path& game) { return game / "velnarun"; }

// An installed game: the runtime is a plain file named for the game, and no editor.
stdfs::path Installed(const stdfs::path& game) {
  const stdfs::path runtime = game / "작은 마을 이야기";
  stdfs::remove(game / "velnarun");
  stdfs::remove(game / "velnamk");
  stdfs::copy_file(VELNA_RUNTIME_PROGRAM, runtime);
  return runtime;
}

// Some other link beside the programs' is no program of the kit's.
stdfs::path WithAnotherLink(const stdfs::path& game) {
  stdfs::create_symlink(game / "game.inf", game / "another.inf");
  return game / "velnarun";
}

class DemoFolderJoin : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DemoFolderJoin, AJoinerTakesTheWholeGameAndNoneOfTheKitsPrograms) {
  const FolderCase& c = GetParam();
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  const stdfs::path game = f.master->h.game.Path();
  CopyBuiltDemo(game);
  if (HasFatalFailure()) return;
  mc.Resources.ProgramFile = c.make(game);

  SessionPeer& j = f.AddJoiner();
  // The second player's folder as the build makes it: the runtime's link alone.
  stdfs::create_symlink(stdfs::path(VELNA_DEMO_DIR).concat("_joiner") / "velnarun", j.h.game.Path() / "velnarun");
  const bool joined = f.Join(j);
  if (c.fails_on) {
    EXPECT_FALSE(joined);
    ASSERT_FALSE(j.boxes.empty());
    EXPECT_NE(j.boxes.back().find(std::string(kUnsendablePrefix) + c.fails_on + " - 링크입니다"), std::string::npos)
        << j.boxes.back();
    return;
  }
  ASSERT_TRUE(joined) << (j.boxes.empty() ? "" : j.boxes.back());
  f.Settle([&] { return mc.Session.PeerActive[1]; });
  EXPECT_TRUE(mc.Session.PeerActive[1]);
  const std::vector<std::string> got = FilesUnder(j.h.game.Path() / "remotes" / "시험");
  for (const auto& e : stdfs::directory_iterator(game)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".log")) continue;  // each side keeps its own
    const bool program = name == "velnarun" || name == "velnamk" || e.path() == mc.Resources.ProgramFile;
    const bool sent = e.is_regular_file() && !e.is_symlink() && !program;
    EXPECT_EQ(std::count(got.begin(), got.end(), name), sent ? 1 : 0) << name;
  }
  EXPECT_TRUE(std::count(got.begin(), got.end(), "maps/" + FilesUnder(game / "maps").front()));
  EXPECT_EQ(f.master->h.log.str().find("게임 전송에서 빠진"), std::string::npos) << "nothing was left out";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DemoFolderJoin,
    ::testing::Values(FolderCase{"AsTheBuildMakesIt", AsTheBuildMakesIt, nullptr},
                      FolderCase{"Installed", Installed, nullptr},
                      FolderCase{"WithAnotherLink", WithAnotherLink, "another.inf"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velna::runtime::testing
