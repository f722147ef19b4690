#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

namespace velna::editor {

class EditorContext;

// The map attributes dialogue. Its accept takes the start position and the two event names
// from the Tags of their buttons into the open map, sets Tag "1" and hides; its cancel sets
// "2" and hides. The checks of the entries are its caller's.
class frmMapAttribute : public Form {
 public:
  explicit frmMapAttribute(EditorContext& ctx);
  TextBox txtMapName{"txtMapName"};
  TextBox txtWidth{"txtWidth"};
  TextBox txtHeight{"txtHeight"};
  TextBox txtDescript{"txtDescript"};
  TextBox txtMapChip{"txtMapChip"};
  TextBox txtStartPos{"txtStartPos"};  // its Tag: the start Y
  CheckBox chkStillDie{"chkStillDie"};
  CheckBox chkAutoMapLoc{"chkAutoMapLoc"};
  CommandButton cmdStartPos{"cmdStartPos"};  // its Tag: the start X
  CommandButton cmdMapLoading{"cmdMapLoading"};
  CommandButton cmdTA{"cmdTA"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  void cmdAccept_Click();
  void cmdCancel_Click();

 private:
  EditorContext& ctx_;
};

}  // namespace velna::editor
