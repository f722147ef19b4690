// The shop's buy and sell pages: the lists, their frame pump and their keys.
#include "runtime/gameplay/inventory/shops.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/sys/clock.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/quiet_passes.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/widgets/menu_page_lists.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/screen_components.h"
#include "runtime/core/small_services.h"
#include "runtime/screen/window_input.h"
#include "runtime/world/world_lookups.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/gameplay/basic_sound.h"
#include "runtime/widgets/cls_lists.h"

namespace velna::runtime {
namespace {


constexpr uint8_t kBuyPage = 3;
constexpr uint8_t kSellPage = 4;
constexpr int16_t kFullInventory = 999;
constexpr int16_t kNothingLeftSeconds = 50;

// The numbers from here to kNothingToSell are indexes given to Caption; the texts themselves are
// data, so a caption moved in that table needs its index changed here too.
constexpr size_t kCurrencyCaption = 4;
constexpr size_t kBuyPrompt = 2;
constexpr size_t kSellPrompt = 3;
constexpr size_t kInventoryFull = 80;
constexpr size_t kBuyYes = 81;
constexpr size_t kBuyNo = 82;
constexpr size_t kBuyQuestion = 83;
constexpr size_t kTooLittleMoney = 84;
constexpr size_t kBought = 85;
constexpr size_t kCannotSell = 86;
constexpr size_t kSellYes = 87;
constexpr size_t kSellNo = 88;
constexpr size_t kSellQuestion = 89;
constexpr size_t kSold = 90;
constexpr size_t kNothingToSell = 91;

void SayInShop(RuntimeContext& ctx, const std::string& Text) { ShowItemWindowMessage(ctx, Text); }
// Looks an item up by name and returns null for an unknown one. The index is tested by ItemExists
// before the cast to size_t, because a failed lookup may not give a usable index. The pointer
// reaches into ctx.Game.Items, so Buy and Sell copy the price and sound out of it before they run
// a menu or an item hook.
const ItemRecord* ItemNamed(RuntimeContext& ctx, const std::string& Name) {
  const int16_t i = FindItemIndex(ctx, Name);
  return ItemExists(ctx, i) ? &ctx.Game.Items[static_cast<size_t>(i)] : nullptr;
}

// Puts the bare skin back over the window, which also wipes the list, the slots, the money and the
// message. Callers therefore call this first and then redraw those parts on top. Without a surface
// or a skin nothing happens.
void RedrawShopWindow(RuntimeContext& ctx) {
  ResourceState& r = ctx.Resources;
  if (r.InventoryWindowSurface && r.InventorySkin) r.InventoryWindowSurface->BLTFast(*r.InventorySkin, 0, 0);
}

// The question in the menu window; true when the first item was chosen.
bool AskYes(RuntimeContext& ctx, const std::string& Yes, const std::string& No, const std::string& Title) {
  InterfaceState& ui = ctx.Ui;
  std::vector<std::string> items{Yes, No};
  // A result other than 0 means no menu to run, and it counts as a No.
  if (ctx.Interface.ShowMenuWindow(ctx, items, Title, 0, false, false, false) != 0) return false;
  // Cleared before the menu runs, so that a cancel left from an earlier menu is not taken for the
  // answer to this one.
  ui.MenuCancelled = false;
  // Selections count from 1: Yes is 1 and No is 2. A menu that ended early or was cancelled is a
  // No whatever stands selected.
  return RunModalMenu(ctx) && !ui.MenuCancelled && ui.MenuSelected == 1;
}

// 45 ms frames until the page is closed (or the game quits); keys reach the page's handler
// from the pump.
void RunShopPump(RuntimeContext& ctx) {
  // Both ticks start at the present time, so the first frame is due at once and time spent before
  // the page opened is not made up for.
  ctx.Frame.CurrentTick = ctx.Clock().NowMs();
  ctx.Frame.NextFrameTick = ctx.Frame.CurrentTick;
  while (ctx.Ui.MenuPage != 0 && !ctx.Run.QuitRequested) {
    WaitForNextFrame(ctx);
    // Tested again after the wait: a page closed or a quit requested in the meantime must not get
    // another round of keys and drawing.
    if (ctx.Ui.MenuPage == 0 || ctx.Run.QuitRequested) break;
    ctx.Calls.ReadListKeys(ctx);
    ctx.Calls.RenderFrame(ctx, false);
    // Nothing but an event changes a still picture; the frame after the wait is due at once.
    if (PictureStandsStill(ctx)) {
      PumpWindowEvents(ctx, kRestSliceMs);
      ctx.Frame.CurrentTick = ctx.Frame.NextFrameTick = ctx.Clock().NowMs();
      continue;
    }
    PumpWindowEvents(ctx, 0);
    ScheduleNextFrame(ctx);
  }
}

// Keys 34, 20, 12, 13 and the open information box, alike on both pages. True when the
// key was one of them.
bool CommonKey(RuntimeContext& ctx, int16_t KeyCode, clsLists& List, size_t Prompt) {
  InterfaceState& ui = ctx.Ui;
  // While the box is open every key is swallowed here. Only confirm, item info and cancel do
  // something, and that is to close the box, so leaving the shop from an open box takes two
  // presses of cancel.
  if (ui.ItemInfoShown) {
    if (IsBoundKey(ctx, KeyCode, binding::kConfirm) || IsBoundKey(ctx, KeyCode, binding::kItemInfo) || IsBoundKey(ctx, KeyCode, binding::kCancel)) {
      // The box has covered the page, so the whole page is rebuilt: the skin first, since it would
      // paint over the rest, then the list, slots, money and prompt.
      RedrawShopWindow(ctx);
      List.Refresh();
      ui.ItemInfoShown = false;
      ctx.Systems.DrawEquipmentSlots(ctx);
      DrawMoneyLabel(ctx, 0);
      SayInShop(ctx, Caption(ctx, Prompt));
    }
    return true;
  }
  if (IsBoundKey(ctx, KeyCode, binding::kItemInfo)) {
    DrawItemInfoBox(ctx, List.SelectedList());
    ui.ItemInfoShown = true;
  } else if (IsBoundKey(ctx, KeyCode, binding::kListUp)) {
    List.ListKeyStroke(kListUpStroke);
  } else if (IsBoundKey(ctx, KeyCode, binding::kListDown)) {
    List.ListKeyStroke(kListDownStroke);
  } else if (IsBoundKey(ctx, KeyCode, binding::kCancel)) {
    CloseInventoryWindow(ctx);
  } else {
    // Confirm ends up here too when no box is open; false hands it to the page's own handler,
    // which buys or sells.
    return false;
  }
  return true;
}

// Buys the selected item. The checks run from the full inventory through the question to the
// money, and each failed one returns before Money is touched. The caller redraws the window
// afterwards.
void Buy(RuntimeContext& ctx) {
  GameState& g = ctx.Game;
  if (g.InventoryCount >= kFullInventory) {
    SayInShop(ctx, Caption(ctx, kInventoryFull));
    return;
  }
  const std::string name = ctx.Widgets.ShopList.SelectedList();
  const ItemRecord* item = ItemNamed(ctx, name);
  if (!item) return;
  // Price and sound are copied now because the modal menu and the get hook run before they are
  // used.
  const int32_t price = item->Price;
  const std::string sound = item->ItemSound;
  if (!AskYes(ctx, Caption(ctx, kBuyYes), Caption(ctx, kBuyNo), name + Caption(ctx, kBuyQuestion))) return;
  if (g.Money < price) {
    SayInShop(ctx, Caption(ctx, kTooLittleMoney));
    PlayBasicSound(ctx);
    return;
  }
  // The item is added first: a full record or a get hook that refuses costs nothing.
  if (!AddItemToInventory(ctx, name, "", nullptr, false, false)) return;
  g.Money -= price;
  SayInShop(ctx, name + Caption(ctx, kBought));
  DrawMoneyLabel(ctx, 0);
  ctx.Systems.PlaySound(ctx, sound);
}

void Sell(RuntimeContext& ctx) {
  GameState& g = ctx.Game;
  clsLists& list = ctx.Widgets.InventoryList;
  const std::string name = list.SelectedList();
  const ItemRecord* item = ItemNamed(ctx, name);
  const int32_t price = item ? item->Price : 0;
  // A price of 0 covers both an item without value and a name that is not in the table, since
  // price stays 0 when item is null. The return below is thus also what allows item to be
  // dereferenced for its sound.
  if (list.SelectedTip() == Caption(ctx, kEquippedCaption) || price == 0) {
    SayInShop(ctx, name + Caption(ctx, kCannotSell));
    PlayBasicSound(ctx);
    return;
  }
  // Integer division drops the odd unit: a price of 25 pays 12, and a price of 1 pays 0.
  const int32_t half = price / 2;
  const std::string sound = item->ItemSound;
  const std::string question = name + "은/는 " + Caption(ctx, kCurrencyCaption) + " " + std::to_string(half) + " " +
                               Caption(ctx, kSellQuestion);
  const bool yes = AskYes(ctx, Caption(ctx, kSellYes), Caption(ctx, kSellNo), question);
  // The page is redrawn for either answer, before the No returns, because the menu was shown over
  // it.
  RedrawShopWindow(ctx);
  list.Refresh();
  ctx.Systems.DrawEquipmentSlots(ctx);
  if (!yes) return;
  // The removal's success is judged by the count, so it has to be read before the call.
  const int16_t before = g.InventoryCount;
  RemoveInventoryItem(ctx, list.SelectedIndex(), false);
  if (g.InventoryCount >= before) return;  // the piece did not leave the record: no pay
  // The sum is made in 64 bits and capped: 2147483600 plus 100 would pass the 32-bit limit, so
  // Money becomes 2147483647 instead of turning negative.
  g.Money = static_cast<int32_t>(std::min<int64_t>(int64_t{g.Money} + half, std::numeric_limits<int32_t>::max()));
  ctx.Systems.PlaySound(ctx, sound);
  SayInShop(ctx, name + Caption(ctx, kSold));
  DrawMoneyLabel(ctx, 0);
}

}  // namespace

void OpenShopBuy(RuntimeContext& ctx, const std::array<std::string, kShopItems>& Items) {
  const ScreenComponentRecord& c = Component(ctx, 10);
  const auto colour = [](int32_t v) { return static_cast<uint32_t>(v); };
  clsLists& shop = ctx.Widgets.ShopList;
  shop.InitializeList(ctx, {}, {}, ctx.Resources.InventorySkin.get(), 0, 0, c.Width, c.Height,
                      Caption(ctx, kMarkCaption) + " ", true, ctx.Resources.ItemIcons.get(), colour(c.BackColor),
                      colour(c.ForeColor), colour(c.Color3), colour(c.Color4), colour(c.Color5), "굴림");
  // Names and price tips are collected before anything is added. Unknown names are thus all
  // reported first, and no item pointer is held while AddItemToInventory runs hooks.
  std::vector<std::pair<std::string, std::string>> kept;
  for (const std::string& name : Items) {
    if (name.empty()) continue;
    const ItemRecord* item = ItemNamed(ctx, name);
    if (!item) {
      ShowRuntimeMessage(ctx, "런타임 오류 :\r\n\r\n아이템이 없습니다 - " + name);
      continue;
    }
    kept.emplace_back(name, Caption(ctx, kCurrencyCaption) + " " + std::to_string(item->Price) + " ");
  }
  // The shop list is passed as the target, so the names go there with their price as the tip, for
  // example the currency caption followed by " 120 ".
  for (const auto& [name, tip] : kept) AddItemToInventory(ctx, name, tip, &shop, true, false);
  ctx.Interface.OpenInventoryWindow(ctx);
  // This has to be set before RunShopPump, whose loop ends at once while the page is 0.
  ctx.Ui.MenuPage = kBuyPage;
  shop.Refresh();
  DrawMoneyLabel(ctx, 0);
  SayInShop(ctx, Caption(ctx, kBuyPrompt));
  RunShopPump(ctx);
}

void OpenShopSell(RuntimeContext& ctx) {
  clsLists& list = ctx.Widgets.InventoryList;
  // With nothing to list the notice is shown and the window is not opened, so MenuPage keeps its
  // value.
  if (list.GetListsNumber() < 1) {
    ShowNotice(ctx, "아이템이 하나도 없습니다", "");
    return;
  }
  ctx.Interface.OpenInventoryWindow(ctx);
  list.Refresh();
  ctx.Ui.MenuPage = kSellPage;
  DrawMoneyLabel(ctx, 0);
  SayInShop(ctx, Caption(ctx, kSellPrompt));
  ctx.Systems.DrawEquipmentSlots(ctx);
  RunShopPump(ctx);
}

void StorePageKeyDown(RuntimeContext& ctx, int16_t KeyCode) {
  clsLists& shop = ctx.Widgets.ShopList;
  if (CommonKey(ctx, KeyCode, shop, kBuyPrompt)) return;
  if (IsBoundKey(ctx, KeyCode, binding::kConfirm)) {
    Buy(ctx);
    // Buy leaves its outcome in the message label, and the skin is about to wipe it from the
    // window. The text is kept here and written again below. After a No, Buy writes nothing and
    // the earlier text comes back.
    const std::string message = ctx.Gameplay.ItemWindowLabel.Caption();
    RedrawShopWindow(ctx);
    ctx.Systems.DrawEquipmentSlots(ctx);
    DrawMoneyLabel(ctx, 0);
    SayInShop(ctx, message);
    return;
  }
  // A key without a meaning on this page brings the prompt back in place of the last outcome.
  SayInShop(ctx, Caption(ctx, kBuyPrompt));
}

void SellPageKeyDown(RuntimeContext& ctx, int16_t KeyCode) {
  clsLists& list = ctx.Widgets.InventoryList;
  if (CommonKey(ctx, KeyCode, list, kSellPrompt)) return;
  if (IsBoundKey(ctx, KeyCode, binding::kConfirm)) {
    Sell(ctx);
    // Selling the last piece closes the window, as there is nothing left to select.
    if (list.GetListsNumber() < 1) CloseInventoryWindow(ctx);
    // The balloon needs both an empty first slot in the player's record and a closed page, so a
    // sale that leaves other items behind shows none.
    if (ctx.Game.PlayerRecords[0].Inventory[0].empty() && ctx.Ui.MenuPage == 0)
      ctx.Systems.ShowBalloonMessage(ctx, Caption(ctx, kNothingToSell), kNothingLeftSeconds, 0, 0, false);
    return;
  }
  SayInShop(ctx, Caption(ctx, kSellPrompt));
  DrawMoneyLabel(ctx, 0);
}

}  // namespace velna::runtime
