#pragma once
#include <cstdint>
#include <optional>

#include "editor/shell/forms/form.h"

namespace velna::editor {

class EditorContext;

// "키 설정 변경": waits for one key. In window-key mode the key event's code is the answer;
// in scan-code mode the keyboard state is read at the key event and the highest scan code
// down is the answer. Tag holds the answer as decimal text, empty when closed without a key.
class frmCaptureKey : public Form {
 public:
  explicit frmCaptureKey(EditorContext& ctx);
  bool VirtualKeyMode = false;
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;

 private:
  EditorContext& ctx_;
};

// Shows the capture window modally over Owner; the captured code, or nothing when the author
// closed it without a key. Never 0: a key the window cannot name keeps it waiting.
std::optional<int16_t> CaptureKey(EditorContext& ctx, bool VirtualKeyMode, Form* Owner);

}  // namespace velna::editor
