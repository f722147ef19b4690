#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/pending_game_systems.h"

namespace velna {
class clsDirectDraw;
}

namespace velna::runtime {

class RuntimeContext;

// The in-game interface (windows, labels, lists, menu pages, panels) that the frame
// renderer, the game window's keys, the prompts and the debug menu call; each is defined in
// the file of the part it belongs to. Callers reach them through the context's `Interface`
// table (interface_calls.h).

// The two message boxes' text labels.
enum class MessageLabel { Descript, ConvMsg };

// Where a label stands on the back buffer and whether it is shown.
struct LabelBox {
  bool Visible = false;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Message boxes: one typing step into the label; whether the whole text is typed out; the
// labels drawn (DESCRIPT's text; CONVMSG's text, then the speaker); the waits' ends.
void RevealMessageText(RuntimeContext& ctx, MessageLabel Label);
bool MessageTextRevealed(RuntimeContext& ctx);
void RefreshDescriptLabel(RuntimeContext& ctx);
void RefreshConvMsgLabels(RuntimeContext& ctx);
void EndDescriptWait(RuntimeContext& ctx);
void EndConvMsgWait(RuntimeContext& ctx);
void EndKeyWait(RuntimeContext& ctx);
void EndVisualSceneWait(RuntimeContext& ctx);

// Labels over the field.
void RefreshLocationLabel(RuntimeContext& ctx);
LabelBox BalloonLabelBox(RuntimeContext& ctx);
void RefreshBalloonLabel(RuntimeContext& ctx);
void SetBalloonLabelVisible(RuntimeContext& ctx, bool Visible);

// The menu window. Items are item 1, 2, ... (the list ends at the first empty one; nine at
// most are shown); unless NoMark each is given the mark prefix, written back into Items.
// CancelItem 0 is the last item. Result 0 ready, -1 no item (nothing built), 2 larger than
// the screen.
int32_t ShowMenuWindow(RuntimeContext& ctx, std::vector<std::string>& Items, const std::string& Title,
                       uint8_t CancelItem, bool NoCancel, bool NoMark, bool KeepSelection);
// Gives the open menu's item labels new captions.
void SetMenuItemCaptions(RuntimeContext& ctx, const std::vector<std::string>& Items);
void RefreshMenuTitleLabel(RuntimeContext& ctx);
void RefreshMenuLabel(RuntimeContext& ctx, int16_t Index);
void MenuWindowKeyDown(RuntimeContext& ctx, int16_t KeyCode);
// The menu window with the one line Text ("//" breaks it); waits for the confirm key
// unless NoWait.
bool GameMessageBox(RuntimeContext& ctx, const std::string& Title, const std::string& Text, bool NoWait);

// The menu pages' lists: the surface a list is drawn on (null when there is none); the
// inventory list's last row (-1 empty), the row holding an item name (-1 none), a redraw.
const clsDirectDraw* ListWindowSurface(RuntimeContext& ctx, MenuList List);
int16_t InventoryListLast(RuntimeContext& ctx);
int16_t FindInventoryRow(RuntimeContext& ctx, std::string_view ItemName);
void RefreshInventoryList(RuntimeContext& ctx);

// Menu pages, the game menu and the side windows.
void SkillsPageKeyDown(RuntimeContext& ctx, int16_t KeyCode);
void InventoryPageKeyDown(RuntimeContext& ctx, int16_t KeyCode);
void StorePageKeyDown(RuntimeContext& ctx, int16_t KeyCode);
void SellPageKeyDown(RuntimeContext& ctx, int16_t KeyCode);
void SystemMenuKeyDown(RuntimeContext& ctx, int16_t KeyCode);
void OpenSkillsWindow(RuntimeContext& ctx);
void OpenInventoryWindow(RuntimeContext& ctx);
void OpenGameMenu(RuntimeContext& ctx, int16_t Flag, int16_t Item);
// The character-information panel (WINDOW).
void OpenInfoPanel(RuntimeContext& ctx);
void CloseInfoPanel(RuntimeContext& ctx);
// A session's user menu (the master's, in place of the debug menu).
void ShowUserMenu(RuntimeContext& ctx);

// The player: investigate in front; use an item (true when used); select an inventory row;
// the money line redrawn. (The table's level-up step, GainExperience, is RaisePlayerLevel,
// runtime/gameplay/kills_and_loot.h.)
void ActionKey(RuntimeContext& ctx);
bool UseItem(RuntimeContext& ctx, int16_t ItemIndex);
void SelectInventoryItem(RuntimeContext& ctx, int16_t Row);
void DrawMoneyLabel(RuntimeContext& ctx, int16_t Flag);

// One step of a script's view scroll while ViewScrollState is not 0.
void StepViewScroll(RuntimeContext& ctx);

}  // namespace velna::runtime
