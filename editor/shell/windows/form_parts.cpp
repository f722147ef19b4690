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
  w->setObjectName(QString::fromStdString(name));
  Place(*w, at);
  return w;
}

}  // namespace

void Place(QWidget& widget, Twips at) {
  constexpr int32_t k = ui::kTwipsPerPixel;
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

QLabel* AddLabel(QWidget* parent, Label& model, Twips at) {
  auto* w = Named(new QLabel(parent), model.Name, at);
  BindLabel(model, *w);
  return w;
}

QLineEdit* AddTextBox(FormKit& kit, QWidget* parent, TextBox& model, Twips at) {
  auto* w = Named(new QLineEdit(parent), model.Name, at);
  BindTextBox(model, *w, &kit);
  return w;
}

QCheckBox* AddCheckBox(FormKit& kit, QWidget* parent, CheckBox& model, Twips at) {
  auto* w = Named(new QCheckBox(parent), model.Name, at);
  BindCheckBox(model, *w, &kit);
  return w;
}

QPushButton* AddButton(FormKit& kit, QWidget* parent, CommandButton& model, Twips at) {
  auto* w = Named(new QPushButton(parent), model.Name, at);
  BindCommandButton(model, *w, &kit);
  return w;
}

QRadioButton* AddOptionButton(FormKit& kit, QWidget* parent, OptionButton& model, Twips at) {
  auto* w = Named(new QRadioButton(parent), model.Name, at);
  BindOptionButton(model, *w, &kit);
  return w;
}

QComboBox* AddComboBox(FormKit& kit, QWidget* parent, ComboBox& model, Twips at) {
  auto* w = Named(new QComboBox(parent), model.Name, at);
  BindComboBox(model, *w, &kit);
  return w;
}

QTabBar* AddTabStrip(FormKit& kit, QWidget* parent, TabStrip& model, Twips at) {
  auto* w = Named(new QTabBar(parent), model.Name, at);
  BindTabStrip(model, *w, &kit);
  return w;
}

QTreeWidget* AddTreeView(FormKit& kit, QWidget* parent, TreeView& model, Twips at) {
  auto* w = Named(new QTreeWidget(parent), model.Name, at);
  BindTreeView(model, *w, &kit);
  return w;
}

QTreeWidget* AddListView(FormKit& kit, QWidget* parent, ListView& model, Twips at) {
  auto* w = Named(new QTreeWidget(parent), model.Name, at);
  BindListView(model, *w, &kit);
  return w;
}

QToolBar* AddToolbar(FormKit& kit, QWidget* parent, Toolbar& model, Twips at) {
  auto* w = Named(new QToolBar(parent), model.Name, at);
  BindToolbar(model, *w, &kit);
  return w;
}

}  // namespace velna::editor
