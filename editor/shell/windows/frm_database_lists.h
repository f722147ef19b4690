#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

class EditorContext;

// The skill and item list windows as the fillers prepare them: the list, its buttons and
// the mode word in Tag ("" edit, "999" pick one, "2" mark several skills). Their editing
// commands belong to the database editors; Cancel, and Accept while picking one, leave the
// answer the picker expects.
class frmSkill : public Form {
 public:
  explicit frmSkill(EditorContext& ctx);
  ListView lvSkillsList{"lvSkillsList"};
  CommandButton cmdModify{"cmdModify"};
  CommandButton cmdDelete{"cmdDelete"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  // Sorting by a column is off while the rows must stay in record order.
  bool Sorted = false;
};

class frmItem : public Form {
 public:
  explicit frmItem(EditorContext& ctx);
  ListView lvItemsList{"lvItemsList"};
  CommandButton cmdModify{"cmdModify"};
  CommandButton cmdDelete{"cmdDelete"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  bool Sorted = false;
};

}  // namespace velna::editor
