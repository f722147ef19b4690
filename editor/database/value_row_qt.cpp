#include "editor/database/value_row_qt.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include "editor/database/value_row.h"
#include "editor/shell/forms/qt_binders.h"
#include "platform/qt/event_guard.h"
#include "platform/qt/qt_input_codes.h"

namespace velna::editor {

namespace {

// Focus and keys of one row's text box.
class RowTextEvents final : public QObject {
 public:
  RowTextEvents(ValueRows& rows, int16_t index, qt::EventGuard* guard, QObject* parent)
      : QObject(parent), rows_(rows), alive_(rows.Token()), index_(index), guard_(guard) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // The window's rows end before its widgets.
    if (alive_.expired()) return false;
    if (event->type() == QEvent::FocusIn) {
      qt::RunGuarded(guard_, [this] { rows_.txtValue_GotFocus(index_); });
    } else if (event->type() == QEvent::KeyPress) {
      const int16_t code = qt::KeyEventToVk(*static_cast<QKeyEvent*>(event)).KeyCode;
      if (code != 0) qt::RunGuarded(guard_, [this, code] { rows_.txtValue_KeyDown(index_, code); });
    }
    return false;
  }

 private:
  ValueRows& rows_;
  std::weak_ptr<void> alive_;
  int16_t index_;
  qt::EventGuard* guard_;
};

struct BarConnection {
  QMetaObject::Connection connection;
  ~BarConnection() { QObject::disconnect(connection); }
};

}  // namespace

void BindValueRow(ValueRows& rows, int16_t index, QLineEdit& text, QScrollBar* bar, qt::EventGuard* guard) {
  ValueRow& row = rows.Row(index);
  BindTextBox(row.txtValue, text, guard);
  text.setReadOnly(row.Kind == ValueRowKind::Dotted);
  text.installEventFilter(new RowTextEvents(rows, index, guard, &text));
  QPointer<QLineEdit> box(&text);
  row.SetFocus = [box] {
    if (!box) return;
    box->setFocus();
    // A click places the caret after the focus arrives: select once it has.
    QTimer::singleShot(0, box, [box] {
      if (box) box->selectAll();
    });
  };
  if (!bar) return;
  QPointer<QScrollBar> w(bar);
  HScrollBar& model = row.hsValue;
  model.Changed = [w, &model] {
    if (!w) return;
    const QSignalBlocker block(w.data());
    w->setRange(model.Min(), model.Max());
    w->setValue(model.Value());
    w->setEnabled(model.Enabled());
    if (w->isHidden() == model.Visible()) w->setVisible(model.Visible());
  };
  model.Changed();
  bar->setSingleStep(1);
  bar->setPageStep(1);
  auto keep = std::make_shared<BarConnection>();
  keep->connection = QObject::connect(bar, &QScrollBar::valueChanged, bar, [&model, guard](int v) {
    qt::RunGuarded(guard, [&model, v] { model.Value(v); });
  });
  model.Binding = keep;
}

}  // namespace velna::editor
