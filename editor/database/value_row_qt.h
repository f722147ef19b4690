#pragma once
#include <cstdint>

class QLineEdit;
class QScrollBar;

namespace velna::qt {
class EventGuard;
}

namespace velna::editor {

class ValueRows;

// Binds value row `index` to its widgets: the text box (typing raises txtValue_Change, the
// focus selects the whole text, keys go to txtValue_KeyDown and still reach the box) and,
// for a row that has one, the scroll bar (the user's move sets the bar's value).
void BindValueRow(ValueRows& rows, int16_t index, QLineEdit& text, QScrollBar* bar, qt::EventGuard* guard);

}  // namespace velna::editor
