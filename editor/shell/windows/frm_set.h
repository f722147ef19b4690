#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;

// The event list: the map's events on tab 1, the public events on tab 2, as picker or
// editor (its behaviour is the event script editor's). The controls its callers hand it
// their input through and read its answer from.
class frmSET : public Form {
 public:
  explicit frmSET(EditorContext& ctx);
  editor::TabStrip TabStrip{"TabStrip"};
  ListView lvSET{"lvSET"};
  ListView lvPublicSET{"lvPublicSET"};
  CommandButton cmdCopy{"cmdCopy"};
  CommandButton cmdModify{"cmdModify"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  qt::QtPictureBox* picLogo = nullptr;
  // Shows the list of the selected tab.
  void ShowSelectedList();
};

}  // namespace velna::editor
