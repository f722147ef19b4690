#pragma once
#include <memory>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;
struct ChipAttributeForm;

// The map-chip attributes dialogue: a chip's name, primary layer and its two mirror partners.
// Save writes the name and layer to every chip of the palette's selection and the partners
// to the chip shown (its number is the Tag); Cancel writes nothing. Only the in-memory tables
// change; they reach mapchips.inf when the editor closes, unless the end leaves that file (it
// was not read, or the start's sheet failed): Save then says so in a box.
class frmTileimageAttribute : public Form {
 public:
  explicit frmTileimageAttribute(EditorContext& ctx);
  ~frmTileimageAttribute() override;
  Label lblInfo{"lblInfo"};
  TextBox txtName{"txtName"};
  ComboBox cmbPrimaryLayer{"cmbPrimaryLayer"};
  TextBox txtEachX{"txtEachX"};  // read-only: a click picks the partner
  TextBox txtEachY{"txtEachY"};
  CommandButton cmdSave{"cmdSave"};
  CommandButton cmdCance{"cmdCance"};
  qt::QtPictureBox* picTileImage = nullptr;
  qt::QtPictureBox* picEachX = nullptr;
  qt::QtPictureBox* picEachY = nullptr;

  // Fills the controls as the opener prepared them.
  void Fill(const ChipAttributeForm& f);
  // Enter saves (or presses the focused button), Esc cancels.
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void cmbPrimaryLayer_Click();
  void txtEachX_Click();
  void txtEachY_Click();
  void cmdSave_Click();
  void cmdCance_Click();
  // Draws chip Chip stretched over the box; a number off the sheet leaves the box blank.
  void PaintChip(qt::QtPictureBox* box, int32_t Chip);

 private:
  class ClickFilter;
  void PickPartner(TextBox& box);
  EditorContext& ctx_;
  std::unique_ptr<ClickFilter> clicks_;
};

// The opener's part: fills the dialogue and shows it modally over the main window.
void ShowTileimageAttribute(EditorContext& ctx, const ChipAttributeForm& Form);

// The primary-layer code a row of the dialogue's layer list stands for; -1 for a separator or
// no row.
int32_t PrimaryLayerOfRow(int32_t Row);

}  // namespace velna::editor
