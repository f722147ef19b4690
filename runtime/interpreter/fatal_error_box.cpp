#include "runtime/interpreter/fatal_error_box.h"

#include <string>

#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"

namespace velna::runtime {

void ShowFatalErrorBox(RuntimeContext& ctx, const std::string& Message) {
  ctx.Run.TriggerRunning = false;
  ctx.Run.ModalSuspend = true;
  std::string text = Message;
  text += "\r\n\r\n같은 오류가 되풀이되면 오류가 난 상황을 적어 게임 제작자에게 알려 주십시오.";
  text += "\r\n\r\n[재시도] 를 선택하면 게임을 계속 진행하실 수 있습니다.";
  text += "\r\n[취소] 를 선택하면 이대로 게임을 끝냅니다. 저장하지 않은 정보는 손실됩니다.";
  ui::MsgAnswer answer =
      ctx.MessageBoxes().Show(text, ui::MsgIcon::Critical, ui::MsgButtons::RetryCancel, kRuntimeTitle);
  ctx.Run.ModalSuspend = false;
  // Ending goes through the normal shutdown, so what start-up changed is put back; nothing
  // of the game is saved.
  if (answer != ui::MsgAnswer::Retry) throw sys::ProgramEnd(1, "fault: " + Message);
}

}  // namespace velna::runtime
