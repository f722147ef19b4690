#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "editor/database/value_row.h"
#include "editor/distribution/frm_pos_set_model.h"
#include "editor/shell/file_dialogue.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

class EditorContext;

// The custom colours a new dialog hands the colour dialogue.
inline constexpr std::array<int32_t, 16> kInitialCustomColors = {
    0x80FF, 0x4080, 0xFFC0C0, 0xFF0000, 0xFFFF,   0x8080,   0xFF,     0x80,
    0x808080, 0x08000801, 0xFF80FF, 0x800080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

// "화면 구성 요소 편집": one screen component's position, size, font, colours, alignment,
// docking side, visibility and window options. Only the fields that apply to the component
// are shown. Hidden by its buttons (Tag "OK" or ""); the close box ends the instance
// (Destroyed), so its owner makes a new one with the initial custom colours next time.
class frmPosSet : public Form {
 public:
  explicit frmPosSet(EditorContext& ctx);

  CheckBox chkVisible{"chkVisible"};
  // Rows 0 X, 1 Y, 2 width, 3 height, 7 font size.
  ValueRows Rows;
  ComboBox cmbFontName{"cmbFontName"};
  ComboBox cmbFont{"cmbFont"};
  CommandButton cmdBackColor{"cmdBackColor"};
  CommandButton cmdForeColor{"cmdForeColor"};
  CommandButton cmdColor3{"cmdColor3"};
  CommandButton cmdColor4{"cmdColor4"};
  CommandButton cmdColor5{"cmdColor5"};
  ComboBox cmbAlign{"cmbAlign"};
  ComboBox cmbContainer{"cmbContainer"};
  CheckBox chkPause{"chkPause"};
  CheckBox chkInitShow{"chkInitShow"};
  FrameControl fraPosition{"fraPosition"};
  FrameControl fraShape{"fraShape"};
  FrameControl fraEtc{"fraEtc"};
  Label lblX{"lblX"}, lblY{"lblY"}, lblWidth{"lblWidth"}, lblHeight{"lblHeight"};
  Label lblFontName{"lblFontName"}, lblFont{"lblFont"}, lblFontSize{"lblFontSize"};
  Label lblColor1{"lblColor1"}, lblColor2{"lblColor2"}, lblColor3{"lblColor3"}, lblColor4{"lblColor4"},
      lblColor5{"lblColor5"};
  Label lblAlign{"lblAlign"}, lblContainer{"lblContainer"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  clsFileDialogue ColorDialog;
  std::array<int32_t, 16> CustomColors = kInitialCustomColors;
  // Set when the close box ended the dialog.
  bool Destroyed = false;

  // Shows the entry's values in the fields that apply to it and names it in the caption;
  // `Skin` is the size a newly chosen docking side takes.
  void Fill(const ScreenComponentRecord& Entry, std::optional<SkinSize> Skin);
  // The values as the author left them; a list showing nothing keeps the stored position.
  PosSetValues Shown();

  void chkVisible_Click();
  void cmdColor_Click(CommandButton& Button);
  void cmdAccept_Click();
  void cmdCancel_Click();
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;

  // The five colour buttons and their labels, BackColor first.
  std::array<CommandButton*, 5> ColorButtons() {
    return {&cmdBackColor, &cmdForeColor, &cmdColor3, &cmdColor4, &cmdColor5};
  }
  std::array<Label*, 5> ColorLabels() { return {&lblColor1, &lblColor2, &lblColor3, &lblColor4, &lblColor5}; }

 private:
  void MakeWidgets();
  EditorContext& ctx_;
  ScreenComponentRecord editing_;
  std::optional<SkinSize> skin_;
};

}  // namespace velna::editor
