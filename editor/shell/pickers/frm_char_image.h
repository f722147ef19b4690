#pragma once
#include <cstdint>
#include <memory>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "engine/directdraw/cls_direct_draw.h"

namespace velna {
class clsCharacters;
}

namespace velna::qt {
class QtPictureBox;
class QtScrollBar;
}  // namespace velna::qt

namespace velna::editor {

class EditorContext;
class PictureBoxKeys;

// The character image picker: the thumbnails of every character sheet in a grid (the view
// that loading the sheets binds to picChars / vsChars) and a preview of the selected one
// that the arrow keys turn and step. Tag answers the chosen image's index, or "-1".
class frmCharImage : public Form {
 public:
  explicit frmCharImage(EditorContext& ctx);
  ~frmCharImage() override;

  qt::QtPictureBox* picChars = nullptr;
  qt::QtScrollBar* vsChars = nullptr;
  qt::QtPictureBox* picCharImage = nullptr;
  qt::QtScrollBar* vsImageLine = nullptr;
  TextBox txtImageLine{"txtImageLine"};
  Label lblImageLine{"lblImageLine"};
  Label lblImageLineUnit{"lblImageLineUnit"};
  Label fraPreview{"fraPreview"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  std::unique_ptr<clsCharacters> PreviewCharacter;
  clsDirectDraw PreviewSurface;
  int32_t PreviewDirection = 1;  // 1 south, 2 north, 3 west, 4 east
  uint8_t PreviewFrame = 0;      // 0 .. 3
  // The control the window last handed the focus to (the keys go there).
  QWidget* FocusTarget = nullptr;

  void Form_Load() override;
  void Form_Activate() override;
  // The close box is a cancel: the opener reads an empty Tag.
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  // Esc is the cancel button's, whichever control has the keys.
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  // The thumbnail grid's selection changed (a click, a key, the window's activation).
  void SelectionChanged();
  void DrawPreview();
  // The thumbnails, drawn whenever the window shows or uncovers them.
  void DrawGrid();
  void picCharImage_KeyDown(int16_t KeyCode, int16_t Shift);
  void picChars_KeyDown(int16_t KeyCode);
  void Accept();

 private:
  class LineBar;
  // The selected thumbnail's image index, or -1 past the last image.
  int32_t SelectedImage() const;
  int32_t ImageLine() const;
  void MoveFocus(QWidget* to);

  EditorContext& ctx_;
  std::unique_ptr<PictureBoxKeys> grid_keys_;
  std::unique_ptr<PictureBoxKeys> preview_keys_;
  std::unique_ptr<LineBar> line_bar_;
};

}  // namespace velna::editor
