// The inventory window's five equipment slots, an icon and a name each.
#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

// Slot k uses component 11 + k for its icon and 16 + k for its name, so slot 4 ends at components
// 15 and 20.
constexpr size_t kFirstIconComponent = 11;
constexpr size_t kFirstNameComponent = 16;
constexpr int32_t kIcon = 16;

}  // namespace

void DrawEquipmentSlots(RuntimeContext& ctx) {
  for (uint8_t k = 0; k < kEquipmentSlots; ++k) {
    // The record keeps names, not table indexes, so each redraw looks the item up again; an empty
    // name skips the search and passes -1.
    const std::string& name = ctx.Game.PlayerRecords[0].Equipment[k];
    DrawEquipmentSlot(ctx, name.empty() ? int16_t{-1} : FindItemIndex(ctx, name), k);
  }
}

// Slot counts from 0 here, while EquipSelectedItem and UnequipSlot take 1 to 5 and subtract one.
void DrawEquipmentSlot(RuntimeContext& ctx, int16_t ItemIndex, uint8_t Slot) {
  if (Slot >= kEquipmentSlots) return;
  ResourceState& r = ctx.Resources;
  clsTarvexLabel& L = ctx.Gameplay.EquipNameLabels[Slot];
  const ScreenComponentRecord& N = Component(ctx, kFirstNameComponent + Slot);
  const ScreenComponentRecord& P = Component(ctx, kFirstIconComponent + Slot);
  clsDirectDraw* window = r.InventoryWindowSurface.get();
  // An index outside the items shows as an empty slot.
  const int16_t i = ItemExists(ctx, ItemIndex) ? ItemIndex : int16_t{-1};
  if (window && r.InventorySkin) {
    // The skin is copied back over the label's present rectangle before Caption gives it a new
    // text, otherwise a shorter name would leave the end of the longer one standing. A label
    // without a size has nothing to erase.
    if (L.Width() > 0 && L.Height() > 0)
      window->BLTFast(*r.InventorySkin, L.X(), L.Y(), L.Width(), L.Height(), L.X(), L.Y(), true);
    window->BLTFast(*r.InventorySkin, P.X, P.Y, kIcon, kIcon, P.X, P.Y, true);
  }
  if (ComponentVisible(N)) {
    if (window) UseComponentFont(ctx, *window, N);
    // An empty slot still sets and refreshes the label, with a single space as its text.
    L.Caption(i == -1 ? std::string(" ") : ctx.Game.Items[static_cast<size_t>(i)].Name);
    L.Refresh();
  }
  // For an empty slot the skin restored above is the whole picture, so no icon is drawn.
  if (i != -1 && ComponentVisible(P) && window && r.ItemIcons) {
    int16_t x = 0, y = 0;
    IconCellXY(ctx.Game.Items[static_cast<size_t>(i)].IconIndex, x, y);
    window->BLTFast(*r.ItemIcons, P.X, P.Y, kIcon, kIcon, x, y, true);
  }
}

}  // namespace velna::runtime
