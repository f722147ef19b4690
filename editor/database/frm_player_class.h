#pragma once
#include <array>
#include <functional>
#include <memory>

#include "editor/database/value_row.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "gamedata/database/player_record.h"
#include "platform/ui/picture_box.h"

namespace velna {
class clsLayer5;
}
namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;

// "플레이어 캐릭터 초기설정": the eight player classes of the working copy EditPlayerClasses,
// one per tab, and below them the level-up table and bonus all classes share (the first
// class holds them). Every change on a class page is written into its working record at
// once; accept saves initchar.dat and rebuilds the dummy character from the first class.
// Value rows: 0 vital, 1 vital per level, 2 mana, 3 mana per level, 4 offense, 5 offense per
// level, 6 defense, 7 defense per level, 8 the selected weapon's mastery, 9 sight, 12 the
// bonus per level-up.
class frmPlayerCharacter : public Form, private ui::PictureBoxEvents {
 public:
  explicit frmPlayerCharacter(EditorContext& ctx);
  ~frmPlayerCharacter() override;

  editor::TabStrip TabStrip{"TabStrip"};
  TextBox txtName{"txtName"};
  ValueRows Rows;
  ListView lvArmMastery{"lvArmMastery"};
  ComboBox cmbPlusMinus{"cmbPlusMinus"};
  CommandButton cmdCharFace{"cmdCharFace"};
  CommandButton cmdCharImage{"cmdCharImage"};
  std::array<CommandButton, 2> cmdSelectFX{CommandButton{"cmdSelectFX(0)"}, CommandButton{"cmdSelectFX(1)"}};
  std::array<CommandButton, 2> cmdHearFX{CommandButton{"cmdHearFX(0)"}, CommandButton{"cmdHearFX(1)"}};
  CommandButton cmdSkills{"cmdSkills"};
  ListView lvExpTable{"lvExpTable"};
  CommandButton cmdExpModfy{"cmdExpModfy"};
  CommandButton cmdExpDefault{"cmdExpDefault"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  qt::QtPictureBox* picCharFace = nullptr;
  qt::QtPictureBox* picCharImage = nullptr;
  // The first frame of the class's sheet, shown under the collision box's grid.
  clsDirectDraw PreviewSurface;

  // The activation (Form_Activate): at every showing and after each of its pickers.
  void Activate();
  void TabStrip_Click();
  void ShowClass();
  void txtName_Change();
  void txtName_LostFocus();
  void lvArmMastery_ItemClick();
  void cmbPlusMinus_Click();
  void cmdCharFace_Click();
  void cmdCharImage_Click();
  void cmdSelectFX_Click(int16_t Index);
  void cmdHearFX_Click(int16_t Index);
  void cmdSkills_Click();
  void cmdExpModfy_Click();
  void cmdExpDefault_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();
  // Enter accepts (or presses the focused button), Esc cancels.
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void DrawFace();
  void DrawCharImage();
  // The collision box: PCDraggerLayer on picCharImage, or on another box (tests).
  clsLayer5& PCDraggerLayer() { return *dragger_; }
  void BindDragger(ui::PictureBox& box);
  void picCharImage_MouseUp();

  int32_t CurrentClass() const { return TabStrip.SelectedIndex() - 1; }

  std::function<void()> FocusName;

 private:
  void MakeWidgets();
  void Form_Load() override;
  void Store(int16_t index);
  void StoreMasteryRow();
  void TabCaption(int32_t tab);
  PlayerRecord& Current();
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;

  EditorContext& ctx_;
  std::unique_ptr<clsLayer5> dragger_;
  ui::PictureBox* dragger_box_ = nullptr;
};

// The menu's "플레이어 캐릭터(&P)...": initchar.dat read again, the working copy filled, the
// editor shown over the main window.
void mnuPlayerCharacter_Click(EditorContext& ctx);

}  // namespace velna::editor
