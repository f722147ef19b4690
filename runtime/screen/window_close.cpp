// Closing and repainting the game window.
#include "runtime/screen/window_close.h"

#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/screen/window_input.h"

namespace velna::runtime {

// The game ends at once: nothing is saved and nothing more is asked; what start-up changed
// on the machine is still put back as the program ends.
void Form_Unload(RuntimeContext& ctx) {
  if (!ctx.Run.FullScreen) {
    ctx.Run.ModalSuspend = true;
    const ui::MsgAnswer answer =
        ctx.MessageBoxes().Show("종료하겠습니다.", ui::MsgIcon::Question, ui::MsgButtons::OkCancel, kRuntimeTitle);
    ctx.Run.ModalSuspend = false;
    if (answer != ui::MsgAnswer::Ok) return;
  }
  ctx.Run.QuitRequested = true;
  throw sys::ProgramEnd(0, "game window closed");
}

void Form_Paint(RuntimeContext& ctx) {
  clsDirectDraw* primary = ctx.Screen.PrimarySurface.get();
  if (ctx.Run.FullScreen && primary && primary->IsLost() != 0) primary->Restore();
}

}  // namespace velna::runtime
