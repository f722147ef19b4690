/*
 * Makes the Qt widgets of a form from design places in twips and ties them to the form's control
 * models. For most controls an Add function picks the widget class and the binder, and Bound
 * creates the widget, has it named and placed, then binds it. Picture boxes and scroll bars have
 * no model: they take their name directly and are tied to the kit instead. The Qt parent owns each
 * widget, so the returned pointers are borrowed and must not be deleted while it lives.
 */
#include "editor/shell/windows/form_parts.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include "editor/shell/forms/form_kit.h"
#include "editor/shell/forms/qt_binders.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {

template <class W>
W* Named(W* w, const std::string& name, Twips at) {
  // Returns the pointer it was given, so that a `new` expression can be wrapped in the call and
  // keep its exact type.
  w->setObjectName(QString::fromStdString(name));
  Place(*w, at);
  return w;
}

// A control made on `parent`, named and placed as its model, and bound to it.
template <class W, class M, class Binder>
W* Bound(FormKit& kit, QWidget* parent, M& model, Twips at, Binder bind) {
  auto* w = Named(new W(parent), model.Name, at);
  bind(model, *w, &kit);
  return w;
}

}  // namespace

void Place(QWidget& widget, Twips at) {
  constexpr int32_t k = ui::kTwipsPerPixel;
  // Each value is divided on its own and its fraction dropped, so neighbours that touch in twips
  // can end up a pixel apart. A width or height under one pixel, 0 included, becomes 1.
  widget.setGeometry(at.left / k, at.top / k, std::max(1, at.width / k), std::max(1, at.height / k));
}

qt::QtPictureBox* AddPictureBox(FormKit& kit, QWidget* parent, const char* name, Twips at) {
  auto* box = Named(new qt::QtPictureBox(parent), name, at);
  kit.Windows().Register(*box);
  return box;
}

qt::QtScrollBar* AddScrollBar(FormKit& kit, QWidget* parent, const char* name, bool vertical, Twips at) {
  auto* bar = Named(new qt::QtScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent), name, at);
  bar->SetEventGuard(&kit);
  return bar;
}

// Does not go through Bound because BindLabel takes no kit; this is why the function has no kit
// parameter either.
QLabel* AddLabel(QWidget* parent, Label& model, Twips at) {
  auto* w = Named(new QLabel(parent), model.Name, at);
  // A caption longer than its label goes on in lines, as the forms' labels do.
  w->setWordWrap(true);
  BindLabel(model, *w);
  return w;
}

// Has no model and gets no object name, so its text can later be changed only through the returned
// pointer.
QLabel* StaticText(QWidget* parent, const char* text, Twips at, QWidget* buddy) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setWordWrap(true);
  Place(*l, at);
  // QLabel treats an "&" in its text as an access key only while it has a buddy; without one the
  // character is shown as it is.
  if (buddy) l->setBuddy(buddy);
  return l;
}

QLineEdit* AddTextBox(FormKit& kit, QWidget* parent, TextBox& model, Twips at) {
  return Bound<QLineEdit>(kit, parent, model, at, BindTextBox);
}

QCheckBox* AddCheckBox(FormKit& kit, QWidget* parent, CheckBox& model, Twips at) {
  return Bound<QCheckBox>(kit, parent, model, at, BindCheckBox);
}

QPushButton* AddButton(FormKit& kit, QWidget* parent, CommandButton& model, Twips at) {
  return Bound<QPushButton>(kit, parent, model, at, BindCommandButton);
}

QRadioButton* AddOptionButton(FormKit& kit, QWidget* parent, OptionButton& model, Twips at) {
  return Bound<QRadioButton>(kit, parent, model, at, BindOptionButton);
}

QComboBox* AddComboBox(FormKit& kit, QWidget* parent, ComboBox& model, Twips at) {
  return Bound<QComboBox>(kit, parent, model, at, BindComboBox);
}

QTabBar* AddTabStrip(FormKit& kit, QWidget* parent, TabStrip& model, Twips at) {
  return Bound<QTabBar>(kit, parent, model, at, BindTabStrip);
}

QTreeWidget* AddTreeView(FormKit& kit, QWidget* parent, TreeView& model, Twips at) {
  return Bound<QTreeWidget>(kit, parent, model, at, BindTreeView);
}

// Uses the same widget class as the tree view; what makes it a list is BindListView.
QTreeWidget* AddListView(FormKit& kit, QWidget* parent, ListView& model, Twips at) {
  return Bound<QTreeWidget>(kit, parent, model, at, BindListView);
}

QToolBar* AddToolbar(FormKit& kit, QWidget* parent, Toolbar& model, Twips at) {
  return Bound<QToolBar>(kit, parent, model, at, BindToolbar);
}

}  // namespace velna::editor
