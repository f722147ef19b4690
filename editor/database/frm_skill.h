#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/image_list.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

class EditorContext;

// The skill list over the working copy EditSkills, filled and shown by FillSkillPickerList.
// Its mode is in Tag: "" edit, "999" pick one, "2" mark several (the marks are SmallIcon 1
// ticked, 2 not). Accept saves Skills.dat from the working copy and leaves the selected
// row's name in Tag; Cancel and the close box leave "CANCELED". Each row's key is "S" and
// the index of its record. The changed flag is the state's SkillPickerIndex.
class frmSkill : public Form {
 public:
  static constexpr int16_t kChosenMark = 1;
  static constexpr int16_t kUnchosenMark = 2;

  explicit frmSkill(EditorContext& ctx);

  ListView lvSkillsList{"lvSkillsList"};
  // Picture 1 the ticked box, 2 the empty one (shown as the list's boxes), then the item
  // icons: a skill's icon k is picture k + 2.
  ImageList ImageList1;
  CommandButton cmdNew{"cmdNew"};
  CommandButton cmdDelete{"cmdDelete"};
  CommandButton cmdModify{"cmdModify"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  void cmdNew_Click();
  void cmdModify_Click();
  void cmdDelete_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();
  void lvSkillsList_DblClick();
  void lvSkillsList_ColumnClick(int32_t Column);
  void Form_Load() override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  // Enter accepts (or presses the focused button), Esc cancels.
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;

 private:
  // False (the window stays) when the marks or the save refused.
  bool TakeMarks();
  bool Save();

  EditorContext& ctx_;
};

}  // namespace velna::editor
