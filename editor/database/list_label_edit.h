#pragma once
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace velna::qt {
class EventGuard;
}

namespace velna::editor {

class ListView;

// In-place editing of the first column of a bound list view. The code starts an edit on the
// selected row; when it ends, AfterLabelEdit may refuse the new text (Cancel), else the row
// takes it. A double-click does not start an edit.
class ListLabelEdit final : public QObject {
 public:
  ListLabelEdit(ListView& model, QTreeWidget& widget, qt::EventGuard* guard);

  // Row counted from 1.
  std::function<void(int32_t Row, std::string& NewString, bool& Cancel)> AfterLabelEdit;
  void StartEdit();
  bool Editing() const { return editing_; }

 private:
  void Ended(QTreeWidgetItem* item);
  ListView& model_;
  QPointer<QTreeWidget> widget_;
  qt::EventGuard* guard_;
  bool editing_ = false;
};

// The list's selected row follows the widget's current row, also when the keys move it.
// The window cuts the connection when it ends (its models go before its widgets).
QMetaObject::Connection FollowCurrentRow(ListView& model, QTreeWidget& widget, qt::EventGuard* guard);

// Whether the focus is on `widget` or inside it (an edit box of its rows counts).
bool HasFocusWithin(const QWidget* widget);

}  // namespace velna::editor
