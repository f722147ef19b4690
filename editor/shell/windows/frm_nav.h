#pragma once
#include <cstdint>

#include "editor/shell/forms/form.h"
#include "editor/shell/forms/status_bar.h"
#include "platform/ui/picture_box.h"

class QStatusBar;
class QLabel;

namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;

// The navigator window "맵 전체보기": the picture of the whole map, centred, and the status
// bar with the map's size and its NPC count. Dragging with the left button in the picture
// scrolls the main view. The drawing is the navigator's (mapeditor/canvas/navigator.h).
class frmNav : public Form, private ui::PictureBoxEvents {
 public:
  explicit frmNav(EditorContext& ctx);
  ~frmNav() override;

  qt::QtPictureBox* picNav = nullptr;
  StatusBar StatusBar1{"StatusBar1"};
  // The left button went down in the picture and is not released yet.
  bool Dragging = false;
  // No place was stored: the first showing places the window by the main window's.
  bool FirstPlacePending = false;

  // The inner size and the status bar's height, in pixels.
  int32_t ScaleWidth() const;
  int32_t ScaleHeight() const;
  int32_t StatusBarHeight() const;
  // Sizes the picture to the image and centres it over the status bar.
  void PlacePicture(int32_t width, int32_t height);

  void Form_Resize() override;
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void Form_Unload(bool& Cancel) override;
  void Form_MouseUp(int16_t Button);
  void picNav_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void picNav_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void picNav_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  void picNav_Paint();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override { picNav_MouseDown(Button, Shift, X, Y); }
  void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override { picNav_MouseMove(Button, Shift, X, Y); }
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override { picNav_MouseUp(Button, Shift, X, Y); }
  void LayOutStatusBar();
  void RebuildAfterResize();
  void BackToMainWindow();

  EditorContext& ctx_;
  QStatusBar* status_ = nullptr;
  QLabel* panels_[2] = {};
  bool rebuild_queued_ = false;
};

}  // namespace velna::editor
