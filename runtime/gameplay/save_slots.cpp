// The slot chooser and the save and load menus built on it.
#include "runtime/gameplay/save_slots.h"

#include <array>
#include <vector>

#include "platform/fs/bounded_read.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/gameplay/saved_games.h"
#include "runtime/gameplay/small_keys.h"
#include "runtime/screen/window_input.h"
#include "runtime/session/session_flows.h"
#include "runtime/startup/game_resources.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/widgets/message_windows.h"

namespace velna::runtime {
namespace {

constexpr size_t kEmptySlotCaption = 93;
constexpr size_t kSaveTitleCaption = 94;
constexpr size_t kLoadTitleCaption = 95;

void ResumeLocally(RuntimeContext& ctx) { SetPause(ctx, false, "", true); }

}  // namespace

// Row i of the menu is slot i, but MenuSelected counts rows from 1: a LastSaveSlot of 2 preselects
// row 3, and an answer of 3 comes back as slot 2.
uint8_t ChooseSaveSlot(RuntimeContext& ctx, const std::string& Title, bool ForLoad) {
  std::vector<std::string> items;
  std::array<bool, kSaveSlots> empty{};
  for (uint8_t i = 0; i < kSaveSlots; ++i) {
    // The title is all the chooser shows, and it is at the head of the file.
    const fs::FileBytes head = fs::ReadFileHead(SaveSlotPath(ctx, i), kSaveTitleMaxBytes);
    std::string title = head.Ok() ? ReadSaveTitle(head.Bytes) : std::string();
    // The emptiness is kept apart from the row text, because the ForLoad test below could not tell
    // the caption from a real title.
    empty[i] = title.empty();
    items.push_back(empty[i] ? Caption(ctx, kEmptySlotCaption) : title);
  }
  InterfaceState& ui = ctx.Ui;
  ui.MenuSelected = static_cast<int16_t>(ctx.Gameplay.LastSaveSlot + 1);
  if (ctx.Interface.ShowMenuWindow(ctx, items, Title, 0, false, false, true) != 0) return kNoSaveSlot;
  // Cleared before the modal loop, so that a cancel left from an earlier menu does not count as
  // the answer to this one.
  ui.MenuCancelled = false;
  if (!RunModalMenu(ctx) || ui.MenuCancelled) return kNoSaveSlot;
  if (ui.MenuSelected < 1 || ui.MenuSelected > kSaveSlots) return kNoSaveSlot;
  const auto slot = static_cast<uint8_t>(ui.MenuSelected - 1);
  // Remembered before the empty-slot test, so an empty slot picked for loading is still the
  // preselected row next time.
  ctx.Gameplay.LastSaveSlot = slot;
  if (ForLoad && empty[slot]) return kNoSaveSlot;  // an empty slot cannot be loaded
  return slot;
}

void SaveSlotMenu(RuntimeContext& ctx) {
  const uint8_t slot = ChooseSaveSlot(ctx, Caption(ctx, kSaveTitleCaption), false);
  if (slot != kNoSaveSlot) {
    std::string why;
    if (!SaveGame(ctx, SaveSlotPath(ctx, slot), &why)) {
      ShowRuntimeMessage(ctx, "게임을 저장할 수 없습니다 : game0" + std::to_string(slot) + ".sav\r\n\r\n" + why);
    }
  }
  // Reached after a cancel and after a failed save too, so the menu closes and the pause ends
  // whatever the outcome.
  ctx.Ui.SystemMenuOpen = false;
  ResumeLocally(ctx);
  ctx.Run.WaitKeyRelease = true;
}

void LoadSlotMenu(RuntimeContext& ctx) {
  // The program folder must be the game path again before the chooser runs, since the slot files
  // are looked up under the game folder.
  if (ctx.Session.NetGameLoaded) {
    ctx.Run.GamePath = ctx.Resources.ProgramFolder;
    LoadGameResources(ctx);
    ctx.Session.NetGameLoaded = false;
  }
  const uint8_t slot = ChooseSaveSlot(ctx, Caption(ctx, kLoadTitleCaption), true);
  if (slot != kNoSaveSlot) {
    ctx.Ui.SystemMenuOpen = false;
    ResumeLocally(ctx);
    ctx.Map.BltedCharacters.assign(1, -1);
    if (ctx.Ui.InfoPanelOpen) CharacterInfoKeyDown(ctx, ctx.Resources.KeyCodes[binding::kCharacterInfo]);
    LoadGame(ctx, SaveSlotPath(ctx, slot));
  }
  // Runs after a cancelled or refused load as well. With the info panel open and, say, 3 bonus
  // points left, the pause is not lifted here; with 0 points it is.
  if (ctx.Widgets.MessageWindowRows != kReducedMenuRows) {
    ctx.Ui.SystemMenuOpen = false;
    const bool spending = ctx.Ui.InfoPanelOpen && ctx.Game.PlayerRecords[0].BonusPoints > 0;
    if (!spending) ResumeLocally(ctx);
  }
  ctx.Run.WaitKeyRelease = true;
  ctx.Calls.RenderFrame(ctx, false);
  if (ctx.Run.FullScreen && ctx.Screen.PrimarySurface) ctx.Screen.PrimarySurface->SetPlalette(ctx.Screen.Palette);
}

}  // namespace velna::runtime
