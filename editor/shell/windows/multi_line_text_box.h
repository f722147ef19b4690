#pragma once
#include "editor/shell/windows/form_parts.h"

class QPlainTextEdit;

namespace velna::editor {

// A text box of several lines with a vertical scroll bar, named, placed and bound as
// AddTextBox does. Its model keeps CR LF line ends, as the game's files store them; the
// widget shows each as a line break. A paste or a drop keeps only what the lines of a game
// file can hold.
QPlainTextEdit* AddMultiLineTextBox(FormKit& kit, QWidget* parent, TextBox& model, Twips at);

}  // namespace velna::editor
