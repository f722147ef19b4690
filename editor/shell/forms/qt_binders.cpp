/*
 * Ties control models to Qt widgets in both directions. A sync function, installed as the model's
 * Changed and run once at binding, redraws the widget from the model at each Notify. The other
 * way, signal connections call the model's user methods, with handlers run through the guard, and
 * Keep stores the connections in the model so that they end with it. A sync must not come back as
 * user input, so it blocks the widget's signals or the binding listens to signals that only the
 * user causes. A model has one Changed and one Binding, so it serves one widget at a time.
 */
#include "editor/shell/forms/qt_binders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/surface_icon.h"
#include "editor/shell/forms/toolbar_pictures.h"
#include "platform/qt/event_guard.h"

namespace velna::editor {

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// What a binding keeps: its widget connections, cut when the model ends.
struct Connections {
  std::vector<QMetaObject::Connection> list;
  // The connected lambdas hold their model by plain reference or pointer, so a connection that
  // outlived the model would call into a dead object.
  ~Connections() {
    for (auto& c : list) QObject::disconnect(c);
  }
};

// Binding shares ownership of the set, so the connections are cut when the last holder lets go of
// it. Binding a model again replaces its earlier set.
std::shared_ptr<Connections> Keep(ControlModel& model) {
  auto c = std::make_shared<Connections>();
  model.Binding = c;
  return c;
}

// isHidden tells whether the widget itself was hidden, while isVisible is also false as long as
// its window is not shown. Comparing with isHidden makes setVisible run only on a real difference.
template <class W>
void SyncCommon(const ControlModel& model, W& widget) {
  widget.setEnabled(model.Enabled());
  // Hidden by the model, or shown again as far as its window shows it.
  if (widget.isHidden() == model.Visible()) widget.setVisible(model.Visible());
}

// The widget may be destroyed before the model, so it is held by QPointer and Changed then does
// nothing. The model can be captured by reference because the closure is its own member. The sync
// at the end gives the widget the model's state from the start.
template <class W, class Fn>
void OnChange(ControlModel& model, W& widget, Fn sync) {
  QPointer<W> w(&widget);
  model.Changed = [w, sync, &model] {
    if (w) sync(model, *w);
  };
  sync(model, widget);
}

}  // namespace

void BindWidget(ControlModel& model, QWidget& widget) {
  OnChange(model, widget, [](ControlModel& m, QWidget& w) { SyncCommon(m, w); });
}

