/*
 * Builds a vertically scrolling multi-line text widget under the given parent and ties it to its
 * TextBox model.
 */
#include "editor/shell/windows/multi_line_text_box.h"

#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/form_kit.h"
#include "editor/shell/forms/qt_binders.h"

namespace velna::editor {

QPlainTextEdit* AddMultiLineTextBox(FormKit& kit, QWidget* parent, TextBox& model, Twips at) {
  auto* w = new BoxTextEdit(parent);
  w->setObjectName(QString::fromStdString(model.Name));
  Place(*w, at);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves the focus on instead of being typed into the text.
  w->setTabChangesFocus(true);
  BindMultiLineTextBox(model, *w, &kit);
  return w;
}

}  // namespace velna::editor
