#include "editor/shell/windows/frm_view_windows.h"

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

frmTempleteInfo::frmTempleteInfo(EditorContext& ctx) : Form(ctx.Kit, "frmTempleteInfo", Qt::Dialog) {
  resize(420, 360);
  picTiles = AddPictureBox(ctx.Kit, this, "picTiles", {120, 120, 5400, 4200});
  vsTiles = AddScrollBar(ctx.Kit, this, "vsTiles", true, {5520, 120, 255, 4200});
  hsTiles = AddScrollBar(ctx.Kit, this, "hsTiles", false, {120, 4320, 5400, 255});
}

frmSkillModify::frmSkillModify(EditorContext& ctx) : Form(ctx.Kit, "frmSkillModify", Qt::Dialog) {
  resize(640, 480);
  picTest = AddPictureBox(ctx.Kit, this, "picTest", {120, 120, 4800, 3600});
  for (int i = 0; i < 4; ++i) {
    const std::string name = "picFloatImage" + std::to_string(i);
    picFloatImage[i] = AddPictureBox(ctx.Kit, this, name.c_str(), {5100 + 0, 120 + i * 1080, 960, 960});
  }
}

}  // namespace velna::editor
