#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

namespace velna::editor {

class EditorContext;

// The map attributes dialogue (EditMapProperties fills and checks it). Accept only sets
// Tag "1" and hides, cancel "2"; once the cycle ends accepted, ApplyStartAndEvents writes the
// start position and the two event names kept in the button Tags into the open map.
class frmMapAttribute : public Form {
 public:
  explicit frmMapAttribute(EditorContext& ctx);
  TextBox txtMapName{"txtMapName"};
  TextBox txtWidth{"txtWidth"};
  TextBox txtHeight{"txtHeight"};
  TextBox txtDescript{"txtDescript"};
  TextBox txtMapChip{"txtMapChip"};    // read-only: only cmdMapChip changes it
  TextBox txtStartPos{"txtStartPos"};  // read-only; its Tag: the start Y
  CheckBox chkStillDie{"chkStillDie"};
  CheckBox chkAutoMapLoc{"chkAutoMapLoc"};
  CommandButton cmdMapChip{"cmdMapChip"};
  CommandButton cmdStartPos{"cmdStartPos"};      // its Tag: the start X
  CommandButton cmdMapLoading{"cmdMapLoading"};  // its Tag: the map-loading event's name
  CommandButton cmdTA{"cmdTA"};                  // its Tag: the all-enemies-killed event's name
  Label lblMapLoadingID{"lblMapLoadingID"};
  Label lblTAID{"lblTAID"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  // Shows the start position and the events from the Tags; an empty sheet name becomes
  // "mapchips.bmp".
  void Form_Activate() override;
  // Enter presses the focused button, else accepts; Ctrl+Enter breaks the description's line;
  // Esc cancels.
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void cmdMapChip_Click();
  void cmdStartPos_Click();
  void cmdMapLoading_Click();
  void cmdTA_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();
  // The start position (empty Tags: 0) and the two event names into the open map.
  void ApplyStartAndEvents();

 private:
  EditorContext& ctx_;
};

}  // namespace velna::editor
