#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

class EditorContext;

// The counter list as picker or editor (its behaviour is the database editors'): the mode
// word in lvCounters' Tag, the caller's text in cmdAccept's Tag, the answer in its own Tag.
class frmCounters : public Form {
 public:
  explicit frmCounters(EditorContext& ctx);
  editor::TabStrip TabStrip{"TabStrip"};
  ListView lvCounters{"lvCounters"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
};

}  // namespace velna::editor
