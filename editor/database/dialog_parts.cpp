#include "editor/database/dialog_parts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "editor/database/value_row.h"
#include "editor/database/value_row_qt.h"

namespace velna::editor {

QLabel* StaticText(QWidget* parent, const char* text, Twips at) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  Place(*l, at);
  return l;
}

QGroupBox* GroupFrame(QWidget* parent, const char* title, Twips at) {
  auto* g = new QGroupBox(QString::fromUtf8(title), parent);
  Place(*g, at);
  return g;
}

QLineEdit* AddValueRow(ValueRows& rows, int16_t index, QWidget* parent, Twips text, Twips bar, qt::EventGuard* guard) {
  auto* box = new QLineEdit(parent);
  Place(*box, text);
  auto* scroll = new QScrollBar(Qt::Horizontal, parent);
  Place(*scroll, bar);
  BindValueRow(rows, index, *box, scroll, guard);
  return box;
}

}  // namespace velna::editor
