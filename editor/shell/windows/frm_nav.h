#pragma once
#include "editor/shell/forms/form.h"

namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;

// The navigator window: a picture of the whole map with the view's rectangle. Its drawing
// and its handlers are the navigator's; this is the window they work in.
class frmNav : public Form {
 public:
  explicit frmNav(EditorContext& ctx);
  qt::QtPictureBox* picNav = nullptr;

  void Form_Resize() override;

 private:
  EditorContext& ctx_;
};

}  // namespace velna::editor