void BindLabel(Label& model, QLabel& widget) {
  OnChange(model, widget, [](ControlModel& m, QLabel& w) {
    const Label& l = static_cast<Label&>(m);
    w.setText(Q(l.Caption()));
    // The lowest byte is red: 0x0000FF gives rgb(255,0,0) and 0xFF0000 gives rgb(0,0,255).
    const uint32_t c = l.ForeColor();
    // Black is the design colour: the widget keeps the style's own text colour then.
    const QString style =
        c == 0 ? QString() : QString("color: rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is left alone.
    if (w.styleSheet() != style) w.setStyleSheet(style);
    SyncCommon(m, w);
  });
}

void BindTextBox(TextBox& model, QLineEdit& widget, qt::EventGuard* guard) {
  OnChange(model, widget, [](ControlModel& m, QLineEdit& w) {
    const QString text = Q(static_cast<TextBox&>(m).Text());
    // setText moves the cursor to the end, which would disturb typing if it ran while the texts
    // agree.
    if (w.text() != text) w.setText(text);
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  // textEdited fires for the user's typing but not for setText, so the sync above needs no signal
  // blocker.
  keep->list.push_back(QObject::connect(&widget, &QLineEdit::textEdited, &widget, [&model, guard](const QString& t) {
    qt::RunGuarded(guard, [&model, t] { model.UserText(t.toStdString()); });
  }));
}

void BindMultiLineTextBox(TextBox& model, QPlainTextEdit& widget, qt::EventGuard* guard) {
  OnChange(model, widget, [](ControlModel& m, QPlainTextEdit& w) {
    // The model breaks lines with CR LF and the widget with LF alone, so the text is converted
    // before comparing. Otherwise a text of several lines would differ at each sync and be set
    // again, losing the cursor position. The connection below converts the other way.
    QString text = Q(static_cast<TextBox&>(m).Text());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (w.toPlainText() != text) {
      // textChanged also fires for the program's own text; only the user's edits reach the model.
      const QSignalBlocker block(&w);
      w.setPlainText(text);
    }
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  keep->list.push_back(QObject::connect(&widget, &QPlainTextEdit::textChanged, &widget, [&model, &widget, guard] {
    QString shown = widget.toPlainText();
    shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    qt::RunGuarded(guard, [&model, text = shown.toStdString()] { model.UserText(text); });
  }));
}

void BindFrame(FrameControl& model, QGroupBox& widget) {
  OnChange(model, widget, [](ControlModel& m, QGroupBox& w) {
    w.setTitle(Q(static_cast<FrameControl&>(m).Caption()));
    SyncCommon(m, w);
  });
}

void BindCheckBox(CheckBox& model, QCheckBox& widget, qt::EventGuard* guard) {
  OnChange(model, widget, [](ControlModel& m, QCheckBox& w) {
    auto& c = static_cast<CheckBox&>(m);
    w.setText(Q(c.Caption()));
    // Value 2 shows as partially checked, 1 as checked and anything else as empty, while a click
    // writes back only 1 or 0.
    const Qt::CheckState state = c.Value() == 1 ? Qt::Checked : c.Value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (w.checkState() != state) w.setCheckState(state);
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  // setCheckState does not emit clicked, so a sync does not come back as a user's click.
  keep->list.push_back(QObject::connect(&widget, &QCheckBox::clicked, &widget, [&model, guard](bool checked) {
    qt::RunGuarded(guard, [&model, checked] { model.Value(checked ? 1 : 0); });
  }));
}

void BindOptionButton(OptionButton& model, QRadioButton& widget, qt::EventGuard* guard) {
  // The model keeps its group exclusive; Qt's own grouping would race it.
  widget.setAutoExclusive(false);
  OnChange(model, widget, [](ControlModel& m, QRadioButton& w) {
    auto& o = static_cast<OptionButton&>(m);
    w.setText(Q(o.Caption()));
    if (w.isChecked() != o.Value()) w.setChecked(o.Value());
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  // With auto-exclusion off, Qt unchecks a checked button when it is clicked. The widget can then
  // disagree with a model that was true all along, so the two are compared once the handler is
  // back.
  keep->list.push_back(QObject::connect(&widget, &QRadioButton::clicked, &widget, [&model, &widget, guard] {
    qt::RunGuarded(guard, [&model] { model.Value(true); });
    // A click on the chosen option leaves it chosen.
    if (!widget.isChecked() && model.Value()) widget.setChecked(true);
  }));
}

namespace {

// The style sheet of a face colour (none: the style's own face).
QString FaceStyle(int32_t color) {
  // A negative colour means none, so 0 is a real black here, unlike in BindLabel. The value
  // 0x00FF00 gives rgb(0,255,0).
  if (color < 0) return QString();
  return QString("background-color: rgb(%1,%2,%3)").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF);
}

}  // namespace

void BindCommandButton(CommandButton& model, QPushButton& widget, qt::EventGuard* guard) {
  OnChange(model, widget, [](ControlModel& m, QPushButton& w) {
    auto& b = static_cast<CommandButton&>(m);
    w.setText(Q(b.Caption()));
    const QString style = FaceStyle(b.BackColor());
    if (w.styleSheet() != style) w.setStyleSheet(style);
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  keep->list.push_back(QObject::connect(&widget, &QPushButton::clicked, &widget, [&model, guard] {
    qt::RunGuarded(guard, [&model] { model.UserClick(); });
  }));
}

void BindComboBox(ComboBox& model, QComboBox& widget, qt::EventGuard* guard) {
  // One more than the model's generation, so the first sync finds a difference, clears whatever
  // the widget held and fills it from the model. The tree and the list below start the same way.
  auto seen = std::make_shared<uint32_t>(model.Generation() + 1);
  OnChange(model, widget, [seen](ControlModel& m, QComboBox& w) {
    auto& c = static_cast<ComboBox&>(m);
    // Clearing, adding rows and setting the edit text all can change what the box shows. Without
    // the blocker, editTextChanged would hand that to UserText as if it had been typed.
    const QSignalBlocker block(&w);
    // Added rows leave the generation alone and are appended below. A new generation means that
    // rows went, so the box is filled again from nothing.
    if (*seen != c.Generation() || w.count() > c.ListCount()) {
      w.clear();
      *seen = c.Generation();
    }
    // A box showing 3 rows of a list of 5 gets rows 3 and 4 here.
    for (int32_t i = w.count(); i < c.ListCount(); ++i) w.addItem(Q(c.List(i)));
    if (w.isEditable() != c.Editable()) w.setEditable(c.Editable());
    w.setCurrentIndex(c.ListIndex());
    // An editable box's text may be in no row.
    if (c.Editable() && w.currentText() != Q(c.Text())) w.setEditText(Q(c.Text()));
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  // activated comes from the user's choice alone, also when it is the current row again, and
  // ListIndex then runs Click as the forms expect.
  keep->list.push_back(QObject::connect(&widget, &QComboBox::activated, &widget, [&model, guard](int index) {
    qt::RunGuarded(guard, [&model, index] { model.ListIndex(index); });
  }));
  keep->list.push_back(QObject::connect(&widget, &QComboBox::editTextChanged, &widget, [&model, guard](const QString& t) {
    if (model.Editable()) qt::RunGuarded(guard, [&model, t] { model.UserText(t.toStdString()); });
  }));
}

void BindTabStrip(TabStrip& model, QTabBar& widget, qt::EventGuard* guard) {
  OnChange(model, widget, [](ControlModel& m, QTabBar& w) {
    auto& t = static_cast<TabStrip&>(m);
    // Adding the first tab makes it current, and removing tabs can move the current one.
    // Unblocked, currentChanged would go to UserSelect and run Click.
    const QSignalBlocker block(&w);
    while (w.count() > t.Count()) w.removeTab(w.count() - 1);
    // Tabs already there get their text again, because SetCaption changes a caption without
    // changing the count.
    for (int32_t i = 1; i <= t.Count(); ++i) {
      if (i > w.count())
        w.addTab(Q(t.Tabs(i).Caption));
      else
        w.setTabText(i - 1, Q(t.Tabs(i).Caption));
    }
    // The model counts tabs from 1 and Qt from 0: tab 1 is index 0 here, and the connection below
    // adds the 1 back.
    w.setCurrentIndex(t.SelectedIndex() - 1);
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  keep->list.push_back(QObject::connect(&widget, &QTabBar::currentChanged, &widget, [&model, guard](int index) {
    qt::RunGuarded(guard, [&model, index] { model.UserSelect(index + 1); });
  }));
}

namespace {

// The tree's in-place editor: the model is asked before the editor opens (it may refuse)
// and is handed the text when the editor closes (empty when the edit is abandoned).
class TreeLabelDelegate : public QStyledItemDelegate {
 public:
  TreeLabelDelegate(TreeView& model, qt::EventGuard* guard, QObject* parent)
      : QStyledItemDelegate(parent), model_(model), guard_(guard) {
    // Escape closes the editor with RevertModelCache and without a call to setModelData, so an
    // abandoned edit is finished here. Editing() is 0 once an edit has ended, which keeps it from
    // being finished twice.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, EndEditHint hint) {
      if (hint == QAbstractItemDelegate::RevertModelCache && model_.Editing() != 0)
        qt::RunGuarded(guard_, [this] { model_.FinishLabelEdit(std::string()); });
    });
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int32_t node = index.data(Qt::UserRole).toInt();
    // An edit begun by StartLabelEdit has asked BeforeLabelEdit already and set Editing() to this
    // node. One begun by a click or key in the widget asks on the next line.
    bool open = model_.Editing() == node;
    if (!open) qt::RunGuarded(guard_, [&] { open = model_.BeginLabelEdit(node); });
    // Null makes Qt open no editor. If the guard does not run the question, open stays false and
    // the edit is refused as well.
    if (!open) return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A name goes into a file: the editor takes only what a line of it can hold.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) KeepBoxText(*line);
    return editor;
  }
  // The view's own item is not written here. The text goes to the model, whose Notify sets the
  // item's text again, so a name the handler refuses leaves the old one standing.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    const QByteArray text = line ? line->text().toUtf8() : QByteArray();
    qt::RunGuarded(guard_, [&] { model_.FinishLabelEdit(std::string(text.constData(), static_cast<size_t>(text.size()))); });
  }

 private:
  TreeView& model_;
  qt::EventGuard* guard_;
};

}  // namespace

// Finishes an open label edit as if the user had confirmed it. For an item being edited,
// itemWidget gives its editor, so false means that the node is not shown or has no editor open.
// commitData leads the view to setModelData and from there to FinishLabelEdit.
bool CommitTreeLabelEdit(QTreeWidget& widget, int32_t node) {
  for (QTreeWidgetItemIterator it(&widget); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() != node) continue;
    QPointer<QWidget> editor = widget.itemWidget(*it, 0);
    if (!editor) return false;
    QAbstractItemDelegate* delegate = widget.itemDelegate();
    emit delegate->commitData(editor);
    // Taking the text may have rebuilt the tree, which closed the editor already.
    if (editor) emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
  }
  return false;
}

void BindTreeView(TreeView& model, QTreeWidget& widget, qt::EventGuard* guard) {
  widget.setHeaderHidden(true);
  widget.setColumnCount(1);
  // A view does not own its delegate, so the widget is made its parent and deletes it.
  widget.setItemDelegate(new TreeLabelDelegate(model, guard, &widget));
  widget.setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  // Element i is the widget item of node i + 1. The widget owns the items and w.clear() deletes
  // them, so this list must be emptied along with it.
  auto items = std::make_shared<std::vector<QTreeWidgetItem*>>();
  auto seen = std::make_shared<uint32_t>(model.Generation() + 1);
  OnChange(model, widget, [items, seen](ControlModel& m, QTreeWidget& w) {
    auto& t = static_cast<TreeView&>(m);
    // Keeps setExpanded below from coming back as itemExpanded, which would call SetExpanded on
    // the model in the middle of a sync.
    const QSignalBlocker block(&w);
    if (*seen != t.Generation() || items->size() > static_cast<size_t>(t.Count())) {
      w.clear();
      items->clear();
      *seen = t.Generation();
    }
    // A node comes after its parent, so the parent's item exists by the time a child needs it: a
    // node with Parent 1 goes under element 0.
    for (size_t i = items->size(); i < static_cast<size_t>(t.Count()); ++i) {
      const TreeView::Node& n = t.All()[i];
      QTreeWidgetItem* parent = n.Parent > 0 ? (*items)[static_cast<size_t>(n.Parent - 1)] : nullptr;
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&w);
      // Sorted children can stand in another order than the nodes, so each item carries its node's
      // index for the signal connections to read.
      item->setData(0, Qt::UserRole, n.Index);
      item->setFlags(item->flags() | Qt::ItemIsEditable);
      items->push_back(item);
    }
    // Text and open state can change without a new generation, so they are set again for items
    // made earlier too.
    for (size_t i = 0; i < items->size(); ++i) {
      const TreeView::Node& n = t.All()[i];
      QTreeWidgetItem* item = (*items)[i];
      item->setText(0, Q(n.Text));
      item->setExpanded(n.Expanded);
      if (n.Sorted) item->sortChildren(0, Qt::AscendingOrder);
    }
    QTreeWidgetItem* current = t.SelectedIndex() > 0 ? (*items)[static_cast<size_t>(t.SelectedIndex() - 1)] : nullptr;
    w.setCurrentItem(current);
    // The request is taken once, so later syncs do not open the editor again. editItem reaches
    // createEditor, which finds Editing() already set to this node.
    if (const int32_t edit = t.TakeEditRequest(); edit > 0 && static_cast<size_t>(edit) <= items->size())
      w.editItem((*items)[static_cast<size_t>(edit - 1)], 0);
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  keep->list.push_back(
      QObject::connect(&widget, &QTreeWidget::itemClicked, &widget, [&model, guard](QTreeWidgetItem* item, int) {
        const int32_t index = item->data(0, Qt::UserRole).toInt();
        qt::RunGuarded(guard, [&model, index] { model.UserClick(index); });
      }));
  keep->list.push_back(
      QObject::connect(&widget, &QTreeWidget::itemDoubleClicked, &widget, [&model, guard](QTreeWidgetItem* item, int) {
        const int32_t index = item->data(0, Qt::UserRole).toInt();
        qt::RunGuarded(guard, [&model, index] { model.UserDblClick(index); });
      }));
  keep->list.push_back(
      QObject::connect(&widget, &QTreeWidget::itemExpanded, &widget, [&model, guard](QTreeWidgetItem* item) {
        const int32_t index = item->data(0, Qt::UserRole).toInt();
        qt::RunGuarded(guard, [&model, index] { model.SetExpanded(index, true); });
      }));
  // Closing a node runs no handler, and the widget shows it closed already, so the flag is stored
  // without guard or Notify. An index the model does not have is skipped.
  keep->list.push_back(
      QObject::connect(&widget, &QTreeWidget::itemCollapsed, &widget, [&model](QTreeWidgetItem* item) {
        const int32_t index = item->data(0, Qt::UserRole).toInt();
        if (index >= 1 && index <= model.Count()) model.Nodes(index).Expanded = false;
      }));
}

namespace {

// A list's image list as icons, made again when the list grows or another is given.
class ListPictures {
 public:
  // Runs at each sync, so it returns early unless the list's address, its length or the mask
  // differs from the last time.
  void Follow(const ListView& l) {
    if (l.SmallIcons == source_ && (!source_ || source_->size() == icons_.size()) && l.SmallIconsMask == mask_) return;
    source_ = l.SmallIcons;
    mask_ = l.SmallIconsMask;
    icons_.clear();
    if (!source_) return;
    for (const auto& picture : *source_) icons_.push_back(SurfaceIcon(picture, mask_));
  }
  // Numbers count from 1. With 3 icons, 3 gives the last one, while 0 and 4 give an empty icon.
  QIcon Picture(int16_t number) const {
    return number >= 1 && static_cast<size_t>(number) <= icons_.size() ? icons_[static_cast<size_t>(number - 1)] : QIcon();
  }

 private:
  const ImageList* source_ = nullptr;
  std::optional<uint32_t> mask_;
  std::vector<QIcon> icons_;
};

}  // namespace

void BindListView(ListView& model, QTreeWidget& widget, qt::EventGuard* guard) {
  widget.setRootIsDecorated(false);
  widget.setUniformRowHeights(true);
  auto seen = std::make_shared<uint32_t>(model.Generation() + 1);
  auto pictures = std::make_shared<ListPictures>();
  OnChange(model, widget, [seen, pictures](ControlModel& m, QTreeWidget& w) {
    auto& l = static_cast<ListView&>(m);
    pictures->Follow(l);
    const QSignalBlocker block(&w);
    // A list without headers still needs one column for the row text.
    const int columns = std::max<int>(1, static_cast<int>(l.ColumnHeaders.size()));
    if (w.columnCount() != columns) w.setColumnCount(columns);
    QStringList headers;
    for (const auto& h : l.ColumnHeaders) headers << Q(h);
    w.setHeaderLabels(headers);
    // Row texts are written only as items are made, which is why a row changed in place needs
    // Refresh to raise the generation.
    if (*seen != l.Generation() || w.topLevelItemCount() > l.Count()) {
      w.clear();
      *seen = l.Generation();
    }
    for (int32_t i = w.topLevelItemCount(); i < l.Count(); ++i) {
      const ListView::Item& row = l.All()[static_cast<size_t>(i)];
      auto* item = new QTreeWidgetItem(&w);
      item->setText(0, Q(row.Text));
      // Sub-item s belongs in column s + 1. With three headers, sub-items 0 and 1 fill columns 1
      // and 2, and further ones are left out.
      for (size_t s = 0; s < row.SubItems.size() && static_cast<int>(s) + 1 < columns; ++s)
        item->setText(static_cast<int>(s) + 1, Q(row.SubItems[s]));
      item->setData(0, Qt::UserRole, i + 1);
    }
    w.setSelectionMode(l.MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Boxes, pictures and selection are set at each sync, for old rows as well as new ones, since
    // they can change without a rebuild.
    for (int32_t i = 0; i < l.Count() && i < w.topLevelItemCount(); ++i) {
      const ListView::Item& row = l.All()[static_cast<size_t>(i)];
      QTreeWidgetItem* item = w.topLevelItem(i);
      // Only a row whose icon is one of the two box numbers shows a box. It then gets no picture,
      // while the other rows keep theirs.
      const bool mark = l.CheckedIcon != 0 && (row.SmallIcon == l.CheckedIcon || row.SmallIcon == l.UncheckedIcon);
      if (mark) item->setCheckState(0, row.SmallIcon == l.CheckedIcon ? Qt::Checked : Qt::Unchecked);
      if (l.SmallIcons) item->setIcon(0, mark ? QIcon() : pictures->Picture(row.SmallIcon));
      if (l.MultiSelect) item->setSelected(row.Selected);
    }
    if (l.MultiSelect) {
      // NoUpdate moves the current row without touching the selection just restored from the rows.
      if (l.SelectedIndex() > 0) w.setCurrentItem(w.topLevelItem(l.SelectedIndex() - 1), 0, QItemSelectionModel::NoUpdate);
    } else {
      w.setCurrentItem(l.SelectedIndex() > 0 ? w.topLevelItem(l.SelectedIndex() - 1) : nullptr);
    }
    SyncCommon(m, w);
  });
  auto keep = Keep(model);
  keep->list.push_back(QObject::connect(&widget, &QTreeWidget::itemClicked, &widget,
                                        [&model, guard](QTreeWidgetItem* item, int) {
                                          const int32_t index = item->data(0, Qt::UserRole).toInt();
                                          qt::RunGuarded(guard, [&model, index] { model.UserSelect(index); });
                                        }));
  // Copies the user's selection into the rows without Notify, as the widget shows it already. The
  // sync blocks this signal, so half-restored marks are not copied back.
  keep->list.push_back(QObject::connect(&widget, &QTreeWidget::itemSelectionChanged, &widget, [&model, &widget] {
    auto& l = static_cast<ListView&>(model);
    if (!l.MultiSelect) return;
    for (int32_t i = 0; i < l.Count() && i < widget.topLevelItemCount(); ++i)
      l.ListItems(i + 1).Selected = widget.topLevelItem(i)->isSelected();
  }));
  // Section 0 is reported as column 1, the one with the row text.
  keep->list.push_back(QObject::connect(widget.header(), &QHeaderView::sectionClicked, &widget,
                                        [&model, guard](int section) {
                                          qt::RunGuarded(guard, [&model, section] { model.UserColumnClick(section + 1); });
                                        }));
  // A tree's header reports no section clicks until its sections are made clickable.
  widget.header()->setSectionsClickable(true);
  keep->list.push_back(QObject::connect(&widget, &QTreeWidget::itemDoubleClicked, &widget,
                                        [&model, guard](QTreeWidgetItem* item, int) {
                                          const int32_t index = item->data(0, Qt::UserRole).toInt();
                                          qt::RunGuarded(guard, [&model, index] { model.UserDblClick(index); });
                                        }));
}

void BindToolbar(Toolbar& model, QToolBar& widget, qt::EventGuard* guard) {
  // Element i is the action of button i + 1. Separators have an element too, so that the two lists
  // stay in step.
  auto actions = std::make_shared<std::vector<QAction*>>();
  // Made before OnChange, because the first sync already adds connections to it, and later syncs
  // add more as buttons appear.
  auto keep = Keep(model);
  // Pictures only, the caption as the tip: captions as faces push buttons into the overflow.
  widget.setToolButtonStyle(Qt::ToolButtonIconOnly);
  widget.setIconSize(QSize(kToolbarPictureSize, kToolbarPictureSize));
  OnChange(model, widget, [actions, keep, guard](ControlModel& m, QToolBar& w) {
    auto& t = static_cast<Toolbar&>(m);
    // Only buttons without an action are made here: with 4 actions and 6 buttons, these are
    // buttons 5 and 6.
    for (int16_t i = static_cast<int16_t>(actions->size() + 1); i <= t.Count(); ++i) {
      const ToolbarButton& b = *t.Buttons(i);
      QAction* a = b.Separator ? w.addSeparator() : w.addAction(Q(b.ToolTipText.empty() ? b.Key : b.ToolTipText));
      if (!b.Separator) {
        a->setIcon(ToolbarPicture(b.Key, b.ToolTipText));
        a->setToolTip(Q(b.ToolTipText));
        a->setObjectName(Q(b.Key));
        // Checkable so that Value can show as pressed. Qt then flips the state at each click, and
        // the Resync after the handler sets it back to the model's.
        a->setCheckable(true);
        Toolbar* bar = &t;
        keep->list.push_back(QObject::connect(a, &QAction::triggered, a, [bar, i, guard] {
          qt::RunGuarded(guard, [bar, i] { bar->UserClick(i); });
          // The pressed state is the code's to set.
          bar->Resync();
        }));
      }
      actions->push_back(a);
    }
    for (size_t i = 0; i < actions->size(); ++i) {
      const ToolbarButton& b = *t.Buttons(static_cast<int16_t>(i + 1));
      QAction* a = (*actions)[i];
      a->setEnabled(b.Enabled());
      a->setVisible(b.Visible());
      if (!b.Separator) a->setChecked(b.Value() == 1);
    }
    SyncCommon(m, w);
  });
}

namespace {

void SyncAction(const MenuItem& item, QAction& a) {
  a.setText(Q(item.Caption()));
  a.setEnabled(item.Enabled());
  a.setVisible(item.Visible());
  // An action becomes checkable when its item is first checked and stays so, which lets later
  // syncs take the mark away again.
  if (a.isCheckable() || item.Checked()) {
    a.setCheckable(true);
    a.setChecked(item.Checked());
  }
}

void BindMenuItems(MenuItem& menu, QMenu& qmenu, qt::EventGuard* guard);

// An item that holds others becomes a submenu, whose Click runs as it opens; one without becomes
// an action, whose Click runs when it is chosen. The choice is made once, so an item needs its
// children before it is bound.
void BindItem(MenuItem& item, QMenu& parent, qt::EventGuard* guard) {
  if (item.IsSeparator) {
    QAction* s = parent.addSeparator();
    s->setVisible(item.Visible());
    return;
  }
  QAction* action;
  if (!item.Items.empty()) {
    QMenu* sub = parent.addMenu(Q(item.Caption()));
    action = sub->menuAction();
    BindMenuItems(item, *sub, guard);
  } else {
    action = parent.addAction(Q(item.Caption()));
    if (!item.Shortcut.empty()) action->setShortcut(QKeySequence(Q(item.Shortcut)));
    MenuItem* m = &item;
    // The handler may destroy the action, for instance by rebuilding the menu, so the pointer is
    // checked before the action is synced.
    QPointer<QAction> pa(action);
    auto keep = Keep(item);
    keep->list.push_back(QObject::connect(action, &QAction::triggered, action, [m, pa, guard] {
      qt::RunGuarded(guard, [m] { m->RunClick(); });
      // The check mark is the handler's to flip.
      if (pa) SyncAction(*m, *pa);
    }));
  }
  action->setObjectName(Q(item.Name));
  QPointer<QAction> pa(action);
  item.Changed = [pa, &item] {
    if (pa) SyncAction(item, *pa);
  };
  SyncAction(item, *action);
}

// aboutToShow comes before the menu appears, so the handler can still enable, check or rename
// items, and each item's Changed carries that to its action in time.
void BindMenuItems(MenuItem& menu, QMenu& qmenu, qt::EventGuard* guard) {
  MenuItem* m = &menu;
  auto keep = Keep(menu);
  keep->list.push_back(QObject::connect(&qmenu, &QMenu::aboutToShow, &qmenu, [m, guard] {
    qt::RunGuarded(guard, [m] { m->RunClick(); });
  }));
  for (auto& item : menu.Items) BindItem(*item, qmenu, guard);
}

}  // namespace

// BindMenuItems connects only the opening of a menu and the items below it, so the caption and
// state of each top-level menu are tied to its action here.
void BindMenuBar(const std::vector<MenuItem*>& menus, QMenuBar& widget, qt::EventGuard* guard) {
  for (MenuItem* menu : menus) {
    QMenu* q = widget.addMenu(Q(menu->Caption()));
    q->menuAction()->setObjectName(Q(menu->Name));
    BindMenuItems(*menu, *q, guard);
    QPointer<QAction> pa(q->menuAction());
    menu->Changed = [pa, menu] {
      if (pa) SyncAction(*menu, *pa);
    };
    SyncAction(*menu, *q->menuAction());
  }
}

}  // namespace velna::editor
