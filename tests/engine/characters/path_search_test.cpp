#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "tests/engine/characters/char_fixture.h"

namespace velna {
namespace {

using testsupport::CharFixture;
using Path = std::vector<uint8_t>;

const std::vector<std::string> kOpen8x12(8, std::string(12, '.'));

// Characters numbered past a byte's range (crowded maps) stop other walkers, and their
// own marks never stop themselves.
TEST(PathSearch, HighCharacterNumbersBlockOthersOnly) {
  const std::vector<std::string> map = {"......#.....", "......#.....", "............",
                                        "............", "......#.....", "......#.....",
                                        "......#.....", "......#....."};
  CharFixture f;
  f.Map(map);
  f.Add(2, 4);
  for (int i = 1; i < 300; ++i) f.Add(0, 14);
  Path path;
  ASSERT_TRUE(f.view.GetPathGetThere(0, 20, 4, path));
  const size_t through_the_gap = path.size();

  // Its marks one cell ahead of it lie on the leading edge of its step east.
  f.view.SetCharPos(299, 0, 14, 2, 14, 0, 0, false, true);
  EXPECT_TRUE(f.view.GetPathGetThere(299, 4, 14, path));
  EXPECT_EQ(path.size(), 4u);

  // In the gap of the wall it leaves no room: the walker goes round the wall's end.
  f.view.SetCharPos(299, 2, 14, 12, 5, 0, 0);
  ASSERT_TRUE(f.view.GetPathGetThere(0, 20, 4, path));
  EXPECT_GT(path.size(), through_the_gap);

  // Met by the middle of a wide walker's leading edge, such a number stops it as well.
  CharFixture g;
  g.Map(kOpen8x12);
  g.Add(2, 2, 6, 2);
  for (int i = 1; i < 300; ++i) g.Add(22, 16);
  const Path straight(12, 1);
  ASSERT_TRUE(g.view.GetPathGetThere(0, 2, 14, path));
  EXPECT_EQ(path, straight);
  g.view.SetCharPos(299, 22, 16, 6, 8, 0, 0);
  ASSERT_TRUE(g.view.GetPathGetThere(0, 2, 14, path));
  EXPECT_NE(path, straight) << "round the other character";
}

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
    f.Map(kOpen8x12);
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
  f.Map(kOpen8x12);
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
  for (int32_t y = 0; y < f.view.FineGridHeight(); ++y)
    for (int32_t x = 0; x < c.X() - 4; ++x) ASSERT_FALSE(f.view.PathReached(x, y)) << x << "," << y;
  EXPECT_TRUE(f.view.GetPathGetThere(0, 20, 2, path, 0, true, 12));
}

// The cells the last search entered.
struct Entered {
  int32_t min_x, min_y, max_x, max_y;
  bool operator==(const Entered&) const = default;
};
Entered EnteredCells(const clsLayer5& view) {
  Entered e{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t y = 0; y < view.FineGridHeight(); ++y)
    for (int32_t x = 0; x < view.FineGridWidth(); ++x)
      if (view.PathReached(x, y)) {
        e.min_x = std::min(e.min_x, x);
        e.min_y = std::min(e.min_y, y);
        e.max_x = std::max(e.max_x, x);
        e.max_y = std::max(e.max_y, y);
      }
  return e;
}
std::ostream& operator<<(std::ostream& os, const Entered& e) {
  return os << e.min_x << ".." << e.max_x << " x " << e.min_y << ".." << e.max_y;
}

// The box of a search towards the target, by the direction of the target: each bound is
// entered (inclusive) and nothing beyond it. The target stands in a wall, so the search
// fills the box and fails. On this 64 x 64 grid a 2 x 2 body stands at 0 .. 60.
TEST(PathSearch, ToDestBoxByDirection) {
  const struct {
    uint8_t d;
    int32_t cx, cy, tx, ty, back;
    Entered box;
  } cases[] = {
      {1, 30, 30, 30, 40, 5, {0, 25, 60, 60}},
      {2, 30, 30, 30, 20, 5, {0, 0, 60, 35}},
      {3, 30, 30, 20, 30, 5, {0, 0, 36, 60}},
      {4, 30, 30, 40, 30, 5, {25, 0, 60, 60}},
      {5, 30, 30, 20, 40, 5, {0, 25, 36, 60}},
      {6, 30, 30, 20, 20, 5, {0, 0, 36, 36}},
      {7, 30, 30, 40, 20, 5, {25, 0, 60, 36}},
      {8, 30, 30, 40, 40, 5, {25, 25, 60, 60}},
      // Room behind the character beyond the grid is cut at its edges.
      {8, 2, 2, 40, 40, 5, {0, 0, 60, 60}},
      {6, 56, 56, 20, 20, 9, {0, 0, 60, 60}},
      // A start on row 0 and column 0.
      {1, 0, 0, 0, 40, 5, {0, 0, 60, 60}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "d " << int{k.d} << " from " << k.cx << "," << k.cy);
    CharFixture f;
    f.Map(std::vector<std::string>(30, std::string(30, '.')));
    ASSERT_EQ(f.view.FineGridWidth(), 64);
    auto& c = f.Add(k.cx, k.cy);
    ASSERT_EQ(c.DirectionByThere(k.tx, k.ty), k.d);
    f.view.SetLayer5(k.tx / 2, k.ty / 2, 1);
    Path path{9};
    EXPECT_FALSE(f.view.GetPathGetThere(0, k.tx, k.ty, path, 0, true, k.back));
    EXPECT_EQ(path, Path{9});
    EXPECT_EQ(EnteredCells(f.view), k.box);
  }
}

TEST(PathSearch, StartOnTheEdgeRowsAndOffTheGrid) {
  const std::pair<int32_t, int32_t> starts[] = {{10, 0},  {0, 10},  {0, 0},  {-1, 10},
                                                {10, -1}, {64, 10}, {10, 64}, {5000, 10}};
  for (auto [x, y] : starts) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    CharFixture f;
    f.Map(std::vector<std::string>(30, std::string(30, '.')));
    f.Add(x, y);
    Path path{9};
    const bool on_grid = x >= 0 && y >= 0 && x < 64 && y < 64;
    EXPECT_EQ(f.view.GetPathGetThere(0, 20, 20, path), on_grid);
    if (on_grid) {
      EXPECT_EQ(path.size(), static_cast<size_t>(std::max(std::abs(20 - x), std::abs(20 - y))));
    } else {
      EXPECT_EQ(path, Path{9});
    }
  }
}

