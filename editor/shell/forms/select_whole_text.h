#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace velna::editor {

// Selects all of a text box's text, as a box does that the focus enters: at once (a tab),
// and again once the event that brought the focus is handled, since a click places the
// caret after the focus has arrived.
void SelectWholeText(QLineEdit& box);
void SelectWholeText(QPlainTextEdit& box);

}  // namespace velna::editor
