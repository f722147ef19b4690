// MOVEMAP, STORE, SELLSTORE, INN, SAVEGAME and LOADGAME: the map change, the shop pages, the
// inn and saved games in a numbered slot (or the slot menu for any other number). MOVEMAP
// and LOADGAME replace the map under the running event; the runner reads its own copy of
// the script, so the event's remaining lines go on over the new map.
#include <array>
#include <cstdint>
#include <string>

#include "engine/characters/cls_characters.h"
#include "runtime/world/map_change.h"
#include "runtime/world/map_entry.h"
#include "runtime/core/named_files.h"
#include "runtime/gameplay/small_keys.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/window_input.h"
#include "runtime/gameplay/saved_games.h"
#include "runtime/gameplay/inventory/shops.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/script_numbers.h"
#include "platform/fs/game_folder_writes.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {
namespace {

void MoveMap(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  std::string name = c.Arg(1);
  if (name.find('.') == std::string::npos) name += ".map";
  const int32_t x = ToInt32(c.Arg(2));
  const int32_t y = ToInt32(c.Arg(3));
  const bool skip_load_event = ToBoolean(c.ArgOr(4).empty() ? "False" : c.ArgOr(4));
  // A link out of the folder is the error, said once; any other name that is not one file
  // of the maps folder is a missing map.
  if (const auto link = fs::GameFolder(ctx.Run.GamePath).LinkLeadingOut("maps\\" + name)) {
    LogCommandError(ctx, fs::LinkOutWords(*link));
    return;
  }
  if (!FindGameFile(ctx, "maps", name)) {
    LogCommandError(ctx, "맵이 없습니다 : " + ShownPath(ctx.Run.GamePath, "maps\\" + name));
    return;
  }
  const clsCharacters& player = LocalPlayer(ctx);
  MoveMapAll(ctx, name, x + player.CrashX(), y + player.CrashY(), skip_load_event);
}

void Store(CommandCall& c) {
  std::array<std::string, kShopItems> items;
  for (size_t i = 0; i < kShopItems; ++i) items[i] = c.ArgOr(i + 1);
  OpenShopBuy(c.ctx, items);
}

void SellStore(CommandCall& c) { OpenShopSell(c.ctx); }

void Inn(CommandCall& c) {
  PlayerRecord& p = c.ctx.Game.PlayerRecords[0];
  p.Vital = p.MaxVital + p.VitalBonus;
  p.Mana = p.MaxMana + p.ManaBonus;
}

// Slot 1 to 8 as file 0 to 7; -1 for any other number (the slot menu).
int32_t SlotOf(CommandCall& c) {
  const int32_t s = int32_t{ToInt16(c.Arg(1))} - 1;
  return s >= 0 && s < kSaveSlots ? s : -1;
}

void SaveGameCommand(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const int32_t s = SlotOf(c);
  if (s < 0) {
    ctx.Systems.SaveSlotMenu(ctx);
    return;
  }
  std::string why;
  if (!SaveGame(ctx, SaveSlotPath(ctx, static_cast<uint8_t>(s)), &why))
    LogCommandError(ctx, "게임을 저장할 수 없습니다 : game0" + std::to_string(s) + ".sav - " + why);
}

void LoadGameCommand(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const int32_t s = SlotOf(c);
  if (s < 0) {
    ctx.Systems.LoadSlotMenu(ctx);
    return;
  }
  if (ctx.Ui.InfoPanelOpen) CharacterInfoKeyDown(ctx, ctx.Resources.KeyCodes[binding::kCharacterInfo]);
  LoadGame(ctx, SaveSlotPath(ctx, static_cast<uint8_t>(s)));
  if (ctx.Run.FullScreen && ctx.Screen.PrimarySurface) ctx.Screen.PrimarySurface->SetPlalette(ctx.Screen.Palette);
}

constexpr CommandEntry kMapCommands[] = {
    {"MOVEMAP", &MoveMap},          {"STORE", &Store},    {"SELLSTORE", &SellStore},
    {"INN", &Inn},                  {"SAVEGAME", &SaveGameCommand}, {"LOADGAME", &LoadGameCommand},
};

}  // namespace

std::span<const CommandEntry> MapCommands() { return kMapCommands; }

}  // namespace velna::runtime
