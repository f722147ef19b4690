#include "editor/shell/windows/frm_view_windows.h"

#include <QPushButton>

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

// Hands the canvas's mouse events to the picker's handlers.
class frmSelectPosition::CanvasSink final : public ui::PictureBoxEvents {
 public:
  explicit CanvasSink(frmSelectPosition& form) : form_(form) {}
  void MouseDown(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/) override {
    form_.picTiles_MouseDown();
  }
  void MouseMove(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/) override {
    form_.picTiles_MouseMove();
  }

 private:
  frmSelectPosition& form_;
};

frmSelectPosition::frmSelectPosition(EditorContext& ctx)
    : Form(ctx.Kit, "frmSelectPosition", Qt::Dialog), ctx_(ctx), canvas_(std::make_unique<CanvasSink>(*this)) {
  Caption("위치 선택 ");
  resize(520, 420);
  picTiles = AddPictureBox(ctx.Kit, this, "picTiles", {120, 120, 7200, 5400});
  vsTiles = AddScrollBar(ctx.Kit, this, "vsTiles", true, {7320, 120, 255, 5400});
  hsTiles = AddScrollBar(ctx.Kit, this, "hsTiles", false, {120, 5520, 7200, 255});
  cmdPick.Caption("선택");
  cmdCancel.Caption("취소");
  // Mouse buttons: the space bar is the whole map's, never a press of a focused button.
  AddButton(ctx.Kit, this, cmdPick, {4800, 5880, 1200, 360})->setFocusPolicy(Qt::NoFocus);
  AddButton(ctx.Kit, this, cmdCancel, {6120, 5880, 1200, 360})->setFocusPolicy(Qt::NoFocus);
  cmdPick.Click = [this] { picTiles_DblClick(); };
  cmdCancel.Click = [this] { Cancel(); };
  // Esc and the space bar reach the window whichever control has the keyboard.
  KeyPreview = true;
  picTiles->AddSink(canvas_.get());
  picTiles->DblClick = [this] { picTiles_DblClick(); };
  picTiles->Paint = [this] { picTiles_Paint(); };
}

frmSelectPosition::~frmSelectPosition() {
  if (picTiles) {
    picTiles->RemoveSink(canvas_.get());
    picTiles->DblClick = nullptr;
    picTiles->Paint = nullptr;
  }
}

void frmSelectPosition::HearAfterView() {
  picTiles->RemoveSink(canvas_.get());
  picTiles->AddSink(canvas_.get());
}

}  // namespace velna::editor
