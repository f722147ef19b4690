#pragma once
#include <array>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

namespace velna {
struct LocationRecord;
}

namespace velna::editor {

class EditorContext;

// The location dialogue: the directions from which walking onto the cell sets the location
// off, and its collision and investigation events (the names kept in the two buttons' Tags).
// Its Tag answers "ACCEPT" or "CANCEL"; the close box counts as Cancel.
class frmLocation : public Form {
 public:
  explicit frmLocation(EditorContext& ctx);

  CheckBox chkSouth{"chkSouth"};
  CheckBox chkNorth{"chkNorth"};
  CheckBox chkWest{"chkWest"};
  CheckBox chkEast{"chkEast"};
  CommandButton cmdLinkCrash{"cmdLinkCrash"};
  CommandButton cmdLinkSurvey{"cmdLinkSurvey"};
  Label lblCrashID{"lblCrashID"};
  Label lblSurveyID{"lblSurveyID"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  void RefreshEventLabels();
  void Form_Activate() override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void cmdLinkCrash_Click();
  void cmdLinkSurvey_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();

 private:
  EditorContext& ctx_;
};

// Shows the location dialogue on LocationBuffer (its cell in the caption); when the author
// accepts, the buffer takes the directions and events and the answer is -1, else 0 and the
// buffer stays. X and Y never change.
int16_t EditMapLocation(EditorContext& ctx);

// The check marks for a Directions text (a box is checked when its letter is absent, case
// ignored), and the Directions text for the marks (the letters of the unchecked boxes in
// the order S, N, W, E). Order of the marks: south, north, west, east.
std::array<bool, 4> DirectionChecks(const std::string& Directions);
std::string DirectionsFromChecks(const std::array<bool, 4>& Checked);

}  // namespace velna::editor
