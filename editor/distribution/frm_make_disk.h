#pragma once
#include <array>
#include <filesystem>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

namespace velna::editor {

class EditorContext;

// "게임 디스크 작성": names the game, picks the folder for the setup and one file or volumes,
// then builds the setup with the install builder. Stays loaded, so the last values return.
class frmMakeDisk : public Form {
 public:
  explicit frmMakeDisk(EditorContext& ctx);

  TextBox txtGameName{"txtGameName"};
  TextBox txtDest{"txtDest"};
  CommandButton cmdBrowse{"cmdBrowse"};
  OptionButton optSingle{"optSingle"};
  OptionButton optMulti{"optMulti"};
  TextBox txtVolume{"txtVolume"};
  std::array<Label, 10> Label1;
  CommandButton cmdView{"cmdView"};
  CommandButton cmdCancel{"cmdCancel"};

  // Stands for drive C: where the setup goes when the folder typed is none.
  std::filesystem::path HomeFolder;

  void cmdView_Click();
  void cmdBrowse_Click();
  void txtVolume_Change();

  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;

 private:
  Label& VolumeCaption() { return Label1[4]; }
  Label& VolumeUnit() { return Label1[5]; }

  EditorContext& ctx_;
};

// The File menu's "게임 디스크 작성 (&D)...": the window, modal over the main window.
void mnuMakeDisk_Click(EditorContext& ctx);

}  // namespace velna::editor
