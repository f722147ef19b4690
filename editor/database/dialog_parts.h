#pragma once
#include <cstdint>

#include "editor/shell/windows/form_parts.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace velna::qt {
class EventGuard;
}

namespace velna::editor {

class ValueRows;

// Pieces the database dialogs lay out: a fixed caption, a framed group, and a value row's
// text box and bar at their design places, bound to the row.
QLabel* StaticText(QWidget* parent, const char* text, Twips at);
QGroupBox* GroupFrame(QWidget* parent, const char* title, Twips at);
QLineEdit* AddValueRow(ValueRows& rows, int16_t index, QWidget* parent, Twips text, Twips bar, qt::EventGuard* guard);

}  // namespace velna::editor
