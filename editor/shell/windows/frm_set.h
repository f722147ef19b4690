#pragma once
#include <array>
#include <string>
#include <string_view>

#include "editor/scripteditor/event_manager.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;

// The event manager: the map's events on tab 1, the public events on tab 2, over the working
// lists SelectEvent fills. As a picker ("SELECT" in lvSET's Tag) or editor ("MODIFY"); the
// answer is the chosen entry's index in Tag ("-1": none). Accept commits the working lists
// (public.evt written); the script editor frmEditSET edits one event at a time.
class frmSET : public Form {
 public:
  explicit frmSET(EditorContext& ctx);
  editor::TabStrip TabStrip{"TabStrip"};
  ListView lvSET{"lvSET"};
  ListView lvPublicSET{"lvPublicSET"};
  CommandButton cmdNew{"cmdNew"};
  CommandButton cmdModify{"cmdModify"};  // Tag "FOCUSING": Modify at the next activation
  CommandButton cmdCopy{"cmdCopy"};
  CommandButton cmdPaste{"cmdPaste"};
  CommandButton cmdDelete{"cmdDelete"};
  CommandButton cmdSave{"cmdSave"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  qt::QtPictureBox* picLogo = nullptr;  // Tag: the title prefix

  // The working lists, the copy clipboard (kept while the editor runs) and the commits.
  EventManager Events;

  // Shows the list of the selected tab with its caption (the tab click's handling).
  void ShowSelectedList();
  void RefreshEventButtons();
  void Form_Activate() override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void TabStrip_Click();
  void cmdNew_Click();
  void cmdModify_Click();
  void cmdCopy_Click();
  void cmdPaste_Click();
  void cmdDelete_Click();
  void cmdSave_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();
  void List_DblClick();
  // A click on column `column` (0 name, 1 description) of a list's header.
  void ColumnClick(ListView& list, int32_t column);
  void picLogo_DblClick();

  // An event by name in the working lists, map events first; -1 when none.
  int32_t GetIndexFromBackup(std::string_view EventName, bool* PublicEvent = nullptr);
  // The working-list index a row's key names ("K" + index).
  static int32_t KeyIndex(const ListView::Item& item);

 private:
  bool LocalTab() const { return TabStrip.SelectedIndex() == 1; }
  ListView& ShownList() { return LocalTab() ? lvSET : lvPublicSET; }
  void OpenScriptEditor(bool is_new, const EventRecord* e);

  EditorContext& ctx_;
  std::array<bool, 2> descending_{true, true};  // flipped before each sort: the first is ascending
};

// The first line of a new event's script, a comment with the time it was begun.
std::string NewScriptComment(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

}  // namespace velna::editor
