// The demo game's template and NPC libraries: two of each, readable, their sheets present.
#include <gtest/gtest.h>

#include <filesystem>

#include "gamedata/templates/npc_templete_file.h"
#include "gamedata/templates/templete_file.h"
#include "platform/fs/files.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_game.h"

namespace velna::demo {
namespace {

namespace stdfs = std::filesystem;

// Builds the demo game in a temporary folder, then runs each file of the town's template and NPC
// folders through the editor's own decoders and counts them. The totals are exact on purpose: a
// stray file fails to decode or raises the count, and a missing one lowers it.
TEST(DemoLibraries, TwoTemplatesAndTwoNPCsInAFolderEach) {
  testsupport::TempDir dir;
  const DemoGameResult made = MakeDemoGame(dir.Path());
  // The error text is streamed only when the assertion fails, so Errors may be empty on success.
  ASSERT_TRUE(made) << made.Errors.front();
  int templates = 0, npcs = 0;
  for (const auto& e : stdfs::directory_iterator(dir.Path() / "templete" / "마을")) {
    const auto t = editor::DecodeTempleteFile(*fs::ReadWholeFile(e.path()));
    ASSERT_TRUE(t) << e.path();
    EXPECT_EQ(t->Kind, editor::kNormalTempleteKind);
    ++templates;
  }
  for (const auto& e : stdfs::directory_iterator(dir.Path() / "npc" / "마을")) {
    const auto n = editor::DecodeNPCTemplete(*fs::ReadWholeFile(e.path()));
    ASSERT_TRUE(n) << e.path();
    EXPECT_TRUE(stdfs::exists(dir.Path() / "chars" / n->ImageFile)) << n->ImageFile;
    ++npcs;
  }
  EXPECT_EQ(templates, 2);
  EXPECT_EQ(npcs, 2);
}

}  // namespace
}  // namespace velna::demo
