/*
 * Shows the runtime's critical message box and applies small changes to battle mode, map focus and
 * view mode. The box keeps ModalSuspend set while it is open. Focus and view mode change nothing
 * when their character or map layer is missing.
 */
#include "runtime/core/small_services.h"

#include "engine/characters/cls_characters.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {

// Exit code 0 is what a signal during the box ends the program with.
void ShowRuntimeMessage(RuntimeContext& ctx, std::string_view Text) { ShowRuntimeMessageBeforeEnd(ctx, Text, 0); }

void ShowRuntimeMessageBeforeEnd(RuntimeContext& ctx, std::string_view Text, int ExitCode) {
  ctx.Run.ModalSuspend = true;
  // Cleared however the box ends, so an end that unwinds through here leaves no stale flag.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{ctx.Run.ModalSuspend};
  ctx.MessageBoxes().ShowBeforeEnd(ExitCode, Text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kRuntimeTitle);
}

void SetBattleMode(RuntimeContext& ctx, bool Flag) {
  ctx.Game.BattleMode = Flag;
  // The mode is stored even when slot 0 has no character; just the mark is skipped.
  if (clsCharacters* player = CharacterInSlot(ctx, 0)) player->VisibleCharMark(Flag);
  if (Flag) ctx.Calls.DrawPlayerMark(ctx);
}

void FocusCharacter(RuntimeContext& ctx) {
  const int16_t i = ctx.Map.FocusedCharacter;
  auto& characters = ctx.Engine.Characters;
  if (i < 0 || static_cast<size_t>(i) >= characters.size() || !characters[static_cast<size_t>(i)]) return;
  characters[static_cast<size_t>(i)]->SetFocus();
}

void UpdateRunningMode(RuntimeContext& ctx) {
  clsLayer5* view = ctx.Map.MapLayer.get();
  if (!view) return;
  // Both sides must match: a 640 x 400 clip gives mode 1.
  const bool full = view->ClipWidth() == kScreenWidth && view->ClipHeight() == kScreenHeight;
  view->RunningMode(full ? 0 : 1);
}

}  // namespace velna::runtime
