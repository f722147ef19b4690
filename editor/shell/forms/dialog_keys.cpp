/*
 * Turns Enter and Esc into button clicks or a line break, taking the first case that applies: an
 * in-place list edit, Esc, Ctrl+Enter in a multi-line box, the focused push button, then the
 * default button. KeyCode is cleared before any action.
 */
#include "editor/shell/forms/dialog_keys.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editor/shell/forms/control_model.h"
#include "platform/input/vk_codes.h"

namespace velna::editor {

namespace {

constexpr int16_t kCtrl = 2;

// The editor a list opened in place on one of its rows has the focus.
bool EditingInPlace(const QWidget& form, const QWidget* focused) {
  // The walk starts at the parent, so a list that has the focus itself does not count as editing.
  for (const QWidget* w = focused ? focused->parentWidget() : nullptr; w && w != &form; w = w->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(w)) return true;
  return false;
}

}  // namespace

void DialogKeys(QWidget& form, int16_t& KeyCode, int16_t Shift, CommandButton* default_button,
                CommandButton* cancel_button) {
  const bool enter = KeyCode == input::vk::Return, escape = KeyCode == input::vk::Escape;
  if (!enter && !escape) return;
  QWidget* focused = form.focusWidget();
  if (EditingInPlace(form, focused)) return;
  if (escape) {
    if (!cancel_button) return;
    // Esc is eaten even when the cancel button is hidden or disabled and nothing gets clicked.
    KeyCode = 0;
    if (cancel_button->Visible()) cancel_button->UserClick();
    return;
  }
  if (auto* lines = qobject_cast<QPlainTextEdit*>(focused); lines && (Shift & kCtrl) != 0) {
    KeyCode = 0;
    if (!lines->isReadOnly()) lines->insertPlainText(QStringLiteral("\n"));
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(focused); button && button->isVisible()) {
    KeyCode = 0;
    if (button->isEnabled()) button->click();
    return;
  }
  // Plain Enter in a multi-line box also arrives here; without a default button KeyCode stays set.
  if (!default_button) return;
  KeyCode = 0;
  if (default_button->Visible()) default_button->UserClick();
}

}  // namespace velna::editor
