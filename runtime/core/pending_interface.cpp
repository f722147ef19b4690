// Stand-ins for the in-game interface (see pending_interface.h). A part that lands defines
// its function in its own file and removes the stand-in here.
#include "runtime/core/pending_interface.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void EndVisualSceneWait(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("EndVisualSceneWait"); }

void StorePageKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("StorePageKeyDown"); }
void SellPageKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("SellPageKeyDown"); }
// Until the side windows land, opening one opens its page (its keys work) without docking.
void OpenSkillsWindow(RuntimeContext& ctx) {
  ctx.Ui.MenuPage = 1;
  ctx.LogNotBuiltOnce("OpenSkillsWindow: docking and its pause");
}
void OpenInventoryWindow(RuntimeContext& ctx) {
  ctx.Ui.MenuPage = 2;
  ctx.LogNotBuiltOnce("OpenInventoryWindow: docking and its pause");
}
void OpenGameMenu(RuntimeContext& ctx, int16_t, int16_t) { ctx.LogNotBuiltOnce("OpenGameMenu"); }

void ActionKey(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ActionKey"); }
void GainExperience(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("GainExperience"); }

}  // namespace velna::runtime
