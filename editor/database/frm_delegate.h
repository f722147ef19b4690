#pragma once
#include <cstdint>

#include "editor/database/value_row.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"
#include "gamedata/delegate/delegate_file.h"

namespace velna::editor {

class EditorContext;

// "대표 NPC": the stat sets of the five representative-NPC tiers for each of the 255 player
// levels, edited in the value rows and written to delegate.dat on accept. Hidden, not
// unloaded, between openings: the clipboard and the chosen level and tier stay.
class frmDelegate : public Form {
 public:
  explicit frmDelegate(EditorContext& ctx);

  ComboBox cmbStrengh{"cmbStrengh"};
  ValueRows Rows;
  CommandButton cmdCopy{"cmdCopy"};
  CommandButton cmdPaste{"cmdPaste"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  Label lblInfo1{"lblInfo1"};
  Label lblInfo2{"lblInfo2"};

  DelegateTable DelegateRecords;
  DelegateRecord DelegateClipboard;  // filled once its Vital is not 0

  // Reads delegate.dat again; false (after a box naming it) when it cannot be read.
  bool Activate();
  // The shown set (row 0's level, the chosen tier) takes the rows' values.
  void StoreDelegateSet(int32_t Level, int32_t Tier);
  void ShowDelegateSet();
  void cmdCopy_Click();
  void cmdPaste_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;

  // The set the window shows.
  DelegateRecord& Current();

 private:
  void MakeWidgets();
  EditorContext& ctx_;
};

// The Character menu's "대표 NPC" command: the window, modal over the main window.
void mnuExpAutoDistribute_Click(EditorContext& ctx);

}  // namespace velna::editor
