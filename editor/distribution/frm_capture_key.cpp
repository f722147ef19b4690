#include "editor/distribution/frm_capture_key.h"

#include <QLabel>

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/form_parts.h"
#include "engine/keys/cls_di_key.h"

namespace velna::editor {

namespace {

QLabel* Text(QWidget* parent, const char* text, Twips at) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setWordWrap(true);
  Place(*l, at);
  return l;
}

}  // namespace

frmCaptureKey::frmCaptureKey(EditorContext& ctx) : Form(ctx.Kit, "frmCaptureKey", Qt::Dialog), ctx_(ctx) {
  Caption("키 설정 변경");
  KeyPreview = true;
  resize(360, 130);
  Text(this, "사용하고 싶은 키보드의 키를 누르십시오...", {240, 240, 5000, 300});
  Text(this, "(이 기능을 사용자가 사용할 수 없도록 하려면 키보드의 키를 누르지 말고 이 창을 닫으십시오)",
       {240, 720, 5000, 900});
}

void frmCaptureKey::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  if (VirtualKeyMode) {
    // Stored 0 would read back as the default: such a key is no answer.
    if (KeyCode == 0) return;
    Tag = std::to_string(KeyCode);
    KeyCode = 0;
    Hide();
    return;
  }
  KeyCode = 0;
  clsDIKey& keyboard = ctx_.State.DIKey();
  int16_t down = 0;
  // The last one down wins: with several keys held, the highest code.
  for (int16_t code = 1; code < 256; ++code)
    if (keyboard.KeyStatus(code)) down = code;
  if (down == 0) return;
  Tag = std::to_string(down);
  Hide();
}

void frmCaptureKey::Form_QueryUnload(bool& /*Cancel*/, int16_t /*UnloadMode*/) { Tag.clear(); }

std::optional<int16_t> CaptureKey(EditorContext& ctx, bool VirtualKeyMode, Form* Owner) {
  frmCaptureKey& f = ctx.Forms.Get<frmCaptureKey>();
  f.VirtualKeyMode = VirtualKeyMode;
  f.Tag.clear();
  if (ctx.Modal().ShowModal(f, Owner) == ModalResult::AlreadyVisible) return std::nullopt;
  if (f.Tag.empty()) return std::nullopt;
  return static_cast<int16_t>(std::stoi(f.Tag));
}

}  // namespace velna::editor
