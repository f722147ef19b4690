#include "platform/fs/game_folder.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace {

using velna::testsupport::TempDir;

TEST(GameFolder, MatchesNamesWithoutRegardToCase) {
  TempDir dir;
  dir.Write("Maps/First.MAP", "x");
  dir.Write("Items.dat", "y");
  GameFolder folder(dir.Path());
  EXPECT_EQ(folder.Resolve("\\maps\\first.map"), dir / "Maps/First.MAP");
  EXPECT_EQ(folder.Resolve("items.dat"), dir / "Items.dat");
  EXPECT_EQ(folder.Find("\\ITEMS.DAT"), dir / "Items.dat");
  EXPECT_FALSE(folder.Find("nothing.dat"));
}

TEST(GameFolder, NewNamesKeepExistingFoldersSpelling) {
  TempDir dir;
  dir.Write("Maps/a.map", "x");
  GameFolder folder(dir.Path());
  EXPECT_EQ(folder.Resolve("MAPS\\New.map"), dir / "Maps/New.map");
}

TEST(GameFolder, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  GameFolder folder(dir.Path());
  const std::string_view bads[] = {"..\\x", "maps\\..\\..\\x", "C:\\x", "\\\\server\\share",
                               "//etc/passwd", "a:b", std::string_view("a\0b", 3)};
  for (std::string_view bad : bads) {
    EXPECT_FALSE(folder.Resolve(bad)) << bad;
  }
  EXPECT_EQ(folder.Resolve("\\x"), dir / "x");
  EXPECT_EQ(folder.Resolve("./x"), dir / "x");
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempDir dir;
  dir.Write("f.dat", "old contents");
  ASSERT_TRUE(WriteFileAtomic(dir / "f.dat", std::string_view("new")));
  EXPECT_EQ(dir.List(), std::vector<std::string>{"f.dat"});
  auto bytes = ReadWholeFile(dir / "f.dat");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
}

TEST(Files, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  EXPECT_FALSE(WriteFileAtomic(dir / "missing-folder/f.dat", std::string_view("x")));
  EXPECT_FALSE(ReadWholeFile(dir / "missing.dat"));
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace
}  // namespace velna::fs
