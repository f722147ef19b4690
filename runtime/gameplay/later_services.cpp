// Stand-ins for the services of later parts (see later_services.h). A part that lands
// defines its function in its own file and removes the stand-in here.
#include "runtime/gameplay/later_services.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void DrawEquipmentSlots(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("DrawEquipmentSlots"); }
void SaveSlotMenu(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("SaveSlotMenu"); }
void LoadSlotMenu(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("LoadSlotMenu"); }

void CloseInventoryWindow(RuntimeContext& ctx) {
  ctx.Ui.MenuPage = 0;
  ctx.LogNotBuiltOnce("CloseInventoryWindow: undocking and its pause");
}

void CloseSkillsWindow(RuntimeContext& ctx) {
  ctx.Ui.MenuPage = 0;
  ctx.LogNotBuiltOnce("CloseSkillsWindow: undocking and its pause");
}

}  // namespace velna::runtime
