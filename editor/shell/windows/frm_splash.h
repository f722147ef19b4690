#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

namespace velna::editor {

class EditorContext;

// The splash window shown while the editor starts.
class frmSplash : public Form {
 public:
  explicit frmSplash(EditorContext& ctx);
  Label lblTitle{"lblTitle"};
  Label lblLoading{"lblLoading"};
  // Paints at once, without waiting for the event loop.
  void PaintNow();
};

}  // namespace velna::editor
