// The list keys: the selection bar of the open menu page's list moves one row when the up
// or down key goes down and, held, repeats as a keyboard does, never more than once a frame.
#include "runtime/world/list_keys.h"

#include "platform/sys/clock.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/widgets/cls_lists.h"

namespace velna::runtime {
namespace {

constexpr int16_t kNoStroke = -1;
// A keyboard's usual auto-repeat: half a second before the first repeat, then about 30 a
// second (so one row each 45 ms frame).
constexpr int64_t kRepeatDelayMs = 500;
constexpr int64_t kRepeatEveryMs = 33;

// The list of the open page that the list keys move, if any.
bool PageList(const RuntimeContext& ctx, MenuList& list) {
  switch (ctx.Ui.MenuPage) {
    case 1: list = MenuList::Skills; break;
    case 2: case 4: list = MenuList::Inventory; break;
    case 3: list = MenuList::Shop; break;
    default: return false;
  }
  // The item information box holds the inventory and shop lists still.
  return list == MenuList::Skills || !ctx.Ui.ItemInfoShown;
}

int16_t HeldStroke(RuntimeContext& ctx) {
  if (BindingHeld(ctx, binding::kHoldFacing)) return kNoStroke;
  if (BindingHeld(ctx, binding::kListUp)) return kListUpStroke;
  if (BindingHeld(ctx, binding::kListDown)) return kListDownStroke;
  return kNoStroke;
}

}  // namespace

void ReadListKeys(RuntimeContext& ctx) {
  InputState& in = ctx.Input;
  MenuList list = MenuList::Skills;
  const int16_t stroke = PageList(ctx, list) ? HeldStroke(ctx) : kNoStroke;
  if (stroke == kNoStroke) {
    in.ListKeyDown = kNoStroke;
    return;
  }
  const int64_t now = ctx.Clock().NowMs();
  if (stroke != in.ListKeyDown) {
    in.ListKeyDown = stroke;
    in.ListKeyRepeatMs = now + kRepeatDelayMs;
  } else if (now >= in.ListKeyRepeatMs) {
    in.ListKeyRepeatMs = now + kRepeatEveryMs;
  } else {
    return;
  }
  ctx.Systems.ListKeyStroke(ctx, list, stroke);
}

}  // namespace velna::runtime
