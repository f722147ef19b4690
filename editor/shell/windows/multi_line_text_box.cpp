#include "editor/shell/windows/multi_line_text_box.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>
#include <vector>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form_kit.h"
#include "platform/qt/event_guard.h"

namespace velna::editor {

namespace {

QString ShownText(const std::string& text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string ModelText(QString shown) {
  shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return shown.toStdString();
}

struct Connections {
  std::vector<QMetaObject::Connection> list;
  ~Connections() {
    for (auto& c : list) QObject::disconnect(c);
  }
};

}  // namespace

QPlainTextEdit* AddMultiLineTextBox(FormKit& kit, QWidget* parent, TextBox& model, Twips at) {
  auto* w = new QPlainTextEdit(parent);
  w->setObjectName(QString::fromStdString(model.Name));
  Place(*w, at);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  w->setTabChangesFocus(true);
  QPointer<QPlainTextEdit> widget(w);
  const auto sync = [widget, &model] {
    if (!widget) return;
    const QString text = ShownText(model.Text());
    if (widget->toPlainText() != text) {
      const QSignalBlocker block(widget.data());
      widget->setPlainText(text);
    }
    widget->setEnabled(model.Enabled());
    if (widget->isHidden() == model.Visible()) widget->setVisible(model.Visible());
  };
  model.Changed = sync;
  sync();
  auto keep = std::make_shared<Connections>();
  model.Binding = keep;
  keep->list.push_back(QObject::connect(w, &QPlainTextEdit::textChanged, w, [widget, &model, &kit] {
    if (!widget) return;
    const std::string text = ModelText(widget->toPlainText());
    qt::RunGuarded(&kit, [&model, text] { model.UserText(text); });
  }));
  return w;
}

}  // namespace velna::editor
