#pragma once
#include <string>
#include <vector>

#include "tests/runtime/gameplay/gameplay_fixture.h"

namespace velna::runtime::testing {

// The gameplay fixture with an item table of every kind and two skills, the page open, and
// doubles that record sounds and balloons.
//   0 약초  potion, HP +30, price 10        5 열쇠   unique, use event "열쇠사용"
//   1 검    weapon, offense +5, skill 베기,  6 돌     armour of price 0
//           3 uses, type 0                  7 명검   weapon of level 9
//   2 창    weapon, offense +8, skill 찌르기 8 충전석 potion that recharges type 0
//   3 갑옷  armour, defense +4, HP +10      9 마나약 potion, MP +15
//   4 반지  ring, sight +2
struct InventoryFixture : GameplayFixture {
  InventoryFixture();

  // Selects a row and presses a key of the page.
  void Select(int16_t row);
  void Press(size_t binding) { InventoryKey(binding); }

  std::vector<std::string> calls;  // "sound x", "balloon x"
  std::vector<std::string> Sounds() const;
};

}  // namespace velna::runtime::testing
