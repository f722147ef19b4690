/*
 * Checks how the view orders and records what it draws. NumericSorting moves a key array and an
 * index array together; it is held against fixed results and against a plain exchange sort, so
 * ties have to come out the same as well. The list tests then read back the entries left by a base
 * pass or by whole composes, along with the drawn characters.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::Scene;

// The exchange sort the draw order is defined by.
void ExchangeSort(std::vector<int32_t>& t, std::vector<int32_t>& idx, bool ascending) {
  const auto n = static_cast<int32_t>(t.size());
  for (int32_t i = n - 2; i >= 0; --i)
    for (int32_t j = 0; j <= i; ++j) {
      // The comparison is strict, so equal keys never swap and keep their order. With ascending
      // true the smaller key moves back, which puts the largest first: 5, 3, 5, 1 becomes 5, 5, 3,
      // 1.
      const bool out = ascending ? t[j] < t[j + 1] : t[j] > t[j + 1];
      if (out) {
        std::swap(t[j], t[j + 1]);
        std::swap(idx[j], idx[j + 1]);
      }
    }
}

TEST(NumericSorting, SmallestFirstOrLargestFirstKeepingTies) {
  Scene s(false);
  struct Case {
    bool ascending;
    std::vector<int32_t> keys, index;
  } cases[] = {
      {false, {1, 3, 5, 5}, {3, 1, 0, 2}},
      {true, {5, 5, 3, 1}, {0, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> keys{5, 3, 5, 1}, index{0, 1, 2, 3};
    s.view->NumericSorting(4, keys, index, c.ascending);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(index, c.index);
  }
}

TEST(NumericSorting, SameOrderAsTheExchangeSortOnManyTies) {
  Scene s(false);
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    const int n = static_cast<int>(rng() % 60);
    std::vector<int32_t> keys(static_cast<size_t>(n)), index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // Few distinct keys, extremes included.
      const int32_t pick[] = {INT32_MIN, -7, 0, 3, 3, 128, INT32_MAX};
      keys[static_cast<size_t>(i)] = pick[rng() % 7];
      index[static_cast<size_t>(i)] = i * 10;
    }
    for (bool ascending : {false, true}) {
      std::vector<int32_t> k1 = keys, i1 = index, k2 = keys, i2 = index;
      ExchangeSort(k1, i1, ascending);
      s.view->NumericSorting(n, k2, i2, ascending);
      ASSERT_EQ(k2, k1);
      ASSERT_EQ(i2, i1);
    }
  }
}

TEST(NumericSorting, SortsOnlyTheFirstMaxNumber) {
  Scene s(false);
  std::vector<int32_t> keys{9, 8, 7, 1}, index{0, 1, 2, 3};
  // The 1 in the fourth slot is the smallest key, but it lies beyond the count of 3 and stays
  // where it is.
  s.view->NumericSorting(3, keys, index);
  EXPECT_EQ(keys, (std::vector<int32_t>{7, 8, 9, 1}));
  EXPECT_EQ(index, (std::vector<int32_t>{2, 1, 0, 3}));
  s.view->NumericSorting(1, keys, index);  // below 2: nothing
  EXPECT_EQ(keys, (std::vector<int32_t>{7, 8, 9, 1}));
}

TEST(IntegerLists, AppendOverwritesTheEmptyMarkerThenGrows) {
  std::vector<int16_t> list{-1};
  clsLayer5::AppendInteger(list, 4);
  EXPECT_EQ(list, std::vector<int16_t>{4});
  clsLayer5::AppendInteger(list, 7);
  EXPECT_EQ(list, (std::vector<int16_t>{4, 7}));
  EXPECT_TRUE(clsLayer5::CheckList(list, 7));
  EXPECT_FALSE(clsLayer5::CheckList(list, -1));
  EXPECT_TRUE(clsLayer5::CheckList({-1}, -1));
}

TEST(DrawList, BasePassCollectsStandingObjectsWithTheirSortLines) {
  Scene s(false);
  s.view->SetLayer2(2, 3, 14, 1);  // 2B on row 3
  s.view->SetLayer2(5, 3, 15, 2);  // 2C on row 3
  uint8_t pass = 0;
  s.view->BltToTiles(pass);
  ASSERT_EQ(s.view->DrawnObjects().size(), 2u);
  // Column 2 starts at 2 * 32 = 64 and row 3 ends at (3 + 1) * 32 = 128. The 2C entry has its tile
  // number negated and sorts one tile lower, at 128 + 32 = 160.
  EXPECT_EQ(s.view->DrawnObjects()[0], (DrawnObject{14, 64, 128, 0, 1}));
  EXPECT_EQ(s.view->DrawnObjects()[1], (DrawnObject{-15, 160, 160, 0, 1}));
}

TEST(DrawList, RefreshStartsTheListAgainAndKeepsTheDrawnCharacters) {
  Scene s(false);
  s.view->SetLayer2(2, 3, 14, 1);
  s.AddCharacter(10, 10);
  s.Compose();
  s.Compose();
  // Two composes leave two entries, not four. The character stays second although its feet, at (10
  // + 2) * 8 = 96, are above the object's 128: the list keeps the order of collection.
  ASSERT_EQ(s.view->DrawnObjects().size(), 2u);
  EXPECT_EQ(s.view->DrawnObjects()[1].ObjectKind, 0);
  std::vector<int16_t> blted;
  s.view->GetBltedCharacters(blted);
  EXPECT_EQ(blted, std::vector<int16_t>{0});
}

}  // namespace
}  // namespace velna
