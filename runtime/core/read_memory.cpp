/*
 * Reports a file read that ran out of memory to the log and the player, then ends the program by
 * exception.
 */
#include "runtime/core/read_memory.h"

#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"

namespace velna::runtime {

void EndOutOfMemory(RuntimeContext& ctx, const std::string& file) {
  const std::string text = "메모리가 부족하여 파일을 읽을 수 없습니다 : " + file;
  ctx.Log("out of memory reading " + file);
  ctx.MessageBoxes().ShowBeforeEnd(1, text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kRuntimeTitle);
  // Unwinding from here is what keeps the noreturn promise ReadingFile relies on.
  throw sys::ProgramEnd(1, text);
}

}  // namespace velna::runtime
