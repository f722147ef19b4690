// Small key operations of the game window: the character-info panel's key, where the player
// spends bonus points, and the game menu's key.
#include "runtime/gameplay/small_keys.h"

#include <cstdint>

#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/screen/window_input.h"
#include "runtime/session/session_flows.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/startup/binding_indexes.h"

namespace velna::runtime {
namespace {

// Handles the character-info panel's keys and opens the game menu. The panel's own key toggles it;
// the up, down and confirm keys act only while player record 0 has bonus points, moving
// InfoPanelSelection and spending a point on the chosen stat. The pause is tied to those points:
// opening the panel with points left pauses the game, and closing it or spending the last point
// resumes it. Each move or purchase redraws both the info panel and the status panel.
constexpr size_t kSpendCaption = 58;
constexpr uint8_t kLastSelection = 3;

void RedrawPanels(RuntimeContext& ctx) {
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
}

void TogglePanel(RuntimeContext& ctx) {
  // Without points the panel opens and closes without touching the pause or the balloon.
  const bool bonus = ctx.Game.PlayerRecords[0].BonusPoints != 0;
  InterfaceState& ui = ctx.Ui;
  if (ui.InfoPanelOpen) {
    CloseInfoPanel(ctx);
    if (bonus) {
      SetPause(ctx, false, "", true);
      ui.BalloonShown = false;
      ui.BalloonHidden = true;
    }
  } else {
    OpenInfoPanel(ctx);
    if (bonus) {
      SetPause(ctx, true, "", true);
      if (!ui.BalloonShown) ctx.Systems.ShowBalloonMessage(ctx, ctx.Game.SystemCaptions[kSpendCaption], 10, 0, 0, false);
    }
  }
}

// Raises the selected base stat by one point.
void SpendPoint(RuntimeContext& ctx) {
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  // The rows are vital, mana, offense and defense, from 0 to 3. The sum is made in 64 bits and
  // then limited, so a stat of 32767 stays there instead of turning negative.
  switch (ctx.Gameplay.InfoPanelSelection) {
    case 0: ctx.Systems.ChangeStat(ctx, 2, Saturate16(int64_t{p.MaxVital} + 1)); break;
    case 1: ctx.Systems.ChangeStat(ctx, 4, Saturate16(int64_t{p.MaxMana} + 1)); break;
    case 2: ctx.Systems.ChangeStat(ctx, 5, Saturate16(int64_t{p.Offense} + 1)); break;
    default: ctx.Systems.ChangeStat(ctx, 6, Saturate16(int64_t{p.Defense} + 1)); break;
  }
  ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.MenuSelectSound);
  // The change hook may have run: read the record again.
  PlayerRecord& after = ctx.Game.PlayerRecords[0];
  // The hook may have used up the points already; a count of 0 stays 0.
  if (after.BonusPoints > 0) --after.BonusPoints;
  RedrawPanels(ctx);
  // Spending the last point ends the pause and hides the balloon, but the panel stays open.
  if (after.BonusPoints == 0) {
    ctx.Ui.BalloonShown = false;
    SetPause(ctx, false, "", true);
    ctx.Run.WaitKeyRelease = true;
  }
}

}  // namespace

void CharacterInfoKeyDown(RuntimeContext& ctx, int16_t KeyCode) {
  const bool points = ctx.Game.PlayerRecords[0].BonusPoints > 0;
  uint8_t& selection = ctx.Gameplay.InfoPanelSelection;
  if (IsBoundKey(ctx, KeyCode, binding::kCharacterInfo)) {
    // While an item's information is shown the panel does not toggle, yet the view is still
    // focused on the character.
    if (!ctx.Ui.ItemInfoShown) TogglePanel(ctx);
    FocusCharacter(ctx);
  } else if (IsBoundKey(ctx, KeyCode, binding::kMenuUp)) {
    if (!points) return;
    // The selection wraps round: up from 0 goes to 3, and down from 3 goes to 0.
    selection = selection == 0 ? kLastSelection : static_cast<uint8_t>(selection - 1);
    ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.MenuMoveSound);
    RedrawPanels(ctx);
  } else if (IsBoundKey(ctx, KeyCode, binding::kMenuDown)) {
    if (!points) return;
    selection = selection >= kLastSelection ? uint8_t{0} : static_cast<uint8_t>(selection + 1);
    ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.MenuMoveSound);
    RedrawPanels(ctx);
  } else if (IsBoundKey(ctx, KeyCode, binding::kConfirm)) {
    if (points) SpendPoint(ctx);
  }
}

// Extra is handed on by the callers and used by nothing.
void OpenGameMenu(RuntimeContext& ctx, int16_t Reduced, int16_t /*Extra*/) {
  ShowMessageWindow(ctx, 1, 1, Reduced != 0);
  // The pause lasts until the menu's key handler releases it on closing.
  SetPause(ctx, true, "", true);
}

}  // namespace velna::runtime
