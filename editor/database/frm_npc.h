#pragma once
#include <array>
#include <memory>
#include <vector>

#include "editor/database/value_row.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"
#include "editor/shell/forms/toolbar.h"
#include "engine/directdraw/cls_direct_draw.h"

class QFrame;
class QWidget;

namespace velna {
class clsLayer5;
struct NPCRecord;
}  // namespace velna
namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;

// The tick pictures of the loot lists: 17 ticked, 16 not.
inline constexpr int16_t kTickedIcon = 17;
inline constexpr int16_t kUntickedIcon = 16;

// The NPC definition dialogue: four tabs (general, movement pattern, battle, loot), fifteen
// value pairs, the picture preview in which the collision box is dragged, and the pickers
// for the picture, the events and the sounds. EditNPCRecord fills it from a record and reads
// it back. Its Tag: "CANCEL" set by the caller, "INIT" on activation, "ACCEPT" or "CANCEL"
// when it hides; the close box counts as Cancel.
class frmNPC : public Form {
 public:
  explicit frmNPC(EditorContext& ctx);
  ~frmNPC() override;

  editor::TabStrip TabStrip{"TabStrip"};
  TextBox txtName{"txtName"};
  ComboBox cmbInitDirection{"cmbInitDirection"};
  ComboBox cmbMovementType{"cmbMovementType"};
  ComboBox cmbAttribute{"cmbAttribute"};
  ComboBox cmbItem{"cmbItem"};
  ComboBox cmbSkill{"cmbSkill"};
  ComboBox cmbDelegate{"cmbDelegate"};
  ValueRows Values;  // txtValue(0 .. 14), hsValue(0 .. 14)
  CheckBox chkVisible{"chkVisible"};
  CheckBox chkSelfCrash{"chkSelfCrash"};
  CheckBox chkAutoAttention{"chkAutoAttention"};
  CheckBox chkHostile{"chkHostile"};
  CheckBox chkHoldDie{"chkHoldDie"};
  CommandButton cmdCharImage{"cmdCharImage"};
  CommandButton cmdLinkCrash{"cmdLinkCrash"};
  CommandButton cmdLinkSurvey{"cmdLinkSurvey"};
  CommandButton cmdLinkActiveCrash{"cmdLinkActiveCrash"};
  CommandButton cmdLinkDeath{"cmdLinkDeath"};
  std::array<CommandButton, 2> cmdHearFX{CommandButton{"cmdHearFX(1)"}, CommandButton{"cmdHearFX(2)"}};
  std::array<CommandButton, 2> cmdSelectFX{CommandButton{"cmdSelectFX(1)"}, CommandButton{"cmdSelectFX(2)"}};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  Label lblCrashID{"lblCrashID"};
  Label lblSurveyID{"lblSurveyID"};
  Label lblActiveCrashID{"lblActiveCrashID"};
  Label lblDeathID{"lblDeathID"};
  Label Label4{"Label4"};
  Label Label3{"Label3"};
  OptionButton optDefault{"optDefault"};
  OptionButton optType{"optType"};
  OptionButton optSpec{"optSpec"};
  ListView lvMovementPattern{"lvMovementPattern"};
  ListView lvItemType{"lvItemType"};
  ListView lvItemSpec{"lvItemSpec"};
  editor::Toolbar Toolbar{"Toolbar"};
  // The captions the enabling rules switch: the battle labels, the frame's four and the loot
  // tab's four; the six divider lines' colour (window text when on, grey otherwise).
  std::vector<std::unique_ptr<Label>> BattleLabels;
  std::vector<std::unique_ptr<Label>> ManualLabels;
  std::vector<std::unique_ptr<Label>> LootLabels;
  std::array<bool, 6> Line1Dark{};
  qt::QtPictureBox* picCharImage = nullptr;
  clsLayer5& NPCDraggerLayer() { return *dragger_; }
  clsDirectDraw PreviewSurface;
  bool AreaLocked = false;

  // Fills the controls from a record (loading steps of EditNPCRecord) and reads them back.
  void FillFrom(NPCRecord& Record, bool LockArea, int32_t OthersCount);
  void StoreInto(NPCRecord& Record) const;

  void RefreshPatternToolbar();
  void RefreshEventLabels();
  void RefreshControlStates();
  void RefreshCaption();
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  // Enter accepts (or presses the focused button), Esc cancels.
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void TabStrip_Click();
  void cmbSkill_Click();
  void cmdCharImage_Click();
  void cmdLink_Click(CommandButton& Button, const char* Prompt);
  void cmdSelectFX_Click(int16_t Index);  // 1 hit, 2 death
  void cmdHearFX_Click(int16_t Index);
  void Label4_Click();
  void Label3_Click();
  void ToggleTick(ListView& List);
  void cmdAccept_Click();
  void cmdCancel_Click();

 protected:
  // The two red notes answer a click.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MakeWidgets();
  void RebuildPreview();
  Label& NewLabel(std::vector<std::unique_ptr<Label>>& group, const char* caption, QWidget* parent, int32_t left,
                  int32_t top, int32_t width);

  EditorContext& ctx_;
  std::unique_ptr<clsLayer5> dragger_;
  std::array<QWidget*, 4> pages_{};
  std::array<QFrame*, 6> lines_{};
  QWidget* name_box_ = nullptr;
  bool filling_ = false;
};

}  // namespace velna::editor
