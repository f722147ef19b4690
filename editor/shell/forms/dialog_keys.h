#pragma once
#include <cstdint>

class QWidget;

namespace velna::editor {

class CommandButton;

// Enter and Esc of a dialog with a default and a cancel button, for the Form_KeyDown of a
// form that previews its keys: Enter presses the button that has the focus, else the default
// button while it is shown and enabled, and Ctrl+Enter in a box of several lines breaks its
// line; Esc presses the cancel button. An in-place edit in a list keeps its own Enter and
// Esc. Either button may be missing. A key used here is eaten (KeyCode 0).
void DialogKeys(QWidget& form, int16_t& KeyCode, int16_t Shift, CommandButton* default_button,
                CommandButton* cancel_button);

}  // namespace velna::editor
