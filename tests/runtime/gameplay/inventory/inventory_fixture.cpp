/*
 * Extends the gameplay fixture with a small stock of items and skills, and replaces the sound and
 * balloon services with recorders. What the inventory code plays or shows then lands in one
 * ordered log, calls, from which Sounds picks the sound names.
 */
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime::testing {
namespace {

ItemRecord Item(std::string name, uint8_t kind, int32_t price) {
  ItemRecord i;
  i.Name = std::move(name);
  i.Kind = kind;
  i.Price = price;
  i.Level = 1;
  i.IconIndex = 1;
  return i;
}

}  // namespace

// AddItem takes a copy, so a record's fields must be set before the call. The order fixes the
// indexes: the herb is 0, the mana potion 9.
InventoryFixture::InventoryFixture() {
  ItemRecord herb = Item("약초", 0, 10);
  herb.Vital = 30;
  herb.ItemSound = "drink.wav";
  AddItem(herb);
  ItemRecord sword = Item("검", 1, 100);
  sword.Offense = 5;
  // Names the skill by text; it must match a SkillRecord added below.
  sword.SkillName = "베기";
  sword.MaxSkillUses = 3;
  sword.ItemSound = "sword.wav";
  AddItem(sword);
  ItemRecord spear = Item("창", 1, 120);
  spear.Offense = 8;
  spear.SkillName = "찌르기";
  spear.ItemSound = "spear.wav";
  AddItem(spear);
  ItemRecord armour = Item("갑옷", 2, 80);
  armour.Defense = 4;
  armour.Vital = 10;
  AddItem(armour);
  ItemRecord ring = Item("반지", 3, 50);
  ring.Sight = 2;
  AddItem(ring);
  ItemRecord key = Item("열쇠", 6, 0);
  key.UseEvent = "열쇠사용";
  AddItem(key);
  AddItem(Item("돌", 2, 0));
  ItemRecord blade = Item("명검", 1, 500);
  // Above the player's level 5, unlike the level 1 that Item gives the others.
  blade.Level = 9;
  AddItem(blade);
  ItemRecord stone = Item("충전석", 0, 30);
  stone.Recharge = true;
  AddItem(stone);
  ItemRecord mana = Item("마나약", 0, 10);
  mana.Mana = 15;
  AddItem(mana);

  SkillRecord slash;
  slash.Name = "베기";
  AddSkill(slash);
  SkillRecord thrust;
  thrust.Name = "찌르기";
  AddSkill(thrust);

  RuntimeContext& c = ctx();
  c.Ui.MenuPage = 2;
  c.Systems.PlaySound = [this](RuntimeContext&, const std::string& s) { calls.push_back("sound " + s); };
  c.Systems.ShowBalloonMessage = [this](RuntimeContext&, const std::string& t, int16_t s, uint8_t, uint8_t, bool) {
    calls.push_back("balloon " + t + " " + std::to_string(s));
  };
}

void InventoryFixture::Select(int16_t row) { ctx().Widgets.InventoryList.SelectedIndex(row); }

std::vector<std::string> InventoryFixture::Sounds() const {
  std::vector<std::string> s;
  // "sound drink.wav" yields "drink.wav", as the prefix is six characters long; balloon entries
  // are skipped and the order is kept.
  for (const std::string& c : calls)
    if (c.starts_with("sound ")) s.push_back(c.substr(6));
  return s;
}

}  // namespace velna::runtime::testing
