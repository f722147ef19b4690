// The game menu's keys: the highlighted row moves, key 20 closes, confirm runs the row's
// action (new game, save, load, the game's own menu events, quit).
#include "runtime/gameplay/system_menu_keys.h"

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/session/session_flows.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/world/world_lookups.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/startup/binding_indexes.h"
#include "engine/characters/directions.h"

namespace velna::runtime {
namespace {


// Drives the game menu from key presses. SystemMenuKeyDown moves the choice or cancels; on
// confirm, ActionOf turns the row count and choice into an action and RunAction carries it out.
// Questions and refusals go through Ask, which blocks in the menu window's own loop until it is
// answered. Row count and choice live in the widget state and count from 1. A false result from
// RunAction means that it has already set WaitKeyRelease itself, and the handler stops there.
enum class MenuAction { None, NewGame, Save, Load, MenuEvent1, MenuEvent2, Quit };

// Rows 3: new game, load, quit; 4 to 6: new game, save, load, the game's entries, quit.
MenuAction ActionOf(const RuntimeContext& ctx, uint8_t Rows, uint8_t Choice) {
  MenuAction a = MenuAction::None;
  if (Choice < 1 || Choice > Rows) return a;
  if (Rows == kReducedMenuRows) {
    static constexpr MenuAction kReduced[] = {MenuAction::NewGame, MenuAction::Load, MenuAction::Quit};
    a = kReduced[Choice - 1];
  } else if (Choice == Rows) {
    // The last row is always quit, however many rows there are: of 5 rows, row 4 is the first menu
    // event and row 5 quits.
    a = MenuAction::Quit;
  } else {
    // Five entries are enough for up to 6 rows: with 6, choice 5 is the second menu event, and
    // choice 6 was taken as quit above.
    static constexpr MenuAction kFull[] = {MenuAction::NewGame, MenuAction::Save, MenuAction::Load,
                                           MenuAction::MenuEvent1, MenuAction::MenuEvent2};
    a = kFull[Choice - 1];
    if (a == MenuAction::Save && ctx.Game.MenuAllowed[0] == 0) a = MenuAction::None;
  }
  // Tested outside the branches because both menus offer loading, while saving exists only in the
  // full one.
  if (a == MenuAction::Load && ctx.Game.MenuAllowed[1] == 0) a = MenuAction::None;
  return a;
}

// The menu window's modal loop; the chosen item (1-based), or the cancel item.
int16_t Ask(RuntimeContext& ctx, std::vector<std::string> Items, const std::string& Title, bool NoMark) {
  InterfaceState& ui = ctx.Ui;
  // A window that does not come up gives 0, as does a loop that ends without a choice. The
  // questions accept only 1, so both count as no.
  if (ctx.Interface.ShowMenuWindow(ctx, Items, Title, 0, false, NoMark, false) != 0) return 0;
  return RunModalMenu(ctx) ? ui.MenuSelected : int16_t{0};
}

void CloseAndResume(RuntimeContext& ctx) {
  ctx.Ui.SystemMenuOpen = false;
  SetPause(ctx, false, "", true);
  ctx.Run.WaitKeyRelease = true;
}

const char* RefusalInSingleRun(MenuAction a) {
  switch (a) {
    case MenuAction::NewGame:
      return "단일 실행시에는 새 게임을 시작할 수 없습니다. [지금 실행] 모드로 실행하시거나 /S 옵션을 꺼 주셔서, "
             "일반 모드로 실행시키십시오.";
    case MenuAction::Save:
      return "단일 실행시에는 게임을 저장할 수 없습니다. [지금 실행] 모드로 실행하시거나 /S 옵션을 꺼 주셔서, "
             "일반 모드로 실행시키십시오.";
    case MenuAction::Load:
      return "단일 실행시에는 게임을 부를 수 없습니다. [지금 실행] 모드로 실행하시거나 /S 옵션을 꺼 주셔서, "
             "일반 모드로 실행시키십시오.";
    default: return "";
  }
}

// False when the action ended the key's handling early (a refusal, a declined new game).
bool RunAction(RuntimeContext& ctx, MenuAction a, uint8_t Rows) {
  // A single run lets only quitting through; a refused action shows its text, then closes the menu
  // and resumes the game.
  if (ctx.Run.SingleRun && a != MenuAction::None && a != MenuAction::Quit) {
    Ask(ctx, {RefusalInSingleRun(a)}, "", true);
    CloseAndResume(ctx);
    return false;
  }
  switch (a) {
    case MenuAction::NewGame: {
      // The reduced menu starts a new game without asking. In the full menu only the first item
      // goes on; any other answer returns with the menu still open.
      if (Rows != kReducedMenuRows &&
          Ask(ctx, {Caption(ctx, 62), Caption(ctx, 63)}, Caption(ctx, 64), false) != 1) {
        ctx.Run.WaitKeyRelease = true;
        return false;
      }
      // The program folder, player slot 0 and an empty network role are put in place first, so
      // that the new game starts from them and not from the last session's values.
      ctx.Run.GamePath = ctx.Resources.ProgramFolder;
      ctx.Session.MyPlayerSlot = 0;
      if (clsCharacters* c = CharacterInSlot(ctx, 0)) c->Direction(direction::kSouth);
      ctx.Session.NetRole.clear();
      ctx.Calls.StartNewGame(ctx, false, false, false);
      break;
    }
    case MenuAction::Save: ctx.Systems.SaveSlotMenu(ctx); break;
    case MenuAction::Load: ctx.Systems.LoadSlotMenu(ctx); break;
    case MenuAction::MenuEvent1:
    case MenuAction::MenuEvent2: {
      // The menu is closed and the pause released before the event runs; otherwise it would start
      // in a paused game with the menu still marked open.
      CloseAndResume(ctx);
      const GameInfoRecord& info = ctx.Game.GameInfo;
      ctx.Calls.RunEvent(ctx, a == MenuAction::MenuEvent1 ? info.MenuEvent1 : info.MenuEvent2, {});
      break;
    }
    case MenuAction::Quit:
      // Quitting is only requested here; the flag is acted on elsewhere, once this handler has
      // returned.
      if (Ask(ctx, {Caption(ctx, 65), Caption(ctx, 66)}, Caption(ctx, 67), false) == 1) ctx.Run.QuitRequested = true;
      break;
    case MenuAction::None: break;
  }
  return true;
}

}  // namespace

void SystemMenuKeyDown(RuntimeContext& ctx, int16_t KeyCode) {
  WidgetState& w = ctx.Widgets;
  const uint8_t rows = w.MessageWindowRows;
  if (IsBoundKey(ctx, KeyCode, binding::kMenuUp) || IsBoundKey(ctx, KeyCode, binding::kMenuDown)) {
    // With no rows there is nothing to highlight, and moving up would set the choice to 0.
    // Otherwise it wraps: with 4 rows, up from 1 goes to 4 and down from 4 goes to 1.
    if (rows == 0) return;
    if (IsBoundKey(ctx, KeyCode, binding::kMenuUp))
      w.MessageWindowChoice = w.MessageWindowChoice <= 1 ? rows : static_cast<uint8_t>(w.MessageWindowChoice - 1);
    else
      w.MessageWindowChoice = w.MessageWindowChoice >= rows ? 1 : static_cast<uint8_t>(w.MessageWindowChoice + 1);
    DrawMessageFrame(ctx);
    ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.MenuMoveSound);
  } else if (IsBoundKey(ctx, KeyCode, binding::kCancel)) {
    // The reduced menu cannot be cancelled; one of its rows has to be chosen.
    if (rows == kReducedMenuRows) return;
    ctx.Ui.SystemMenuOpen = false;
    // The character-info panel keeps the game paused while bonus points wait to be spent.
    if (!(ctx.Ui.InfoPanelOpen && ctx.Game.PlayerRecords[0].BonusPoints > 0)) SetPause(ctx, false, "", true);
  } else if (IsBoundKey(ctx, KeyCode, binding::kConfirm)) {
    ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.MenuSelectSound);
    // After a refusal or a declined new game the last choice is not updated.
    if (!RunAction(ctx, ActionOf(ctx, rows, w.MessageWindowChoice), rows)) return;
  } else {
    return;
  }
  ctx.Run.WaitKeyRelease = true;
  w.LastMessageWindowChoice = w.MessageWindowChoice;
}

}  // namespace velna::runtime
