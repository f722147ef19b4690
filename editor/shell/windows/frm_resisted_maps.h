#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

class EditorContext;

// The registered maps: every "*.map" file of the folder "maps", one row each (the
// description, the file name, the size as width "," height, and the file's date); a file
// that is no map shows "(맵 파일이 아닙니다)". Maps can be deleted here, with dated backup
// copies unless chkNoBackup. Accept sets Tag "1", close "2".
class frmResistedMaps : public Form {
 public:
  explicit frmResistedMaps(EditorContext& ctx);
  TextBox txtPath{"txtPath"};
  Label lblTotal{"lblTotal"};
  ListView lvMapsList{"lvMapsList"};
  CheckBox chkNoBackup{"chkNoBackup"};
  CommandButton cmdDelete{"cmdDelete"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  // Lists the maps anew (also at every activation).
  void FillMapsList();
  void Form_Activate() override;
  // Enter clicks the accept button (the default button), or another button that has the
  // focus; Escape closes.
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void cmdDelete_Click();

 private:
  EditorContext& ctx_;
};

}  // namespace velna::editor
