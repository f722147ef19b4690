#pragma once
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace velna::qt {
class QtPictureBox;
class QtScrollBar;
}  // namespace velna::qt

namespace velna::editor {

class FormKit;
class Label;
class TextBox;
class CheckBox;
class CommandButton;
class OptionButton;
class ComboBox;
class TabStrip;
class TreeView;
class ListView;
class Toolbar;

// Design geometry of a control in twips (left, top, width, height); the widget takes it in
// pixels. Forms lay their controls out as designed; layouts that follow the window's size
// are the windows' own.
struct Twips {
  int32_t left, top, width, height;
};

void Place(QWidget& widget, Twips at);

// Controls made on `parent` at their design place, named, and (for the models) bound.
qt::QtPictureBox* AddPictureBox(FormKit& kit, QWidget* parent, const char* name, Twips at);
qt::QtScrollBar* AddScrollBar(FormKit& kit, QWidget* parent, const char* name, bool vertical, Twips at);
QLabel* AddLabel(QWidget* parent, Label& model, Twips at);
// A fixed caption; its access key, if any, goes to `buddy`.
QLabel* StaticText(QWidget* parent, const char* text, Twips at, QWidget* buddy = nullptr);
QLineEdit* AddTextBox(FormKit& kit, QWidget* parent, TextBox& model, Twips at);
QCheckBox* AddCheckBox(FormKit& kit, QWidget* parent, CheckBox& model, Twips at);
QPushButton* AddButton(FormKit& kit, QWidget* parent, CommandButton& model, Twips at);
QRadioButton* AddOptionButton(FormKit& kit, QWidget* parent, OptionButton& model, Twips at);
QComboBox* AddComboBox(FormKit& kit, QWidget* parent, ComboBox& model, Twips at);
QTabBar* AddTabStrip(FormKit& kit, QWidget* parent, TabStrip& model, Twips at);
QTreeWidget* AddTreeView(FormKit& kit, QWidget* parent, TreeView& model, Twips at);
QTreeWidget* AddListView(FormKit& kit, QWidget* parent, ListView& model, Twips at);
QToolBar* AddToolbar(FormKit& kit, QWidget* parent, Toolbar& model, Twips at);

}  // namespace velna::editor
