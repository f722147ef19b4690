/*
 * Gives each label that has an access key and no buddy the first focusable widget among its later
 * siblings, looking inside containers, so that Qt underlines the letter and focuses that widget.
 */
#include "editor/shell/forms/label_mnemonics.h"

#include <QLabel>

namespace velna::editor {

namespace {

// Pairs are read from left to right: "A&&N" has no key, "&&&N" has one, and a trailing "&" counts
// for nothing.
bool HasAccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return true;
    ++i;  // "&&" is an ampersand
  }
  return false;
}

bool TakesFocus(const QWidget& w) { return !qobject_cast<const QLabel*>(&w) && (w.focusPolicy() & Qt::TabFocus); }

// The first control at or inside `w` that takes the focus.
QWidget* FirstFocusable(QWidget& w) {
  if (TakesFocus(w)) return &w;
  for (QWidget* inner : w.findChildren<QWidget*>())
    if (TakesFocus(*inner)) return inner;
  return nullptr;
}

// Nested windows are passed over, and null comes back when nothing later takes the focus.
QWidget* Following(QLabel& label) {
  QWidget* parent = label.parentWidget();
  if (!parent) return nullptr;
  bool after = false;
  for (QObject* o : parent->children()) {
    if (o == &label) {
      after = true;
      continue;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!after || !w || w->isWindow()) continue;
    if (QWidget* target = FirstFocusable(*w)) return target;
  }
  return nullptr;
}

}  // namespace

void GiveLabelsTheirControls(QWidget& form) {
  for (QLabel* label : form.findChildren<QLabel*>()) {
    if (label->buddy() || !HasAccessKey(label->text())) continue;
    if (QWidget* target = Following(*label)) label->setBuddy(target);
  }
}

}  // namespace velna::editor
