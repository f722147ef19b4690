/*
 * Checks that seeded draws are repeatable and stay in [0, 1), and that scripted draws replay a
 * fixed list, starting over when it runs out.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random/scripted_random.h"
#include "engine/random/seeded_random.h"

namespace velna {
namespace {

TEST(SeededRandom, SameSeedSameDrawsAndEveryValueInRange) {
  SeededRandom a(7), b(7), c(8), d(9);
  bool differs = false;
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    double x = a.Rnd();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    EXPECT_EQ(x, b.Rnd());
    differs |= x != c.Rnd();
    // Has its own generator, so these draws do not push a and b out of step.
    seen.insert(d.Below(4));
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(ScriptedRandom, RepeatsItsValuesAndPicks) {
  auto r = ScriptedRandom::Picks({2, 0, 3}, 4);
  int got[6];
  for (int& g : got) g = r.Below(4);
  EXPECT_EQ((std::vector<int>(got, got + 6)), (std::vector<int>{2, 0, 3, 2, 0, 3}));
  EXPECT_EQ(r.Draws(), 6u);
  // 0.9999999999 * 4 is just under 4, so the pick must be cut down to 3, not rounded to 4.
  ScriptedRandom edge({0.9999999999});
  EXPECT_EQ(edge.Below(4), 3);
}

}  // namespace
}  // namespace velna
