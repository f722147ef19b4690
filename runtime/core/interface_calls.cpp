/*
 * Binds the entries of InterfaceCalls to the functions that do the work in the running game.
 * Callers go through the table instead of naming those functions, which is what lets a test put a
 * double in place of one of them. The bindings keep the order of the struct, so a gap shows when
 * the two are read side by side.
 */
#include "runtime/core/interface_calls.h"

#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/combat/kills_and_loot.h"

namespace velna::runtime {

InterfaceCalls DefaultInterfaceCalls() {
  // Entries start out empty, and calling an empty std::function throws std::bad_function_call. An
  // entry added to the struct therefore needs its line here too; the compiler does not ask for it.
  InterfaceCalls c;
  // By the label's name: message_text.h also declares the step into a label object.
  c.RevealMessageText = static_cast<void (*)(RuntimeContext&, MessageLabel)>(&RevealMessageText);
  c.MessageTextRevealed = &MessageTextRevealed;
  c.RefreshDescriptLabel = &RefreshDescriptLabel;
  c.RefreshConvMsgLabels = &RefreshConvMsgLabels;
  c.EndDescriptWait = &EndDescriptWait;
  c.EndConvMsgWait = &EndConvMsgWait;
  c.EndKeyWait = &EndKeyWait;
  c.EndVisualSceneWait = &EndVisualSceneWait;
  c.RefreshLocationLabel = &RefreshLocationLabel;
  c.BalloonLabelBox = &BalloonLabelBox;
  c.RefreshBalloonLabel = &RefreshBalloonLabel;
  c.SetBalloonLabelVisible = &SetBalloonLabelVisible;
  c.ShowMenuWindow = &ShowMenuWindow;
  c.SetMenuItemCaptions = &SetMenuItemCaptions;
  c.RefreshMenuTitleLabel = &RefreshMenuTitleLabel;
  c.RefreshMenuLabel = &RefreshMenuLabel;
  c.MenuWindowKeyDown = &MenuWindowKeyDown;
  c.GameMessageBox = &GameMessageBox;
  c.ListWindowSurface = &ListWindowSurface;
  c.InventoryListLast = &InventoryListLast;
  c.FindInventoryRow = &FindInventoryRow;
  c.RefreshInventoryList = &RefreshInventoryList;
  c.SkillsPageKeyDown = &SkillsPageKeyDown;
  c.InventoryPageKeyDown = &InventoryPageKeyDown;
  c.StorePageKeyDown = &StorePageKeyDown;
  c.SellPageKeyDown = &SellPageKeyDown;
  c.SystemMenuKeyDown = &SystemMenuKeyDown;
  c.CharacterInfoKeyDown = &CharacterInfoKeyDown;
  c.OpenSkillsWindow = &OpenSkillsWindow;
  c.OpenInventoryWindow = &OpenInventoryWindow;
  c.OpenGameMenu = &OpenGameMenu;
  c.ShowUserMenu = &ShowUserMenu;
  c.ActionKey = &ActionKey;
  c.UseItem = &UseItem;
  c.SelectInventoryItem = &SelectInventoryItem;
  // The entry and its function have different names here: a call to GainExperience runs
  // RaisePlayerLevel, so look there for its effect.
  c.GainExperience = &RaisePlayerLevel;
  c.DrawMoneyLabel = &DrawMoneyLabel;
  c.StepViewScroll = &StepViewScroll;
  return c;
}

}  // namespace velna::runtime
