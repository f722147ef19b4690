#pragma once
#include <QMetaObject>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"
#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/map/map_object_part.h"

class QTreeWidget;

namespace velna::editor {

class EditorContext;
class ListLabelEdit;

// The counter names: the open map's 32 local counters on tab 1, the 512 global ones on tab 2.
// Renamed in place; as a picker it answers the chosen counter's number in Tag ("-1": none)
// with the selected tab as its scope. The opener sets the mode word in lvCounters' Tag
// ("SELECT" or "MODIFY") and the title in cmdAccept's Tag.
class frmCounters : public Form {
 public:
  explicit frmCounters(EditorContext& ctx);
  ~frmCounters() override;

  editor::TabStrip TabStrip{"TabStrip"};
  ListView lvCounters{"lvCounters"};
  ListView lvPublicCounters{"lvPublicCounters"};
  Label lblFind{"lblFind"};
  TextBox txtFind{"txtFind"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  std::array<std::string, kLocalCounterCount> EditLocalNames{};
  CounterNameTable EditGlobalNames{};
  bool LocalNamesChanged = false;
  bool GlobalNamesChanged = false;
  // Enter and Esc: whether cmdAccept is the default button and cmdCancel the cancel button.
  bool AcceptIsDefault = true;
  bool CancelIsActive = true;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void TabStrip_Click();
  // The end of an in-place rename of a row (from 1) of either list.
  void lvCounters_AfterLabelEdit(int32_t Row, std::string& NewString, bool& Cancel);
  void lvPublicCounters_AfterLabelEdit(int32_t Row, std::string& NewString, bool& Cancel);
  void List_DblClick();
  void lvCounters_GotFocus();
  void lvCounters_LostFocus();
  void txtFind_GotFocus();
  void txtFind_LostFocus();
  void Find();
  void cmdAccept_Click();
  void cmdCancel_Click();

  // Set by the widgets: start an in-place rename of the selected row of the shown list; put
  // the focus in that list; select the whole find text.
  std::function<void()> StartRename;
  std::function<void()> FocusList;
  std::function<void()> SelectFindText;

 private:
  ListView& ShownList() { return TabStrip.SelectedIndex() == 1 ? lvCounters : lvPublicCounters; }
  bool Renaming() const;
  void MakeWidgets();

  EditorContext& ctx_;
  ListLabelEdit* local_edit_ = nullptr;
  ListLabelEdit* public_edit_ = nullptr;
  QWidget* local_widget_ = nullptr;
  QWidget* public_widget_ = nullptr;
  QWidget* find_widget_ = nullptr;
  bool local_focused_ = false;
  bool find_focused_ = false;
  // Cut when the window ends, before its widgets go.
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace velna::editor
