#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

class QLabel;

namespace velna::editor {

class EditorContext;

// A picture on the tip window that the mouse can touch: the two page buttons and the
// shortcut. It draws itself (lit or unlit) and hands the pointer's moves, presses, releases
// and clicks to the window.
class TipImage;

inline constexpr uint32_t kTipLabelWhite = 0xFFFFFF;
inline constexpr uint32_t kButtonFaceColor = 0x8000000F;  // the system's button face
inline constexpr uint32_t kShapeLinked = 0xFF;
inline constexpr uint32_t kShapeUnlinked = 0xC0C0C0;

// The tip of the day: one tip of Tips at a time, paged with two lighting buttons that click
// with a sound; each page stores LastTipCount at once. Tag answers "NORMAL" (Esc) or
// "Direct" (the tip's shortcut was clicked); the opener writes "Already" before showing it.
class frmTip : public Form {
 public:
  explicit frmTip(EditorContext& ctx);
  ~frmTip() override;

  Label lblTitle{"lblTitle"};
  Label lblAuthor{"lblAuthor"};
  Label lblCategory{"lblCategory"};
  Label lblRating{"lblRating"};
  std::array<Label, 7> lblTip;
  Label lblWholeTips{"lblWholeTips"};
  Label lblDirect{"lblDirect"};
  Label lblPrevious{"lblPrevious"};
  Label lblNext{"lblNext"};
  Label lbl1{"lbl1"};
  Label lbl10{"lbl10"};
  Label lbl100{"lbl100"};
  Label lbl1000{"lbl1000"};
  Label lblCount10000{"lblCount10000"};
  CheckBox Check1{"Check1"};
  // The shortcut's image and the frame around it (FillColor: &HFF linked, &HC0C0C0 not).
  ControlModel imgDirect{"imgDirect"};
  uint32_t ShapeColor = kShapeUnlinked;
  // The two button pictures: lit (imgOn) or unlit (imgOff); the labels' underline.
  bool PreviousLit = false;
  bool NextLit = false;
  bool PreviousUnderline = false;
  bool NextUnderline = false;

  void Form_Activate() override;
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void ShowCurrentTip();
  void imgNextCapture_Click();
  void imgPreviousCapture_Click();
  void imgNextCapture_MouseMove();
  void imgPreviousCapture_MouseMove();
  void imgNextCapture_MouseDown();
  void imgPreviousCapture_MouseDown();
  void imgNextCapture_MouseUp();
  void imgPreviousCapture_MouseUp();
  void Form_MouseMove();
  void imgDirect_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int32_t ShownTip() const;
  void Page();
  void PlaySound(const char* name);
  // The pictures and the labels' look follow the state.
  void Restyle();

  EditorContext& ctx_;
  TipImage* img_previous_ = nullptr;
  TipImage* img_next_ = nullptr;
  TipImage* img_direct_ = nullptr;
  QLabel* previous_label_ = nullptr;
  QLabel* next_label_ = nullptr;
  QWidget* shape_ = nullptr;
};

}  // namespace velna::editor
