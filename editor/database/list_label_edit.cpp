/*
 * Lets code edit a list row's first column in place and carries the result back to the model.
 * StartEdit opens the editor and sets editing_; a changed text then reaches Ended through
 * itemChanged, while closeEditor clears the flag for an edit that changed nothing. Items are
 * matched to model rows by the number in their UserRole data.
 */
#include "editor/database/list_label_edit.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/list_controls.h"
#include "platform/qt/event_guard.h"

namespace velna::editor {

ListLabelEdit::ListLabelEdit(ListView& model, QTreeWidget& widget, qt::EventGuard* guard)
    : QObject(&widget), model_(model), widget_(&widget), guard_(guard) {
  widget.setEditTriggers(QAbstractItemView::NoEditTriggers);
  QObject::connect(&widget, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (editing_ && column == 0) Ended(item);
  });
  QObject::connect(widget.itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { editing_ = false; });
}

void ListLabelEdit::StartEdit() {
  if (!widget_ || model_.SelectedIndex() <= 0) return;
  // Model rows count from 1 and widget items from 0, so row 3 is item 2.
  QTreeWidgetItem* item = widget_->topLevelItem(model_.SelectedIndex() - 1);
  if (!item) return;
  {
    // Changing the flags raises itemChanged, which listeners must not take for a new text.
    const QSignalBlocker block(widget_.data());
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  editing_ = true;
  widget_->editItem(item, 0);
  // The name goes into a game file: the editor takes only what a line of it can hold.
  if (auto* editor = qobject_cast<QLineEdit*>(widget_->itemWidget(item, 0))) KeepBoxText(*editor);
}

void ListLabelEdit::Ended(QTreeWidgetItem* item) {
  // Cleared first, so an item change made while AfterLabelEdit runs does not enter here again.
  editing_ = false;
  const int32_t row = item->data(0, Qt::UserRole).toInt();
  if (row < 1 || row > model_.Count()) return;
  std::string text = item->text(0).toStdString();
  bool cancel = false;
  qt::RunGuarded(guard_, [&] {
    if (AfterLabelEdit) AfterLabelEdit(row, text, cancel);
  });
  if (!cancel) model_.ListItems(row).Text = text;
  const QSignalBlocker block(widget_.data());
  // Always written from the model: a refused edit gets its old text back, and a text altered by
  // the handler shows as altered.
  item->setText(0, QString::fromStdString(model_.ListItems(row).Text));
}

QMetaObject::Connection FollowCurrentRow(ListView& model, QTreeWidget& widget, qt::EventGuard* guard) {
  return QObject::connect(&widget, &QTreeWidget::currentItemChanged, &widget, [&model, guard](QTreeWidgetItem* item) {
    if (!item) return;
    const int32_t row = item->data(0, Qt::UserRole).toInt();
    // The comparison stops an echo when the model already has this row selected.
    if (row != model.SelectedIndex()) qt::RunGuarded(guard, [&model, row] { model.UserSelect(row); });
  });
}

bool HasFocusWithin(const QWidget* widget) {
  const QWidget* f = QApplication::focusWidget();
  return widget && f && (f == widget || widget->isAncestorOf(f));
}

}  // namespace velna::editor
