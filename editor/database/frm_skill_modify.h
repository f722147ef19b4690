#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editor/database/skill_edit_model.h"
#include "editor/database/skill_test_runner.h"
#include "editor/database/value_row.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"
#include "engine/directdraw/cls_direct_draw.h"

class QLineEdit;
class QWidget;

namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;

// The skill editor over the skill list's working copy: three pages (general, animation,
// test firing). Its Tag is the mode: "1" new and "2" change the list's selected row (set by
// the opener), "3" and "4" once filled; activation fills only in "1" and "2". Accept writes
// one record into EditSkills and the list row and hides; Cancel only hides.
class frmSkillModify : public Form {
 public:
  explicit frmSkillModify(EditorContext& ctx);
  ~frmSkillModify() override;

  editor::TabStrip TabStrip{"TabStrip"};
  TextBox txtName{"txtName"};
  TextBox txtDesc{"txtDesc"};
  ComboBox cmbAttribute{"cmbAttribute"};
  ComboBox cmbTarget{"cmbTarget"};
  ComboBox cmbArmType{"cmbArmType"};
  ValueRows Values;  // txtValue(0 .. 12), hsValue(0 .. 12)
  CommandButton cmdIconImage{"cmdIconImage"};
  CheckBox chkAllWays{"chkAllWays"};
  CheckBox chkKnockBack{"chkKnockBack"};
  CheckBox chkPiercing{"chkPiercing"};
  CheckBox chkRediate{"chkRediate"};
  CheckBox chkHitSameTime{"chkHitSameTime"};
  CheckBox chkCharMotionRepeat{"chkCharMotionRepeat"};
  CheckBox chkFloatImage{"chkFloatImage"};
  CheckBox chkTransparentWall{"chkTransparentWall"};
  CheckBox chkHitImage{"chkHitImage"};
  CheckBox chkHitRepeat{"chkHitRepeat"};
  CheckBox chkNoHItGo{"chkNoHItGo"};
  CommandButton cmdLinkEvent{"cmdLinkEvent"};
  Label lblLinkEvent{"lblLinkEvent"};
  Label lblPlusDamage{"lblPlusDamage"};  // "(+ 기존 데미지)"
  std::array<CommandButton, 2> cmdHearFX{CommandButton{"cmdHearFX(0)"}, CommandButton{"cmdHearFX(1)"}};
  std::array<CommandButton, 2> cmdSelectFX{CommandButton{"cmdSelectFX(0)"}, CommandButton{"cmdSelectFX(1)"}};
  std::array<CommandButton, 4> cmdHitImage{CommandButton{"cmdHitImage(0)"}, CommandButton{"cmdHitImage(1)"},
                                           CommandButton{"cmdHitImage(2)"}, CommandButton{"cmdHitImage(3)"}};
  std::array<Label, 3> lblArrow{Label{"lblArrow(0)"}, Label{"lblArrow(1)"}, Label{"lblArrow(2)"}};
  // The captions of rows 6, 7 and 8, switched with the float image.
  std::array<Label, 3> lblFloatRows{Label{"lblFloatRow(6)"}, Label{"lblFloatRow(7)"}, Label{"lblFloatRow(8)"}};
  ComboBox cmbDirection{"cmbDirection"};
  ComboBox cmbDistance{"cmbDistance"};
  CommandButton cmdStart{"cmdStart"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  qt::QtPictureBox* picItemIcon = nullptr;
  qt::QtPictureBox* picTest = nullptr;
  qt::QtPictureBox* picFloatImage[4] = {};
  qt::QtPictureBox* picHitImage[4] = {};
  clsDirectDraw IconPreviewSurface;
  SkillTestRunner TestRunner;  // SkillTestRunning is TestRunner.Running()

  // The dialog's values as its controls hold them, and the controls set from such values.
  SkillEditModel Shown() const;
  void Show(const SkillEditModel& Model);

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyUp(int16_t& KeyCode, int16_t Shift) override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void RefreshControlStates();
  void DrawFloatPreviews();
  void PaintHitImage(int16_t Index);
  void RefreshIconPreview();
  void txtName_Change();
  void TabStrip_Click();
  void cmdIconImage_Click();
  void cmdHitImage_Click(int16_t Index);
  void cmdSelectFX_Click(int16_t Index);
  void cmdHearFX_Click(int16_t Index);
  void cmdLinkEvent_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();

  // The test page.
  void PrepareTestView();
  void PlaceTargets();
  void cmbDirection_Click();
  void cmdStart_Click();
  void RefreshTestView();

 private:
  void MakeWidgets();
  void Fill();
  // The list window's selected row's record index; -1 when none.
  int32_t EditedIndex() const;
  void FocusName();

  EditorContext& ctx_;
  std::array<QWidget*, 3> pages_{};
  QLineEdit* name_box_ = nullptr;
  bool filling_ = false;
};

// Opens the dialog over the skill list: Mode "1" new, "2" the selected row.
void ShowSkillModify(EditorContext& ctx, const std::string& Mode);

}  // namespace velna::editor
