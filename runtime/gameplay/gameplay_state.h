#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "runtime/widgets/cls_tarvex_label.h"

namespace velna::runtime {

inline constexpr size_t kEquipmentSlots = 5;

// What the game systems keep between calls: the inventory window's lines, the pages' own
// flags and the death check's flag.
struct GameplayState {
  // The inventory window's money line, message line and the five equipped items' names.
  clsTarvexLabel MoneyLabel{"the inventory's money label"};
  clsTarvexLabel ItemWindowLabel{"the inventory's message label"};
  std::array<clsTarvexLabel, kEquipmentSlots> EquipNameLabels = NamedLabels<kEquipmentSlots>("the equipped item label");

  // The inventory page: the drop key was pressed once on a droppable item; a key on the page
  // left the list empty (never cleared); the key being handled dropped an item.
  bool DropPending = false;
  uint8_t InventoryEmptied = 0;
  bool ItemDropped = false;

  // The base stat the character-info panel's bonus cursor marks: 0 maximum HP, 1 maximum MP,
  // 2 offense, 3 defense.
  uint8_t InfoPanelSelection = 0;

  // The status part's numbers as last drawn (experience, kills, HP, MP): a shorter new
  // number erases the wider old one.
  std::array<std::string, 4> StatusTexts;

  // The slot chooser's last choice (0 to 7), preselected next time.
  uint8_t LastSaveSlot = 0;
};

}  // namespace velna::runtime