// A target where the walker's body can never stand (off the map, or on its last columns
// and rows) is refused before anything is searched.
TEST(PathSearch, TargetWhereTheBodyCannotStandIsRefusedAtOnce) {
  const std::pair<int32_t, int32_t> targets[] = {
      {-1, 10}, {10, -1}, {64, 10}, {10, 64}, {1023, 1023}, {61, 10}, {10, 63},
      {INT32_MAX, INT32_MAX}, {INT32_MIN, 10},
  };
  for (auto [tx, ty] : targets) {
    SCOPED_TRACE(testing::Message() << tx << "," << ty);
    CharFixture f;
    f.Map(std::vector<std::string>(30, std::string(30, '.')));
    auto& c = f.Add(10, 10);
    f.Add(12, 10);
    ASSERT_FALSE(c.CheckThereByDirection(4));
    Path path{9};
    for (bool to_dest : {false, true}) {
      EXPECT_FALSE(f.view.GetPathGetThere(0, tx, ty, path, 0, to_dest, 80));
      EXPECT_EQ(path, Path{9});
      EXPECT_EQ(f.view.PathSearchCounter(), 0) << "no search was run";
      EXPECT_EQ(c.CrashedChar(), 1) << "no step was tested";
    }
  }
}

TEST(PathSearch, CounterWrapClearsOldStamps) {
  CharFixture f;
  f.Map(kOpen8x12);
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
