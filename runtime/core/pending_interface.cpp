// Stand-ins for the in-game interface (see pending_interface.h). A part that lands defines
// its function in its own file and removes the stand-in here.
#include "runtime/core/pending_interface.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void EndVisualSceneWait(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("EndVisualSceneWait"); }

void SkillsPageKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("SkillsPageKeyDown"); }
void InventoryPageKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("InventoryPageKeyDown"); }
void StorePageKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("StorePageKeyDown"); }
void SellPageKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("SellPageKeyDown"); }
void SystemMenuKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("SystemMenuKeyDown"); }
void OpenSkillsWindow(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("OpenSkillsWindow"); }
void OpenInventoryWindow(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("OpenInventoryWindow"); }
void OpenGameMenu(RuntimeContext& ctx, int16_t, int16_t) { ctx.LogNotBuiltOnce("OpenGameMenu"); }
void ShowUserMenu(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ShowUserMenu"); }

void ActionKey(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ActionKey"); }
bool UseItem(RuntimeContext& ctx, int16_t) {
  ctx.LogNotBuiltOnce("UseItem");
  return false;
}
void SelectInventoryItem(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("SelectInventoryItem"); }
void GainExperience(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("GainExperience"); }
void DrawMoneyLabel(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("DrawMoneyLabel"); }

}  // namespace velna::runtime
