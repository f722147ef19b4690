#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

class QLineEdit;

namespace velna::editor {

class EditorContext;

// The template name dialogue: name, description and author, with the size and date shown.
// Its Tag answers "AAA" (OK) or "CCC" (Cancel, also the close box). The caller fills every
// field before each use.
class frmTemplete : public Form {
 public:
  explicit frmTemplete(EditorContext& ctx);

  TextBox txtName{"txtName"};
  TextBox txtDesc{"txtDesc"};
  TextBox txtAuthor{"txtAuthor"};
  Label lblSize{"lblSize"};
  Label lblDate{"lblDate"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  // The name box typed into (white) or only shown (button face).
  void NameEditable(bool editable);
  bool NameEditable() const { return name_editable_; }

  void Form_Activate() override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void txtName_Change();
  void cmdAccept_Click();
  void cmdCancel_Click();

 private:
  EditorContext& ctx_;
  QLineEdit* name_box_ = nullptr;
  bool name_editable_ = true;
};

}  // namespace velna::editor
