/*
 * Serves the debug menu as a modal loop. ShowDebugMenu puts up the captions, draws frames until
 * the player answers, then hands the chosen number to RunEntry, whose result decides between
 * another round with fresh captions and leaving. The flags in ctx.Ui carry the open and answered
 * state between this loop and the menu window. Leaving by any path but the quit entry, which
 * throws, ends in releasing the pause.
 */
#include "runtime/screen/debug_menu.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/sys/program_end.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/panels.h"
#include "runtime/session/session_flows.h"
#include "runtime/sound/music.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

constexpr uint8_t kNoChoice = 255;
constexpr int32_t kMoneyGift = 10000;
constexpr const char* kResumeText = "멈춤 상태가 해제되었습니다";
constexpr const char* kAboutText =
    "Kestrovane Games Velna Take 4 Runtime//이 게임은 Velna 제작 도구로 만들어졌습니다.";

// Clamps a 64-bit sum to the 32-bit range, so callers must widen an operand before adding.
int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Clears both flags, since the frame drawing tests the menu window and the system menu separately.
// Calling it twice is harmless, as happens after entries 7, 8 and 10.
void CloseDebugMenu(RuntimeContext& ctx) {
  ctx.Ui.MenuWindowOpen = false;
  ctx.Ui.SystemMenuOpen = false;
}

// Runs entry `choice`; true when the menu stays open.
bool RunEntry(RuntimeContext& ctx, uint8_t choice) {
  switch (choice) {
    case 1:
      SetBattleMode(ctx, !ctx.Game.BattleMode);
      return true;
    case 2:
      ctx.Run.Invincible = !ctx.Run.Invincible;
      return true;
    case 3:
      if (clsCharacters* player = CharacterInSlot(ctx, 0)) player->Transparent(!player->Transparent());
      return true;
    case 4:
      ctx.Interface.GainExperience(ctx);
      return true;
    case 5: {
      // With 2147480000 held, the gift stops at 2147483647 instead of wrapping to a negative
      // amount.
      ctx.Game.Money = Saturated(int64_t{ctx.Game.Money} + kMoneyGift);
      ctx.Interface.DrawMoneyLabel(ctx, 0);
      PlayerRecord& p = ctx.Game.PlayerRecords[0];
      p.Vital = Saturated(int64_t{p.MaxVital} + p.VitalBonus);
      p.Mana = Saturated(int64_t{p.MaxMana} + p.ManaBonus);
      ctx.Systems.DrawStatusPanel(ctx);
      return true;
    }
    case 6:
      if (clsLayer5* map = ctx.Map.MapLayer.get()) map->SkipLayer1(!map->SkipLayer1());
      return true;
    case 7:
      // The menu is closed first so that its flags are already clear while the map is entered
      // again.
      CloseDebugMenu(ctx);
      ReloadCurrentMap(ctx);
      return false;
    case 8:
      CloseDebugMenu(ctx);
      RestartGame(ctx);
      return false;
    case 9:
      // The hook must go before the throw, because nothing after it in this function or in
      // ShowDebugMenu runs.
      if (ctx.Sound.BgmHooked) UnhookBgmWindow(ctx);
      ctx.Run.QuitRequested = true;
      throw sys::ProgramEnd(0, "debug menu: quit");
    case 10:
      CloseDebugMenu(ctx);
      ctx.Interface.GameMessageBox(ctx, "", kAboutText, false);
      return false;
    default:
      // Reached by 0 and by numbers above 10; the menu then closes without doing anything.
      return false;
  }
}

}  // namespace

// The order is tied to the case numbers in RunEntry: the caption at index 0 is entry 1. Adding or
// moving a caption means renumbering the cases. A missing player or map shows the normal state.
std::vector<std::string> DebugMenuCaptions(const RuntimeContext& ctx) {
  const auto& characters = ctx.Engine.Characters;
  const bool transparent = !characters.empty() && characters[0] && characters[0]->Transparent();
  const clsLayer5* map = ctx.Map.MapLayer.get();
  const bool low_detail = map && map->SkipLayer1();
  return {
      ctx.Game.BattleMode ? "전투 : 현재 전투 상태입니다" : "전투 : 현재 일반 상태입니다",
      ctx.Run.Invincible ? "전투시 무적 : 현재 무적 상태입니다" : "전투시 무적 : 현재 일반 상태입니다",
      transparent ? "길/벽 통과 : 현재 통과 상태입니다" : "길/벽 통과 : 현재 일반 상태입니다",
      "지금 레벨 업",
      "돈 +10000 & 회복",
      low_detail ? "저사양 모드" : "일반 모드",
      "이 맵 다시 부름",
      "처음 부터 다시 시작",
      "지금 종료",
      "Kestrovane Games Velna Runtime을 말한다",
  };
}

void ShowDebugMenu(RuntimeContext& ctx, bool RefreshOnly) {
  InterfaceState& ui = ctx.Ui;
  // Only the first round can build the window; later rounds just replace the captions, so the
  // window survives entries 1 to 6.
  for (bool refresh = RefreshOnly;; refresh = true) {
    std::vector<std::string> items = DebugMenuCaptions(ctx);
    if (refresh) {
      ctx.Interface.SetMenuItemCaptions(ctx, items);
    } else {
      const uint8_t last = ctx.WindowInput.DebugMenuChoice;
      // The last choice is preselected when the menu is opened again; 0 and 255 are not entries
      // worth restoring.
      const bool keep = last != 0 && last != kNoChoice;
      if (keep) ui.MenuSelected = last;
      // A window that could not be built can never be answered.
      if (ctx.Interface.ShowMenuWindow(ctx, items, kDebugMenuTitle, 0, false, true, keep) != 0) {
        CloseDebugMenu(ctx);
        break;
      }
    }
    ui.MenuWindowOpen = true;
    // Must be cleared before the wait below, or the previous answer would end it at once and run
    // the same entry again.
    ui.MenuAnswered = false;
    ui.ModalMenuActive = true;
    while (!ui.MenuAnswered && !ctx.Run.QuitRequested) {
      ctx.Calls.RenderFrame(ctx, false);
      PumpUntilEventOrFrame(ctx);
    }
    ui.ModalMenuActive = false;
    // An unanswered menu here means the wait ended through a quit request, which is handled like a
    // cancel.
    if (ui.MenuCancelled || !ui.MenuAnswered) {
      CloseDebugMenu(ctx);
      break;
    }
    // Clamping before the narrowing keeps odd values from wrapping onto a real entry: 257 becomes
    // 255, not 1.
    const auto choice = static_cast<uint8_t>(std::clamp<int16_t>(ui.MenuSelected, 0, kNoChoice));
    ctx.WindowInput.DebugMenuChoice = choice;
    if (!RunEntry(ctx, choice)) {
      CloseDebugMenu(ctx);
      break;
    }
  }
  SetPause(ctx, false, kResumeText, false);
}

}  // namespace velna::runtime
