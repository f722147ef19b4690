/*
 * Switches the main window's menu shortcuts off while a tree label is edited and back on
 * afterwards, and can end such an edit from code. LabelEditActive in the main window holds the
 * state.
 */
#include "editor/mapeditor/templates/label_edit_keys.h"

#include <QAction>
#include <QTreeWidget>
#include <QVariant>

#include <utility>

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/qt_binders.h"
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
      // Each action carries its own shortcut as a property, so no separate list has to be kept in
      // step. Actions without a shortcut get no property and are passed over on restoring.
      a->setProperty(kMutedShortcut, QVariant::fromValue(a->shortcut()));
      a->setShortcut(QKeySequence());
    } else if (!active && a->property(kMutedShortcut).isValid()) {
      a->setShortcut(a->property(kMutedShortcut).value<QKeySequence>());
      // An invalid QVariant removes the property, so a later restore cannot bring back an outdated
      // shortcut.
      a->setProperty(kMutedShortcut, QVariant());
    }
  }
}

void EndLabelEdit(EditorContext& ctx) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  const std::pair<TreeView*, const char*> trees[] = {{&m.tvNPC, "tvNPC"}, {&m.tvTempletes, "tvTempletes"}};
  for (const auto& [tree, name] : trees) {
    const int32_t node = tree->Editing();
    if (node == 0) continue;
    auto* widget = m.findChild<QTreeWidget*>(name);
    // With no editor on screen the node keeps the name it has.
    if (!widget || !CommitTreeLabelEdit(*widget, node)) tree->FinishLabelEdit(tree->Nodes(node).Text);
  }
  SetLabelEditActive(ctx, false);
}

}  // namespace velna::editor
