#pragma once
#include <vector>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/list_controls.h"
#include "editor/shell/forms/menu_item.h"
#include "editor/shell/forms/toolbar.h"

class QCheckBox;
class QRadioButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace velna::qt {
class EventGuard;
}

namespace velna::editor {

// Thin binders between the control models and their Qt widgets: each mirrors the model
// into the widget now and after every change, and hands the user's actions to the model
// through the guard. The binding ends with the model; the widget must outlive the model
// or be unbound by the model's end (forms own both, the models as members).

// Enabled and Visible only, for a control without a model of its own.
void BindWidget(ControlModel& model, QWidget& widget);
void BindLabel(Label& model, QLabel& widget);
void BindTextBox(TextBox& model, QLineEdit& widget, qt::EventGuard* guard);
// Several lines: the model keeps CR LF line ends, as the game's files store them; the
// widget shows each as a line break.
void BindMultiLineTextBox(TextBox& model, QPlainTextEdit& widget, qt::EventGuard* guard);
void BindFrame(FrameControl& model, QGroupBox& widget);
void BindCheckBox(CheckBox& model, QCheckBox& widget, qt::EventGuard* guard);
void BindOptionButton(OptionButton& model, QRadioButton& widget, qt::EventGuard* guard);
void BindCommandButton(CommandButton& model, QPushButton& widget, qt::EventGuard* guard);
void BindComboBox(ComboBox& model, QComboBox& widget, qt::EventGuard* guard);
void BindTabStrip(TabStrip& model, QTabBar& widget, qt::EventGuard* guard);
void BindTreeView(TreeView& model, QTreeWidget& widget, qt::EventGuard* guard);
// Ends the label edit open on `node` as Enter does: the editor hands its text to the model.
// False when no editor is open on it.
bool CommitTreeLabelEdit(QTreeWidget& widget, int32_t node);
void BindListView(ListView& model, QTreeWidget& widget, qt::EventGuard* guard);
void BindToolbar(Toolbar& model, QToolBar& widget, qt::EventGuard* guard);
// The menus in order; a menu's opening runs its Click, an item's choice its Click.
void BindMenuBar(const std::vector<MenuItem*>& menus, QMenuBar& widget, qt::EventGuard* guard);

}  // namespace velna::editor
