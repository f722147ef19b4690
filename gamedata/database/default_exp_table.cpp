/*
 * Fills the experience table from bands of levels, each marked by its last level; an entry is its
 * band's own value, not a running total.
 */
#include "gamedata/database/default_exp_table.h"

namespace velna {

void SetDefaultExpTable(std::array<int32_t, PlayerRecord::kExpLevels>& ExpTable) {
  struct Band {
    int last_level;
    int32_t exp;
  };
  static constexpr Band kBands[] = {{5, 250},    {15, 500},   {29, 1200},  {50, 1800},
                                    {70, 2500},  {100, 3500}, {150, 5000}, {200, 8000},
                                    {250, 12000}, {255, 18000}};
  ExpTable[0] = 0;
  // Levels rise, so the band index only moves forward: level 5 takes 250, level 6 moves on and
  // takes 500.
  size_t band = 0;
  for (int level = 1; level < static_cast<int>(ExpTable.size()); ++level) {
    while (level > kBands[band].last_level) ++band;
    ExpTable[static_cast<size_t>(level)] = kBands[band].exp;
  }
}

}  // namespace velna
