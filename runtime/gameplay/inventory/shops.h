#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace velna::runtime {

class RuntimeContext;

inline constexpr size_t kShopItems = 20;

// STORE: lists the named items (empty names skipped; an unknown name is reported and left
// out; an item whose get hook refuses is not listed) with their prices in the inventory
// window as menu page 3, and runs 45 ms frames until the page closes. StorePageKeyDown
// (declared with the interface) handles its keys: buying adds the item first and charges
// only when it was added.
void OpenShopBuy(RuntimeContext& ctx, const std::array<std::string, kShopItems>& Items);

// SELLSTORE: the player's inventory as menu page 4 until it closes; an empty inventory
// only says so. SellPageKeyDown pays half the price (rounded down) once the piece has left
// the record.
void OpenShopSell(RuntimeContext& ctx);

// The key handlers of the shop's buy and sell pages.
void StorePageKeyDown(RuntimeContext& ctx, int16_t KeyCode);
void SellPageKeyDown(RuntimeContext& ctx, int16_t KeyCode);

}  // namespace velna::runtime
