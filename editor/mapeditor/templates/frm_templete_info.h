#pragma once
#include "editor/database/value_row.h"
#include "editor/mapeditor/templates/templete_info.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::qt {
class QtPictureBox;
class QtScrollBar;
}  // namespace velna::qt

namespace velna::editor {

class EditorContext;

// The template properties: renumber by a signed amount or mirror, previewed in the
// template view; OK makes the changed copy current, Cancel and the close box keep it.
class frmTempleteInfo : public Form {
 public:
  explicit frmTempleteInfo(EditorContext& ctx);
  qt::QtPictureBox* picTiles = nullptr;
  qt::QtScrollBar* hsTiles = nullptr;
  qt::QtScrollBar* vsTiles = nullptr;
  OptionButton optPattern{"optPattern"};
  OptionButton optHorizonSymet{"optHorizonSymet"};
  OptionButton optVerticalSymet{"optVerticalSymet"};
  ComboBox cmbPlusMinus{"cmbPlusMinus"};
  ValueRows Values;  // row 0: txtValue(0), hsValue(0), 0 .. 32767
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  TempleteRecord WorkingTemplete;

  void Form_Activate() override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  // Rebuilds WorkingTemplete from CurrentTemplete with the chosen change and redraws the
  // preview once.
  void ApplyTempleteChange();
  void cmdAccept_Click();
  void cmdCancel_Click();

 private:
  EditorContext& ctx_;
  bool activating_ = false;
};

}  // namespace velna::editor
