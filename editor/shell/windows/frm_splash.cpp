/*
 * Lays out a small frameless window with a title and a loading line, and draws it on request.
 */
#include "editor/shell/windows/frm_splash.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"

namespace velna::editor {

frmSplash::frmSplash(EditorContext& ctx) : Form(ctx.Kit, "frmSplash", Qt::SplashScreen | Qt::FramelessWindowHint) {
  resize(360, 160);
  lblTitle.Caption("Kestrovane Games Velna");
  lblLoading.Caption("불러오는 중...");
  AddLabel(this, lblTitle, {300, 600, 4800, 450});
  AddLabel(this, lblLoading, {300, 1500, 4800, 300});
}

void frmSplash::PaintNow() {
  // A hidden window is left alone; a visible one is drawn before the call returns.
  if (isVisible()) repaint();
}

}  // namespace velna::editor
