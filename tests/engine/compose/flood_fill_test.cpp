/*
 * Runs FloodBucket on small maps written as text and compares whole layers with the expected text
 * afterwards. The fixture builds the map through the view's setters and then logs each layer
 * change the host is told of, so a test can also see how many cells were written, or that none
 * were. The cases cover how far a fill spreads, which layer a code selects, what the clearing flag
 * empties and which calls are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::Scene;

// Layer grids as text: one digit a tile (tile numbers 0 - 9).
using Grid = std::vector<std::string>;

class FloodFill : public ::testing::Test {
 protected:
  FloodFill() : s(false, 1, 1) {}
  void Map(const Grid& layer1, const Grid& layer3 = {}) {
    v.MakeEmptyTiles(static_cast<int16_t>(layer1[0].size()), static_cast<int16_t>(layer1.size()));
    for (size_t y = 0; y < layer1.size(); ++y)
      for (size_t x = 0; x < layer1[y].size(); ++x) {
        v.SetLayer1(int32_t(x), int32_t(y), int16_t(layer1[y][x] - '0'));
        if (!layer3.empty()) v.SetLayer3(int32_t(x), int32_t(y), int16_t(layer3[y][x] - '0'));
      }
    // Installed after the cells are set, so building the map logs nothing. An entry reads
    // layer@x,y, with a trailing ! when the refresh is not skipped.
    s.host.OnLayerCellChanged = [this](uint8_t layer, int16_t x, int16_t y, bool skip, int32_t) {
      hooks.push_back(std::to_string(layer) + "@" + std::to_string(x) + "," + std::to_string(y) + (skip ? "" : "!"));
    };
  }
  Grid Layer(int16_t (clsLayer5::*get)(int32_t, int32_t) const) const {
    Grid out;
    for (int32_t y = 0; y < v.HeightNumber(); ++y) {
      std::string row;
      for (int32_t x = 0; x < v.WidthNumber(); ++x) row += char('0' + (v.*get)(x, y));
      out.push_back(row);
    }
    return out;
  }
  Grid L1() const { return Layer(&clsLayer5::GetLayer1); }
  Grid L2A() const { return Layer(&clsLayer5::GetLayer2A); }
  Grid L3() const { return Layer(&clsLayer5::GetLayer3); }

  Scene s;
  // Bound to the scene's view, so s has to be declared, and thereby built, before v.
  clsLayer5& v = *s.view;
  std::vector<std::string> hooks;
};

TEST_F(FloodFill, FillsTheSideConnectedAreaUpToAWall) {
  Map({"5555755555",
       "5555755555",
       "5555755555",
       "5555755555"});
  EXPECT_TRUE(v.FloodBucket(0, 0, 0, 9, 5));
  EXPECT_EQ(L1(), (Grid{"9999755555",
                        "9999755555",
                        "9999755555",
                        "9999755555"}));
  // The filled area is 4 x 4 tiles, so 16 entries mean that no cell was written twice.
  EXPECT_EQ(hooks.size(), 16u);
  EXPECT_EQ(hooks.front(), "1@0,0");  // every write goes through the setter, without refresh
}

TEST_F(FloodFill, DiagonalNeighboursAreNotFollowed) {
  Map({"5511",
       "5511",
       "1155",
       "1155"});
  v.FloodBucket(0, 0, 0, 3, 5);
  EXPECT_EQ(L1(), (Grid{"3311",
                        "3311",
                        "1155",
                        "1155"}));
}

TEST_F(FloodFill, AStartThatDoesNotMatchStillSpreadsThroughItsNeighbours) {
  Map({"515",
       "555",
       "111"});
  // The start (1, 0) holds 1, not 5, and keeps it, yet the 5s beside and below it are filled and
  // pass the fill on.
  v.FloodBucket(0, 1, 0, 8, 5);
  EXPECT_EQ(L1(), (Grid{"818",
                        "888",
                        "111"}));
}

TEST_F(FloodFill, TheCeilingFillsLayerThree) {
  Map({"1111",
       "1111"},
      {"2200",
       "0200"});
  v.FloodBucket(4, 1, 1, 6, 2);
  EXPECT_EQ(L3(), (Grid{"6600",
                        "0600"}));
  EXPECT_EQ(L1(), (Grid{"1111",
                        "1111"}));
}

TEST_F(FloodFill, OtherLayerCodesFillNothing) {
  Map({"55",
       "55"},
      {"55",
       "55"});
  for (uint8_t code : {1, 2, 3, 5}) {
    hooks.clear();
    // The result is true even though nothing is written, so true does not mean that a tile
    // changed.
    EXPECT_TRUE(v.FloodBucket(code, 0, 0, 7, 5));
    EXPECT_EQ(L1(), (Grid{"55", "55"}));
    EXPECT_EQ(L3(), (Grid{"55", "55"}));
    EXPECT_TRUE(hooks.empty());
  }
}

TEST_F(FloodFill, ClearOthersEmptiesTheFilledAreaAndTheRingAroundIt) {
  Map({"11111",
       "11551",
       "11111"},
      {"33333",
       "33333",
       "33333"});
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) v.SetLayer2(x, y, 4, 0);
  v.FloodBucket(0, 2, 1, 9, 5, true);
  EXPECT_EQ(L1(), (Grid{"11111",
                        "11991",
                        "11111"}));
  // Tiles (2, 1) and (3, 1) are filled. They and their side neighbours, such as (1, 1) and (2, 0),
  // lose their object and ceiling, while a diagonal one such as (1, 0) keeps both. The floor of
  // the ring stays, since it is the layer being filled.
  EXPECT_EQ(L2A(), (Grid{"44004",
                         "40000",
                         "44004"}));
  EXPECT_EQ(L3(), (Grid{"33003",
                        "30000",
                        "33003"}));
}

TEST_F(FloodFill, ClearOthersOnTheCeilingEmptiesFloorAndFlatObjects) {
  Map({"11",
       "11"},
      {"20",
       "00"});
  v.SetLayer2(0, 0, 4, 0);
  v.SetLayer2(1, 1, 4, 0);
  v.FloodBucket(4, 0, 0, 6, 2, true);
  EXPECT_EQ(L3(), (Grid{"60", "00"}));
  // Only (1, 1) keeps its floor and object, as it touches the filled tile (0, 0) just at a corner.
  EXPECT_EQ(L1(), (Grid{"00", "01"}));
  EXPECT_EQ(L2A(), (Grid{"00", "04"}));
}

TEST_F(FloodFill, RefusesFillsThatWouldNeverEndAndStartsOffTheMap) {
  Map({"55",
       "55"});
  struct Case {
    int32_t x, y, put, flood;
  } cases[] = {
      {0, 0, 5, 5},    // put = flood
      {0, 0, 999, 32},  // 999 is stored as the sheet's last tile, 32
      {0, 0, -3, 0},   // below 0 is stored as 0
      {2, 0, 9, 5},    // off the map
      {0, -1, 9, 5},
  };
  for (const Case& c : cases) {
    hooks.clear();
    // The tile to put is compared as it would be stored: a filled cell that still matched the
    // flood value would be filled again without end. 999 against 32 is refused although no tile
    // here is 32, so the check does not depend on the map's contents.
    EXPECT_FALSE(v.FloodBucket(0, c.x, c.y, c.put, c.flood)) << c.put << " " << c.flood;
    EXPECT_EQ(L1(), (Grid{"55", "55"}));
    EXPECT_TRUE(hooks.empty());
  }
}

TEST_F(FloodFill, AFillAtTheMapEdgeStopsThere) {
  Map({"555",
       "555"});
  EXPECT_TRUE(v.FloodBucket(0, 2, 1, 1, 5));
  EXPECT_EQ(L1(), (Grid{"111",
                        "111"}));
}

}  // namespace
}  // namespace velna
