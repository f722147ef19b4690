// The list keys: the selection bar of the open menu page's list moves one row per frame
// while the up or down key is held.
#include "runtime/world/list_keys.h"

#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/startup/key_bindings.h"

namespace velna::runtime {
namespace {

constexpr int16_t kListUpStroke = 0;
constexpr int16_t kListDownStroke = 1;

}  // namespace

void ReadListKeys(RuntimeContext& ctx) {
  MenuList list;
  switch (ctx.Ui.MenuPage) {
    case 1: list = MenuList::Skills; break;
    case 2: case 4: list = MenuList::Inventory; break;
    case 3: list = MenuList::Shop; break;
    default: return;
  }
  // The item information box holds the inventory and shop lists still.
  if (list != MenuList::Skills && ctx.Ui.ItemInfoShown) return;
  if (BindingHeld(ctx, binding::kHoldFacing)) return;
  if (BindingHeld(ctx, binding::kListUp)) {
    ctx.Systems.ListKeyStroke(ctx, list, kListUpStroke);
  } else if (BindingHeld(ctx, binding::kListDown)) {
    ctx.Systems.ListKeyStroke(ctx, list, kListDownStroke);
  }
}

}  // namespace velna::runtime
