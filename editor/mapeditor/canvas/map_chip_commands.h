#pragma once
#include <cstdint>
#include <string>

namespace velna::editor {

class EditorContext;

// What the map-chip attribute dialogue is shown with.
struct ChipAttributeForm {
  std::string Caption;
  std::string Name;   // txtName
  std::string EachX;  // txtEachX
  std::string EachY;  // txtEachY
  int32_t PrimaryRow = 0;  // cmbPrimaryLayer's row
  std::string Info;        // lblInfo
  std::string Tag;         // the chip number
};

// A partner chip number as the dialogue shows it: one above TilesNumber as TilesNumber, and
// 0 (unset) or less as the chip itself.
int32_t ShownPartner(int32_t Stored, int32_t Chip, int32_t TilesNumber);
// The dialogue's contents for the palette's selected chip.
ChipAttributeForm PrepareChipAttributeForm(EditorContext& ctx);

// The attribute dialogue of the palette's selected chip; afterwards the edited layer becomes
// the chip's primary layer.
void mnuMapChipAttribute_Click(EditorContext& ctx);
// The palette's and the map view's grid on or off (the opposite of the item's check mark).
void mnuMapChipGrid_Click(EditorContext& ctx);
void mnuMapEditGrid_Click(EditorContext& ctx);

}  // namespace velna::editor
