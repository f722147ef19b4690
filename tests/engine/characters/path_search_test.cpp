#include <gtest/gtest.h>

#include "tests/engine/characters/char_fixture.h"

namespace velna {
namespace {

using testsupport::CharFixture;
using Path = std::vector<uint8_t>;

const std::vector<std::string> kOpen(8, std::string(12, '.'));

TEST(PathSearch, OpenMapPaths) {
  const struct {
    int32_t dx, dy;
    Path want;
  } cases[] = {
      {3, 0, {4, 4, 4}},
      {3, 3, {8, 8, 8}},
      // The diagonal comes last: the target takes the back direction of the first frontier
      // cell, in list order, that reaches it.
      {3, 1, {4, 4, 8}},
      {-2, 0, {3, 3}},
      {0, -2, {2, 2}},
      {-1, 2, {1, 5}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
    CharFixture f;
    f.Map(kOpen);
    auto& c = f.Add(8, 6);
    Path path{9};
    ASSERT_TRUE(f.view.GetPathGetThere(0, 8 + k.dx, 6 + k.dy, path));
    EXPECT_EQ(path, k.want);
    EXPECT_EQ(c.X(), 8) << "the search does not move the character";
  }
}

TEST(PathSearch, FailuresLeaveThePathAlone) {
  CharFixture f;
  f.Map({"............",
         "....###.....",
         "....#.#.....",
         "....###.....",
         "............"});
  f.Add(2, 2);
  Path path{7, 7};
  EXPECT_FALSE(f.view.GetPathGetThere(0, 2, 2, path)) << "its own position";
  EXPECT_FALSE(f.view.GetPathGetThere(0, 10, 4, path)) << "walled in";
  EXPECT_FALSE(f.view.GetPathGetThere(0, 200, 4, path)) << "off the map";
  EXPECT_FALSE(f.view.GetPathGetThere(5, 6, 2, path)) << "no such character";
  EXPECT_EQ(path, (Path{7, 7}));
}

TEST(PathSearch, MaxLoopLimitsTheWaves) {
  CharFixture f;
  f.Map(kOpen);
  f.Add(4, 4);
  Path path;
  EXPECT_TRUE(f.view.GetPathGetThere(0, 6, 4, path, 1));
  EXPECT_FALSE(f.view.GetPathGetThere(0, 7, 4, path, 1));
  EXPECT_TRUE(f.view.GetPathGetThere(0, 7, 4, path, 2));
}

// A maze walked by the search: the path is among the shortest, every step can be walked,
// and it ends on the target.
TEST(PathSearch, MazePathIsWalkable) {
  CharFixture f;
  f.Map({"################",
         "#......#.......#",
         "#.####.#.#####.#",
         "#.#....#.#...#.#",
         "#.#.####.#.#.#.#",
         "#.#......#.#...#",
         "#.########.#####",
         "#..........#...#",
         "################"});
  auto& c = f.Add(2, 2);
  Path path;
  ASSERT_TRUE(f.view.GetPathGetThere(0, 24, 10, path));
  for (uint8_t d : path) ASSERT_EQ(c.WalkStep(d, true), 0) << int{d};
  EXPECT_EQ(c.X(), 24);
  EXPECT_EQ(c.Y(), 10);
  Path again;
  ASSERT_TRUE(f.view.GetPathGetThere(0, 2, 2, again));
  EXPECT_EQ(again.size(), path.size()) << "the way back is as short";
}

TEST(PathSearch, OtherCharactersBlockTheWay) {
  CharFixture f;
  f.Map({"............", "............", "............"});
  f.Add(2, 2);
  f.Add(6, 0, 2, 6);  // a standing column of a character across the map's rows 0-5
  Path path;
  ASSERT_TRUE(f.view.GetPathGetThere(0, 10, 2, path));
  EXPECT_GT(path.size(), 8u) << "it goes round below the other character";
}

TEST(PathSearch, ToDestKeepsBehindTheCharacterWithinBackLimit) {
  // The only way east leads first 6 cells west.
  const std::vector<std::string> map = {"##################",
                                        "#......#.........#",
                                        "#.####.#.........#",
                                        "#.#....#.........#",
                                        "#.#.####.........#",
                                        "#.#..............#",
                                        "##################"};
  CharFixture f;
  f.Map(map);
  auto& c = f.Add(12, 2);
  Path path;
  ASSERT_TRUE(f.view.GetPathGetThere(0, 20, 2, path));
  EXPECT_FALSE(f.view.GetPathGetThere(0, 20, 2, path, 0, true, 4));
  const int32_t n = f.view.PathSearchCounter();
  for (int32_t y = 0; y < f.view.FineGridHeight(); ++y)
    for (int32_t x = 0; x < c.X() - 4; ++x) ASSERT_NE(f.view.Fine(x, y).PathStamp, n) << x << "," << y;
  EXPECT_TRUE(f.view.GetPathGetThere(0, 20, 2, path, 0, true, 12));
}

TEST(PathSearch, CounterWrapClearsOldStamps) {
  CharFixture f;
  f.Map(kOpen);
  f.Add(4, 4);
  Path path;
  ASSERT_TRUE(f.view.GetPathGetThere(0, 12, 8, path));  // search 1 stamps much of the map
  ASSERT_EQ(f.view.PathSearchCounter(), 1);
  f.view.PathSearchCounter(99998);
  Path after;
  ASSERT_TRUE(f.view.GetPathGetThere(0, 12, 8, after)) << "search 1 again must not see its old stamps";
  EXPECT_EQ(after, path);
  EXPECT_EQ(f.view.PathSearchCounter(), 1);
  ASSERT_TRUE(f.view.GetPathGetThere(0, 12, 8, after));
  EXPECT_EQ(f.view.PathSearchCounter(), 2);
}

TEST(PathSearch, ReverseDirections) {
  const uint8_t want[] = {0, 2, 1, 4, 3, 7, 8, 5, 6, 0};
  for (uint8_t d = 0; d < 10; ++d) EXPECT_EQ(clsLayer5::GetReverseDirection(d), want[d]) << int{d};
  EXPECT_EQ(clsLayer5::GetReverseDirection(255), 0);
}

}  // namespace
}  // namespace velna
