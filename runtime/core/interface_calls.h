/*
 * Declares a table of std::function entries that stands between the code that draws or handles
 * keys and the in-game windows it drives. Each entry takes the RuntimeContext first, so the table
 * itself holds no game state and its functions work on the context they are given.
 * DefaultInterfaceCalls fills it with the game's own functions, and single entries can be
 * reassigned afterwards.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gameplay/action_key.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/inventory/shops.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/gameplay/skills.h"
#include "runtime/gameplay/small_keys.h"
#include "runtime/gameplay/system_menu_keys.h"
#include "runtime/gameplay/view_scroll.h"
#include "runtime/interpreter/commands/screen_commands.h"
#include "runtime/interpreter/message_text.h"
#include "runtime/session/session_flows.h"
#include "runtime/widgets/location_label.h"
#include "runtime/widgets/menu_page_lists.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/widgets/message_windows.h"

namespace velna::runtime {

// A forward declaration is enough, since the signatures below take the context by reference only.
class RuntimeContext;

// The in-game interface that the frame renderer, the game window's keys, the prompts and
// the debug menu call (the header of each function's own part says what it does). Each
// entry is set to the free function of the same name; tests replace entries with doubles.
struct InterfaceCalls {
  // The signature is repeated in the cast in DefaultInterfaceCalls that picks this overload, so
  // the two must change together.
  std::function<void(RuntimeContext&, MessageLabel)> RevealMessageText;
  std::function<bool(RuntimeContext&)> MessageTextRevealed;
  std::function<void(RuntimeContext&)> RefreshDescriptLabel;
  std::function<void(RuntimeContext&)> RefreshConvMsgLabels;
  std::function<void(RuntimeContext&)> EndDescriptWait;
  std::function<void(RuntimeContext&)> EndConvMsgWait;
  std::function<void(RuntimeContext&)> EndKeyWait;
  std::function<void(RuntimeContext&)> EndVisualSceneWait;

  std::function<void(RuntimeContext&)> RefreshLocationLabel;
  std::function<LabelBox(RuntimeContext&)> BalloonLabelBox;
  std::function<void(RuntimeContext&)> RefreshBalloonLabel;
  std::function<void(RuntimeContext&, bool)> SetBalloonLabelVisible;

  // The list of strings is passed without const, so the function called may change the caller's
  // copy; SetMenuItemCaptions only reads its own. Three bools stand side by side at the end, and
  // swapping them by mistake still compiles.
  std::function<int32_t(RuntimeContext&, std::vector<std::string>&, const std::string&, uint8_t, bool, bool, bool)>
      ShowMenuWindow;
  std::function<void(RuntimeContext&, const std::vector<std::string>&)> SetMenuItemCaptions;
  std::function<void(RuntimeContext&)> RefreshMenuTitleLabel;
  std::function<void(RuntimeContext&, int16_t)> RefreshMenuLabel;
  std::function<void(RuntimeContext&, int16_t)> MenuWindowKeyDown;
  std::function<bool(RuntimeContext&, const std::string&, const std::string&, bool)> GameMessageBox;

  std::function<const clsDirectDraw*(RuntimeContext&, MenuList)> ListWindowSurface;
  std::function<int16_t(RuntimeContext&)> InventoryListLast;
  std::function<int16_t(RuntimeContext&, std::string_view)> FindInventoryRow;
  std::function<void(RuntimeContext&)> RefreshInventoryList;

  // The six key handlers share one signature, so binding one to the wrong entry compiles without a
  // word. The first four follow the numbers of InterfaceState::MenuPage: 1 skills, 2 inventory, 3
  // store, 4 sell. The int16_t is passed by value, so a handler cannot hand a changed key back to
  // its caller.
  std::function<void(RuntimeContext&, int16_t)> SkillsPageKeyDown;
  std::function<void(RuntimeContext&, int16_t)> InventoryPageKeyDown;
  std::function<void(RuntimeContext&, int16_t)> StorePageKeyDown;
  std::function<void(RuntimeContext&, int16_t)> SellPageKeyDown;
  std::function<void(RuntimeContext&, int16_t)> SystemMenuKeyDown;
  std::function<void(RuntimeContext&, int16_t)> CharacterInfoKeyDown;
  std::function<void(RuntimeContext&)> OpenSkillsWindow;
  std::function<void(RuntimeContext&)> OpenInventoryWindow;
  std::function<void(RuntimeContext&, int16_t, int16_t)> OpenGameMenu;
  std::function<void(RuntimeContext&)> ShowUserMenu;

  std::function<void(RuntimeContext&)> ActionKey;
  std::function<bool(RuntimeContext&, int16_t)> UseItem;
  std::function<void(RuntimeContext&, int16_t)> SelectInventoryItem;
  // Bound to RaisePlayerLevel by default; a double put here replaces that function for callers
  // that go through the table.
  std::function<void(RuntimeContext&)> GainExperience;
  std::function<void(RuntimeContext&, int16_t)> DrawMoneyLabel;

  std::function<void(RuntimeContext&)> StepViewScroll;
};

// Returns a new table on each call, with every entry set. A test can take it whole and overwrite
// just the entries it wants to watch.
InterfaceCalls DefaultInterfaceCalls();

}  // namespace velna::runtime
