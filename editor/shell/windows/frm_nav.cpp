#include "editor/shell/windows/frm_nav.h"

#include <QVBoxLayout>

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

frmNav::frmNav(EditorContext& ctx) : Form(ctx.Kit, "frmNav", Qt::Tool), ctx_(ctx) {
  Caption("맵 전체보기");
  resize(200, 160);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  picNav = AddPictureBox(ctx.Kit, this, "picNav", {0, 0, 3000, 2400});
  layout->addWidget(picNav);
}

void frmNav::Form_Resize() {
  // A resize that the restoring of positions or the showing caused only clears the mark.
  if (Tag == "D" || Tag == "SHOWING") {
    Tag.clear();
    return;
  }
  ctx_.LogNotBuiltOnce("frmNav.Form_Resize (navigator layout)");
}

}  // namespace velna::editor
