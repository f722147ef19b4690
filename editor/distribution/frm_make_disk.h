#pragma once
#include <array>
#include <filesystem>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

class QLineEdit;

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
  // Entering a box selects its whole text.
  void txtGameName_GotFocus();
  void txtDest_GotFocus();
  void txtVolume_GotFocus();

  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;

 private:
  Label& VolumeCaption() { return Label1[4]; }
  Label& VolumeUnit() { return Label1[5]; }

  EditorContext& ctx_;
  QLineEdit* game_name_box_ = nullptr;
  QLineEdit* dest_box_ = nullptr;
  QLineEdit* volume_box_ = nullptr;
};

// The File menu's "게임 디스크 작성 (&D)...": the window, modal over the main window.
void mnuMakeDisk_Click(EditorContext& ctx);

}  // namespace velna::editor
