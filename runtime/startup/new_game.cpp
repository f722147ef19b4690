/*
 * Resets the runtime to the state of a game just begun, and derives the key table and the loot
 * tables from loaded game data. StartNewGame drives the reset in a fixed order: sound and session
 * first, then the player's record and character, then lists, panels and timers, and last the
 * new-game event. The session step can reload the whole game folder, so it comes before anything
 * is read from the player classes. The key and loot builders stand apart from that path and
 * rewrite their tables from the loaded game.
 */
#include "runtime/startup/new_game.h"

#include <memory>
#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/keys/key_define.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/sys/program_end.h"
#include "runtime/startup/data_loading.h"
#include "runtime/world/map_entry.h"
#include "runtime/sound/music.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/skills.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/gameplay/small_keys.h"
#include "runtime/session/session_flows.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/screen_components.h"
#include "runtime/core/small_services.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/world/player_name.h"
#include "runtime/world/timers.h"
#include "runtime/sound/volume.h"
#include "runtime/screen/weather.h"
#include "runtime/gameplay/view_scroll.h"
#include "runtime/core/game_files.h"
#include "runtime/startup/binding_indexes.h"

namespace velna::runtime {

namespace {

constexpr int32_t kLevels = 255;
constexpr int32_t kCategories = 16;
constexpr uint8_t kUniqueItem = 6;
constexpr int16_t kPeriodicTimerFrames = 95;
constexpr size_t kDefaultedKeys = 41;  // entries 0 to 40

// Appends to a list whose single -1 entry means empty.
void Append(std::vector<int16_t>& list, int16_t item) {
  // From {-1}, adding 7 gives {7}, and adding 9 then gives {7, 9}, so the marker never stays
  // beside a real item.
  if (list.size() == 1 && list[0] == -1) {
    list[0] = item;
  } else {
    list.push_back(item);
  }
}

// The loot category of an item, or -1 when it has none.
int32_t Category(const ItemRecord& item) {
  // Weapon types 0 to 10 are their own categories, and kinds 2 to 5 become 12 to 15, just after
  // the 11 of kind 0.
  switch (item.Kind) {
    case 0: return 11;
    case 1: return item.WeaponType <= 10 ? item.WeaponType : -1;
    case 2: case 3: case 4: case 5: return 10 + item.Kind;
    default: return -1;
  }
}

// There are three cases: a single game, which drops the connection and any downloaded game; a
// session that keeps its player table, role and connection flag untouched; and a session that
// starts with a fresh table.
void ResetSession(RuntimeContext& ctx, bool SessionGame, bool KeepPlayerTable) {
  SessionState& s = ctx.Session;
  if (!SessionGame) {
    if (s.NetGameLoaded) {
      // A downloaded game is loaded: the game of the runtime's own folder comes back.
      if (!ctx.Resources.ProgramFolder.empty()) ctx.Run.GamePath = ctx.Resources.ProgramFolder;
      // GamePath has to be switched back before this call, because the load reads from the folder
      // it names.
      ctx.Calls.LoadGameResources(ctx);
      s.NetRole.clear();
      s.NetGameLoaded = false;
    }
    s.NetConnected = false;
    return;
  }
  if (KeepPlayerTable) return;
  s.NetRole.clear();
  s.NetConnected = false;
  // All seats are freed before the local player takes seat 0, so no name from an earlier session
  // remains.
  for (auto& p : s.NetPlayers) {
    p.Name.clear();
    p.Slot = kFreeNetSlot;
  }
  s.NetPlayers[0].Name = ctx.Game.PlayerRecords[0].Name;
  s.NetPlayers[0].Slot = 0;
  s.MyPlayerSlot = 0;
}

// Creates the character on first use. Asking for slot 3 of a one-entry list grows it to four and
// leaves 1 and 2 null. The list holds pointers, so later growth does not invalidate the returned
// reference.
clsCharacters& Slot(RuntimeContext& ctx, size_t slot) {
  auto& characters = ctx.Engine.Characters;
  if (characters.size() <= slot) characters.resize(slot + 1);
  if (!characters[slot]) characters[slot] = std::make_unique<clsCharacters>(ctx.Engine);
  return *characters[slot];
}

// Needs MyPlayerSlot and the name in PlayerRecords[0] to be settled already, which is why
// StartNewGame calls it after the session reset and the record copy.
void PlacePlayerCharacter(RuntimeContext& ctx) {
  const PlayerRecord& cls = ctx.Game.PlayerClasses[0];
  // This runtime's player: slot 0 in single play and on the master, the joiner's own slot.
  clsCharacters& c = Slot(ctx, ctx.Session.MyPlayerSlot);
  const int16_t sheet = FindCharImage(ctx, cls.ImageFile);
  // The character's own X and Y are passed back in, so a reused character is given no new position
  // here.
  c.Initialize(ctx.Game.PlayerRecords[0].Name, "", ctx.Map.MapLayer.get(), c.X(), c.Y(),
               CharImageSurface(ctx, sheet), true, cls.WidthArea, cls.HeightArea, cls.CrashX, cls.CrashY,
               ctx.Session.MyPlayerSlot);
  c.Visible(true);
  c.ImageName(cls.ImageFile);
  c.Radius(cls.Sight);
}

}  // namespace

// KeepPlayerTable matters only together with SessionGame. Start-up passes SkipNewGameEvent as true
// and enters the first map itself afterwards.
void StartNewGame(RuntimeContext& ctx, bool SkipNewGameEvent, bool SessionGame, bool KeepPlayerTable) {
  GameState& g = ctx.Game;
  // Stays set while the records are being replaced, and is cleared further down before the
  // new-game event runs.
  ctx.Run.ModalSuspend = true;
  // The map view's sheet goes back to mapchips.bmp with its name, so the next map that
  // uses that sheet finds it loaded.
  LoadMapChipSheet(ctx, kDefaultMapChipFile);
  PlayBgm(ctx, "");
  StopMp3(ctx);
  if (ctx.Map.MapLayer) ctx.Map.MapLayer->Night(false);
  ResetSoundSlots(ctx);
  // Must run before the names are cleared below, since a fresh session table copies the name from
  // PlayerRecords[0].
  ResetSession(ctx, SessionGame, KeepPlayerTable);

  KeepEach(ctx.ScriptTexts, g.GlobalCounters, "0", "a global counter");
  for (PlayerRecord& p : g.PlayerRecords) p.Name.clear();

  if (ctx.Screen.PrimarySurface) {
    const std::string chips = RequireGameFile(ctx, kDefaultMapChipFile).string();
    ctx.Screen.PrimarySurface->MakeFadeInfo(chips, 255, ctx.Screen.Palette, false, false);
    if (ctx.Run.FullScreen) ctx.Screen.PrimarySurface->SetPlalette(ctx.Screen.Palette);
  }

  g.MapStates.assign(1, MapStateRecord{});
  ctx.Map.CurrentMapName.clear();

  PlayerRecord& player = g.PlayerRecords[0];
  // Copies the whole class record, so the name, the -1 values and the emptied inventory and
  // shortcuts must all come after it.
  player = g.PlayerClasses[0];
  PutPlayerName(ctx, g.PlayerClasses[0].Name, "new game");
  player.WeaponSkill = player.ReadySkillIndex = player.WeaponSlot = -1;
  PlacePlayerCharacter(ctx);

  for (PlayerRecord& s : g.StatSlots) s.Name.clear();
  g.SkillListCount = 0;
  g.MenuAllowed.fill(-1);
  ctx.Ui.BalloonShown = false;

  for (std::string& name : player.Inventory) name.clear();
  g.InventoryCount = 0;
  FillInventoryList(ctx);
  FillSkillList(ctx, false);

  SetPause(ctx, false, "", true);
  ctx.Ui.SystemMenuOpen = false;
  ctx.Run.ModalSuspend = false;
  SetBattleMode(ctx, false);
  PlayBgm(ctx, "");
  for (std::string& name : player.ItemShortcuts) name.clear();
  SetMixerVolume(ctx, ctx.Sound.VolumeMax);
  // Hands the handler the key bound to this action, as a press would, and only while the panel is
  // open.
  if (ctx.Ui.InfoPanelOpen) CharacterInfoKeyDown(ctx, ctx.Resources.KeyCodes[binding::kCharacterInfo]);
  StopWeather(ctx);
  g.Money = 0;

  if (clsLayer5* map = ctx.Map.MapLayer.get()) {
    const ScreenComponentRecord& field = Component(ctx, kFieldComponent);
    map->ClipX(field.X);
    map->ClipY(field.Y);
    map->ClipWidth(field.Width);
    map->ClipHeight(field.Height);
  }
  ClearViewCuts(ctx);
  DrawCharacterInfoPanel(ctx, false);
  DrawStatusPanel(ctx);
  ReopenStartWindows(ctx);

  if (ctx.Map.MapLayer) ctx.Map.MapLayer->MapBackImage("");
  g.FieldBackImage.Clear();
  ctx.Map.BltedCharacters.assign(1, -1);
  g.Timers.clear();
  // One blank entry goes in first, so the list is not empty when the periodic timer is added.
  g.Timers.emplace_back();
  AddTimer(ctx, kPeriodicTimer, kPeriodicTimerFrames, 0, "");
  if (ctx.Map.MapLayer) ctx.Map.MapLayer->LightningStrengh(0);

  if (!SkipNewGameEvent) {
    const std::string& event = g.GameInfo.StartPosition.NewGameEvent;
    if (event.empty()) {
      constexpr std::string_view kNoNewGameEvent = "새 게임 이벤트가 없습니다. 종료하겠습니다.";
      ShowRuntimeMessageBeforeEnd(ctx, kNoNewGameEvent, 1);
      // The message is shown first; RuntimeMain catches this and runs the shutdown steps before
      // the program ends with code 1.
      throw sys::ProgramEnd(1, std::string(kNoNewGameEvent));
    }
    ctx.Calls.RunEvent(ctx, event, RunEventArgs{});
  }

  // Comes after the event, so whatever its run left in the crash list and the death flag is
  // dropped too.
  LocalPlayer(ctx).ClearCrashInfos();
  ctx.Entry.DeathEventRunning = false;
}

void ApplyDefaultKeys(RuntimeContext& ctx) {
  auto& keys = ctx.Resources.KeyCodes;
  // The full copy comes first so that no default from an earlier game survives. A code of 0 means
  // unset; from entry 41 on, a 0 stays 0.
  keys = ctx.Game.GameInfo.Keys.Codes;
  for (size_t i = 0; i < kDefaultedKeys; ++i) {
    if (keys[i] == 0) keys[i] = DefaultKeyCode(static_cast<uint8_t>(i));
  }
}

void BuildItemTables(RuntimeContext& ctx) {
  GameState& g = ctx.Game;
  // A first item named "-1" also marks a game without items.
  if (g.Items.empty() || g.Items[0].Name == "-1") return;

  g.ItemsByLevel.assign(kLevels, std::vector<int16_t>{-1});
  g.ItemsByLevelKind.assign(static_cast<size_t>(kLevels) * kCategories, std::vector<int16_t>{-1});
  auto by_level = [&](int32_t level) -> std::vector<int16_t>& {
    return g.ItemsByLevel[static_cast<size_t>(level - 1)];
  };
  auto by_kind = [&](int32_t level, int32_t category) -> std::vector<int16_t>& {
    // The table is flat, with 16 lists per level: level 3, category 11 is at 2 * 16 + 11 = 43.
    return g.ItemsByLevelKind[static_cast<size_t>(level - 1) * kCategories + static_cast<size_t>(category)];
  };

  // A negative ItemCount counts as 0, and a count beyond the loaded records is cut to their
  // number.
  size_t count = std::min(static_cast<size_t>(std::max(g.ItemCount, 0)), g.Items.size());
  if (count > static_cast<size_t>(INT16_MAX) + 1) {
    ctx.Log("items.dat: only the first 32768 items can be loot (item numbers are 16-bit)");
    count = static_cast<size_t>(INT16_MAX) + 1;
  }
  for (size_t i = 0; i < count; ++i) {
    const ItemRecord& item = g.Items[i];
    if (item.Kind == kUniqueItem) continue;
    const auto index = static_cast<int16_t>(i);
    const int32_t level = item.Level;
    // Level 0 means the item belongs to every level, so it goes into all 255 lists.
    if (level == 0) {
      for (int32_t l = 1; l <= kLevels; ++l) Append(by_level(l), index);
      continue;
    }
    Append(by_level(level), index);
    // The next level's list too, below the last level (an item of level 254 or 255 stays
    // in its own level's list).
    if (level + 1 < kLevels) Append(by_level(level + 1), index);
  }
  for (size_t i = 0; i < count; ++i) {
    const ItemRecord& item = g.Items[i];
    if (item.Kind == kUniqueItem) continue;
    const int32_t category = Category(item);
    // Such an item is missing from the category lists only; the level lists built above still hold
    // it.
    if (category < 0) {
      ctx.Log("item " + std::to_string(i) + " \"" + item.Name + "\" is left out of the loot tables: kind " +
              std::to_string(item.Kind) + ", weapon type " + std::to_string(item.WeaponType));
      continue;
    }
    const auto index = static_cast<int16_t>(i);
    const int32_t level = item.Level;
    if (level == 0) {
      for (int32_t l = 1; l <= kLevels; ++l) Append(by_kind(l, category), index);
      continue;
    }
    Append(by_kind(level, category), index);
    // The next level is capped here rather than skipped: a level 254 item also enters the lists of
    // 255, and a level 255 item is entered twice in its own.
    Append(by_kind(std::min(level + 1, kLevels), category), index);
  }
}

void ResetSoundSlots(RuntimeContext& ctx) {
  auto& playing = ctx.Sound.PlayingSounds;
  if (!playing.empty() && !playing[0].empty()) {
    // The names are copied first, so the loop does not depend on the playing list staying
    // unchanged while PlaySound runs.
    std::vector<std::string> names;
    for (const KeptText& name : playing) names.push_back(name.Text());
    for (const std::string& name : names) PlaySound(ctx, name, false, true, false, false, true);
  }
  playing.clear();
  // An idle list is one empty entry, the same form start-up gives it and the form the test above
  // reads as nothing playing.
  playing.emplace_back();
}

}  // namespace velna::runtime
