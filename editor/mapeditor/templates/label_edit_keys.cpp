#include "editor/mapeditor/templates/label_edit_keys.h"

#include <QAction>
#include <QVariant>

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"

namespace velna::editor {

namespace {

constexpr const char* kMutedShortcut = "velnaMutedShortcut";

}  // namespace

void SetLabelEditActive(EditorContext& ctx, bool active) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (m.LabelEditActive == active) return;
  m.LabelEditActive = active;
  for (QAction* a : m.findChildren<QAction*>()) {
    if (active && !a->shortcut().isEmpty()) {
      a->setProperty(kMutedShortcut, QVariant::fromValue(a->shortcut()));
      a->setShortcut(QKeySequence());
    } else if (!active && a->property(kMutedShortcut).isValid()) {
      a->setShortcut(a->property(kMutedShortcut).value<QKeySequence>());
      a->setProperty(kMutedShortcut, QVariant());
    }
  }
}

}  // namespace velna::editor
