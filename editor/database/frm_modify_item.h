#pragma once
#include <array>
#include <functional>
#include <memory>

#include "editor/database/value_row.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"
#include "engine/directdraw/cls_direct_draw.h"

namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;

// The item editor over one record of the item list's working copy. Tag: "1" new, "2" the
// list's selected row (set by the list), "3" / "4" once filled, "" after Cancel. OK writes
// the record into EditItems and updates the list's row; nothing reaches the disk here.
// Value rows (txtValue / hsValue, index: field): 0 cast speed, 1 lightning, 2 ice, 3 fire,
// 4 level, 5 price, 6 vital, 7 mana, 8 offense, 9 defense, 10 skill uses, 11 damage bonus,
// 12 range, 13 move interval, 14 sight; the signed ones have a sign box cmbPlusMinus(i).
class frmModifyItem : public Form {
 public:
  explicit frmModifyItem(EditorContext& ctx);

  TextBox txtName{"txtName"};
  TextBox txtDescribe{"txtDescribe"};
  TextBox txtNotEnoghText{"txtNotEnoghText"};
  ValueRows Rows;
  std::array<std::unique_ptr<ComboBox>, 10> cmbPlusMinus;
  ComboBox cmbClass{"cmbClass"};
  ComboBox cmbArmType{"cmbArmType"};
  ComboBox cmbSkill{"cmbSkill"};
  editor::TabStrip TabStrip{"TabStrip"};
  ControlModel Picture1{"Picture1"};
  ControlModel Picture2{"Picture2"};
  ControlModel Picture3{"Picture3"};
  CommandButton cmdItemImage{"cmdItemImage"};
  CommandButton cmdIconImage{"cmdIconImage"};
  CommandButton cmdLinkUse{"cmdLinkUse"};
  std::array<CommandButton, 2> cmdSelectFX{CommandButton{"cmdSelectFX(0)"}, CommandButton{"cmdSelectFX(1)"}};
  std::array<CommandButton, 2> cmdHearFX{CommandButton{"cmdHearFX(0)"}, CommandButton{"cmdHearFX(1)"}};
  CommandButton Label4{"Label4"};
  Label lblUseID{"lblUseID"};
  CheckBox chkRecharge{"chkRecharge"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  qt::QtPictureBox* picItemImage = nullptr;
  qt::QtPictureBox* picItemIcon = nullptr;
  clsDirectDraw ImageSurface;
  clsDirectDraw IconSurface;

  // The activation (Form_Activate), called by the opener at the showing and after each of
  // this dialog's pickers: fills the controls once per opening.
  void Activate();
  void cmdAccept_Click();
  void cmdCancel_Click();
  void cmdItemImage_Click();
  void cmdIconImage_Click();
  void cmdSelectFX_Click(int16_t Index);
  void cmdHearFX_Click(int16_t Index);
  void cmdLinkUse_Click();
  void cmbSkill_Click();
  void TabStrip_Click();
  void txtName_Change();
  void txtDescribe_Change();
  void Label4_Click();
  void DrawItemImage();
  void DrawItemIcon();
  void UpdateAcceptButton(bool& Enabled);
  void Form_Load() override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;

  // Set by the widgets: the focus into the name box.
  std::function<void()> FocusName;

 private:
  void MakeWidgets();
  void FillNew();
  void FillExisting();
  void FillSkillBox();
  void PaintPreview(qt::QtPictureBox* box, clsDirectDraw& surface, int32_t size);
  bool NameRefused();
  int32_t EditedIndex() const;
  void SetSigned(int16_t index, int32_t value);
  int16_t Signed(int16_t index) const;

  EditorContext& ctx_;
  // The record the filled controls came from (an existing item), to keep what they lack.
  int32_t edited_index_ = -1;
};

}  // namespace velna::editor
