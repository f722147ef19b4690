// The game window's key handlers: every window key that the per-frame input does not poll
// is dispatched here. While a text prompt is open its keys go to the prompt alone.
#include "runtime/screen/window_keys.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "engine/characters/cls_characters.h"
#include "platform/input/vk_codes.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/action_key.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/inventory/shops.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/gameplay/skills.h"
#include "runtime/gameplay/small_keys.h"
#include "runtime/gameplay/system_menu_keys.h"
#include "runtime/interpreter/commands/screen_commands.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/message_text.h"
#include "runtime/screen/debug_menu.h"
#include "runtime/screen/text_prompt.h"
#include "runtime/screen/window_input.h"
#include "runtime/session/session_flows.h"
#include "runtime/widgets/menu_page_lists.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/gameplay/basic_sound.h"
#include "runtime/gameplay/game_captions.h"

namespace velna::runtime {
namespace {

constexpr uint8_t kNoAfterUseKind = 7;
constexpr int16_t kChatPromptX = 40;
constexpr int16_t kChatPromptXBesideWindow = 215;
constexpr int16_t kChatPromptY = 450;

bool Is(const RuntimeContext& ctx, int KeyCode, size_t Binding) {
  return KeyCode == ctx.Resources.KeyCodes[Binding];
}

bool IsCloseKey(const RuntimeContext& ctx, int KeyCode) {
  return Is(ctx, KeyCode, binding::kCloseMessage1) || Is(ctx, KeyCode, binding::kCloseMessage2);
}

// Step 9: the open window takes the key, else the page, else the bindings of the field.
void DispatchKey(RuntimeContext& ctx, int KeyCode, int Shift) {
  InterfaceState& ui = ctx.Ui;
  InterfaceCalls& in = ctx.Interface;
  const auto key = static_cast<int16_t>(KeyCode);
  if (ui.DescriptShown) {
    if (IsCloseKey(ctx, KeyCode) && in.MessageTextRevealed(ctx)) in.EndDescriptWait(ctx);
  } else if (ui.ConvMsgShown) {
    if (IsCloseKey(ctx, KeyCode) && in.MessageTextRevealed(ctx)) in.EndConvMsgWait(ctx);
  } else if (ui.KeyWaitActive) {
    if (IsCloseKey(ctx, KeyCode)) in.EndKeyWait(ctx);
  } else if (ui.MenuWindowOpen && !ui.MenuAnswered) {
    in.MenuWindowKeyDown(ctx, key);
  } else if (ui.SystemMenuOpen) {
    in.SystemMenuKeyDown(ctx, key);
  } else if (ui.VisualSceneShown) {
    if (IsCloseKey(ctx, KeyCode)) in.EndVisualSceneWait(ctx);
  } else if (ui.MenuPage >= 1 && ui.MenuPage <= 4 && Shift != 1) {
    switch (ui.MenuPage) {
      case 1: in.SkillsPageKeyDown(ctx, key); break;
      case 2: in.InventoryPageKeyDown(ctx, key); break;
      case 3: in.StorePageKeyDown(ctx, key); break;
      default: in.SellPageKeyDown(ctx, key); break;
    }
    if (ui.MenuPage <= 2 && Is(ctx, KeyCode, binding::kCharacterInfo)) in.CharacterInfoKeyDown(ctx, key);
  } else {
    const bool windows_closed = ui.MenuPage == 0 && !ui.ConvMsgShown && !ui.DescriptShown && !ui.MenuWindowOpen;
    if (Is(ctx, KeyCode, binding::kInvestigate)) {
      if (!ctx.Game.BattleMode) in.ActionKey(ctx);
    } else if (Is(ctx, KeyCode, binding::kSkillsWindow)) {
      if (!windows_closed) return;
      if (ctx.Game.PlayerRecords[0].Skills[0].empty()) {
        ctx.Systems.ShowBalloonMessage(ctx, Caption(ctx, 50), 5, 1, 0, false);
      } else {
        in.SetBalloonLabelVisible(ctx, false);
        in.OpenSkillsWindow(ctx);
      }
    } else if (Is(ctx, KeyCode, binding::kInventoryWindow)) {
      if (!windows_closed) return;
      if (in.InventoryListLast(ctx) >= 0) {
        in.SetBalloonLabelVisible(ctx, false);
        in.OpenInventoryWindow(ctx);
        in.RefreshInventoryList(ctx);
      } else {
        ctx.Systems.ShowBalloonMessage(
            ctx, Caption(ctx, 92) + " " + Caption(ctx, 4) + std::to_string(ctx.Game.Money), 3, 0, 0, false);
      }
    } else if (Is(ctx, KeyCode, binding::kGameMenu)) {
      const bool own_menu = ctx.Session.NetRole.empty() || ctx.Session.NetConnected;
      in.OpenGameMenu(ctx, 0, own_menu ? 0 : -1);
    } else if (Is(ctx, KeyCode, binding::kCharacterInfo)) {
      in.CharacterInfoKeyDown(ctx, key);
    }
  }
}

// Step 11: item shortcut Slot (0 to 3).
void UseItemShortcut(RuntimeContext& ctx, size_t Slot) {
  const std::string& name = ctx.Game.PlayerRecords[0].ItemShortcuts[Slot];
  if (name.empty()) {
    PlayBasicSound(ctx);
    return;
  }
  const int16_t item = ctx.Systems.FindItemIndex(ctx, name);
  const int16_t row = ctx.Interface.FindInventoryRow(ctx, name);
  // A shortcut naming no item of the table is refused like one the inventory lacks.
  if (item < 0 || item >= static_cast<int32_t>(ctx.Game.Items.size()) || row < 0) {
    PlayBasicSound(ctx);
    if (item >= 0 && row < 0) ctx.Ui.BalloonShown = false;
    return;
  }
  ctx.Systems.ShowBalloonMessage(ctx, name + Caption(ctx, 43), 5, 0, 0, true);
  const ItemRecord& record = ctx.Game.Items[static_cast<size_t>(item)];
  if (ctx.Interface.UseItem(ctx, item) && record.Kind != kNoAfterUseKind) {
    ctx.Interface.SelectInventoryItem(ctx, row);
    ctx.Systems.PlaySound(ctx, record.ItemSound);
  }
}

// Key events 1 to 4 act on every key-down, auto-repeats too. Over a box that waits for its
// own key the event waits until that box is closed: boxes it opened meanwhile would end with
// that box's state and leave it unseen, its wait going on.
void KeyEventOfKey(RuntimeContext& ctx, int KeyCode) {
  for (size_t i = 0; i < binding::kWindowEventKeyCount; ++i) {
    if (Is(ctx, KeyCode, binding::kFirstWindowEventKey + i)) {
      const int16_t index = ctx.Game.HookEventIndexes[hook::kFirstWindowKeyEvent + i];
      if (!HoldWhileABoxWaits(ctx, index, true)) RunKeyEvent(ctx, index);
      return;
    }
  }
}

// F1 to F24 type nothing into a prompt and the prompt takes none of them.
bool TypesNothing(const RuntimeContext& ctx, int KeyCode) {
  constexpr int kFunctionKeys = 24;
  return KeyCode >= input::vk::F1 && KeyCode < input::vk::F1 + kFunctionKeys && !Is(ctx, KeyCode, binding::kConfirm) &&
         !Is(ctx, KeyCode, binding::kCancel);
}

}  // namespace

void Form_KeyDown(RuntimeContext& ctx, int KeyCode, int Shift) {
  RunState& run = ctx.Run;
  InterfaceState& ui = ctx.Ui;
  const bool keys_off = run.KeysBlocked || run.KeyInputSuspended || run.InTriggerLoop;
  if (ui.InputBoxShown) {
    // A key that types nothing holds its key event for the prompt as every other box does.
    if (!keys_off && TypesNothing(ctx, KeyCode)) KeyEventOfKey(ctx, KeyCode);
    txtInput_KeyDown(ctx, KeyCode, Shift);
    return;
  }
  if (keys_off) return;

  KeyEventOfKey(ctx, KeyCode);
  if (run.ModalSuspend || run.Sleeping) return;
  if (KeyCode == run.LastKeyDown) return;
  run.LastKeyDown = KeyCode;

  if (Is(ctx, KeyCode, binding::kChat)) {
    ui.InputKind = 1;
    ShowInputBox(ctx, ui.MenuPage == 0 ? kChatPromptX : kChatPromptXBesideWindow, kChatPromptY, "", 0, false,
                 Caption(ctx, 98));
    if (ctx.Session.JoinInProgress) ctx.Calls.RenderFrame(ctx, false);
  }
  if (Is(ctx, KeyCode, binding::kDebugWindow) && run.DebugMode && !ui.DescriptShown && !ui.ConvMsgShown &&
      !ui.MenuWindowOpen) {
    SetPause(ctx, true, kUserMenuPauseText, false);
    if (ctx.Session.NetRole.empty())
      ShowDebugMenu(ctx, false);
    else if (ctx.Session.NetConnected)
      ctx.Interface.ShowUserMenu(ctx);
  }
  if (ctx.Session.JoinInProgress) return;

  DispatchKey(ctx, KeyCode, Shift);

  if (ui.InfoPanelOpen && !ui.SystemMenuOpen && !Is(ctx, KeyCode, binding::kCharacterInfo))
    ctx.Interface.CharacterInfoKeyDown(ctx, static_cast<int16_t>(KeyCode));

  if (ui.MenuPage == 2 || ui.SystemMenuOpen) return;
  for (size_t s = 0; s < binding::kItemShortcutCount; ++s) {
    if (Is(ctx, KeyCode, binding::kFirstItemShortcut + s)) {
      UseItemShortcut(ctx, s);
      return;
    }
  }
}

void Form_KeyUp(RuntimeContext& ctx, int KeyCode, int Shift) {
  if (ctx.Ui.InputBoxShown) {
    txtInput_KeyUp(ctx, KeyCode, Shift);
    return;
  }
  ctx.Run.LastKeyDown = -1;
  const InterfaceState& ui = ctx.Ui;
  if (ctx.Run.Paused || ui.SystemMenuOpen || ui.MenuWindowOpen || ctx.Run.TriggerRunning || ctx.Run.InTriggerLoop)
    return;
  RunEventWithParams(ctx, std::to_string(ctx.Game.HookEventIndexes[hook::kKeyUp]), {std::to_string(KeyCode)}, "", "",
                     false);
}

bool BoxWaitsForKey(const RuntimeContext& ctx) {
  const InterfaceState& ui = ctx.Ui;
  return ui.DescriptShown || ui.ConvMsgShown || ui.KeyWaitActive || (ui.MenuWindowOpen && !ui.MenuAnswered) ||
         ui.VisualSceneShown || ui.InputBoxShown;
}

bool HoldWhileABoxWaits(RuntimeContext& ctx, int16_t Index, bool KeyEvent, std::vector<std::string> Params) {
  if (Index == -1 || !BoxWaitsForKey(ctx)) return false;
  std::deque<HeldWindowEvent>& held = ctx.WindowInput.Held;
  HeldWindowEvent event{Index, KeyEvent, std::move(Params)};
  // A key's auto-repeats, or the same key again, wait as one.
  const bool again = KeyEvent && !held.empty() && held.back() == event;
  if (!again && held.size() < kMaxHeldWindowEvents) held.push_back(std::move(event));
  return true;
}

void RunHeldWindowEvent(RuntimeContext& ctx) {
  WindowInputState& in = ctx.WindowInput;
  const RunState& run = ctx.Run;
  // In the order they came, each once no box waits: one that opens a box of its own keeps
  // the rest waiting until that box is closed too. Those held before a held event's run began
  // wait for that run to end; those held during it run within it, as its boxes close. The
  // queue is bounded, so is this loop.
  while (in.Held.size() > in.HeldOutside && !BoxWaitsForKey(ctx) && !run.InTriggerLoop && !run.QuitRequested) {
    const auto next = in.Held.begin() + static_cast<std::ptrdiff_t>(in.HeldOutside);
    // Keys blocked or set aside stop key events only: the click hook never heeded them.
    if (next->KeyEvent && (run.KeysBlocked || run.KeyInputSuspended)) return;
    const HeldWindowEvent event = std::move(*next);
    in.Held.erase(next);
    struct Outside {
      size_t& now;
      size_t before;
      ~Outside() { now = before; }
    } outside{in.HeldOutside, std::exchange(in.HeldOutside, in.Held.size())};
    if (event.KeyEvent)
      RunKeyEvent(ctx, event.Index);
    else
      ctx.Calls.RunEvent(ctx, std::to_string(event.Index), RunEventArgs{event.Params, "", ""});
  }
}

void RunKeyEvent(RuntimeContext& ctx, int16_t Index) {
  if (Index == -1 || ctx.Ui.SystemMenuOpen || ctx.Run.Paused) return;
  auto& characters = ctx.Engine.Characters;
  const size_t slot = ctx.Session.MyPlayerSlot;
  if (slot >= characters.size() || !characters[slot]) return;
  const clsCharacters& player = *characters[slot];
  if (player.CurrentAnimationIndex() != -1 || player.LeftPausePhase() != 0) return;
  ctx.Calls.RunEvent(ctx, std::to_string(Index), RunEventArgs{});
}

}  // namespace velna::runtime
