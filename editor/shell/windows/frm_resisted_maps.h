#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

class EditorContext;

// The registered maps: the maps of the folder "maps", one row each (the description, then
// the file name, the size as width "," height, and the file's date). Accept sets Tag "1",
// close "2".
class frmResistedMaps : public Form {
 public:
  explicit frmResistedMaps(EditorContext& ctx);
  ListView lvMapsList{"lvMapsList"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdClose{"cmdClose"};
  // Lists the maps anew.
  void FillMapsList();

 private:
  EditorContext& ctx_;
};

}  // namespace velna::editor
