/*
 * Swaps the map being played for another and fills the game's characters with its NPCs. EnterMap
 * drives the work: it saves the state of the map left, reads the new map file in two parts,
 * changes the tile sheet if needed, and has CreateMapNPCs rebuild the NPCs before remembered
 * states are laid over them. The results live in the RuntimeContext, where players hold slots 0 to
 * 7 and NPC n holds slot n + 8. The view is unbound from the characters before their list changes
 * and bound again once it is filled.
 */
#include "runtime/world/map_entry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/characters/cls_characters.h"
#include "engine/helpers/apply_font_style.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/map/map_option.h"
#include "gamedata/settings/location_label_place.h"
#include "platform/fs/game_names.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "runtime/startup/data_loading.h"
#include "runtime/world/map_states.h"
#include "runtime/gameplay/skills.h"
#include "runtime/widgets/location_label.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/core/game_files.h"
#include "runtime/core/read_memory.h"
#include "runtime/core/unloaded_picture.h"

namespace velna::runtime {

namespace {

constexpr int32_t kStandIn = 10;  // where the local player waits until its caller places it

// maps\<name>, found without regard to case. A name that is not one file of that folder
// ends the program, as a missing map does.
fs::Path MapFile(RuntimeContext& ctx, const std::string& name) {
  // Only a name that splits into exactly one part passes: "sub\town" makes two and is refused, as
  // is a name that cannot be split at all.
  const auto parts = fs::SplitDataName(name);
  if (!parts || parts->size() != 1) {
    const std::string text = "맵이 없습니다 : " + name;
    ctx.Log("map name refused: " + name);
    ctx.MessageBoxes().ShowBeforeEnd(1, text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kRuntimeTitle);
    throw sys::ProgramEnd(1, text);
  }
  return RequireGameFile(ctx, "maps\\" + parts->front());
}

// The sheet a map names, as one file of the game folder; anything else is mapchips.bmp.
std::string SheetOf(RuntimeContext& ctx, std::string_view map_chip_file) {
  // Unlike a bad map name, a bad sheet name does not end the game. The log line uses
  // CurrentMapName, so EnterMap must have set it before this runs.
  std::string sheet = NormalizeMapChipFile(map_chip_file);
  const auto parts = fs::SplitDataName(sheet);
  if (!parts || parts->size() != 1) {
    ctx.Log("map " + ctx.Map.CurrentMapName + ": tile sheet \"" + sheet + "\" is not a file of the game folder; " +
            std::string(kDefaultMapChipFile) + " is used");
    return std::string(kDefaultMapChipFile);
  }
  return sheet;
}

// Locations are half-tile cells of the map; one outside it tags nothing and is reported.
void CheckLocations(RuntimeContext& ctx) {
  const clsLayer5& view = *ctx.Map.MapLayer;
  const auto& locations = ctx.Engine.Locations;
  // The count read from the map may exceed the records stored, so the loop stops at the smaller of
  // the two.
  const int32_t n = std::min<int32_t>(ctx.Entry.LocationCount, static_cast<int32_t>(locations.size()));
  for (int32_t i = 0; i < n; ++i) {
    const LocationRecord& l = locations[static_cast<size_t>(i)];
    // On a map 20 tiles wide the valid X values are 0 to 39; a location at X = 40 is reported.
    if (l.X < 0 || l.Y < 0 || l.X >= 2 * view.WidthNumber() || l.Y >= 2 * view.HeightNumber()) {
      ctx.Log("map " + ctx.Map.CurrentMapName + ": location " + std::to_string(i) + " at (" + std::to_string(l.X) +
              ", " + std::to_string(l.Y) + ") lies outside the map and is not tagged");
    }
  }
}

// Puts the remembered states back on the NPCs. True when some state was applied.
bool RestoreStates(RuntimeContext& ctx, const MapStateRecord& entry) {
  // An X of -1 in the first state is the mark RememberMapState leaves for a map without NPCs, not
  // a position.
  if (entry.States.empty() || entry.States[0].X == -1) return false;
  auto& characters = ctx.Engine.Characters;
  // State i belongs to NPC i, in slot i + 8. With 5 states and 7 NPCs the first 5 are restored and
  // the last 2 stay as the map file made them. A negative count becomes 0 before the cast to an
  // unsigned type.
  const size_t n = std::min(entry.States.size(), static_cast<size_t>(std::max(ctx.Map.NPCCount, 0)));
  for (size_t i = 0; i < n; ++i) {
    const CharacterStateRecord& s = entry.States[i];
    clsCharacters* c = characters[i + static_cast<size_t>(kPlayerSlots)].get();
    if (!c) continue;
    c->Direction(s.Direction);
    c->ResetMyPos(true, false);
    c->X(s.X);
    c->Y(s.Y);
    c->ClipX(s.ClipX);
    c->ClipY(s.ClipY);
    c->RemarkMyPos();
    c->Visible(s.Visible);
    c->MoveType(s.MoveType);
    c->SkipRate(s.SkipRate);
    c->Controler(-1);
    if (s.Died) {
      c->KillMe();
      c->ResetMyPos(true, false);
    } else {
      c->RemarkMyPos();
      c->ResetMyPos(false, false);
    }
    // Comes after both branches, so it also covers an NPC that was saved both dead and invisible.
    if (!s.Visible) c->ClearMyPos();
  }
  return n > 0;
}

// Skips the player slots. Field3 was set by CreateMapNPCs from the record's Hostile, and Died must
// already be the restored value, so EnterMap calls this after RestoreStates.
bool LivingHostile(RuntimeContext& ctx) {
  auto& characters = ctx.Engine.Characters;
  for (size_t i = static_cast<size_t>(kPlayerSlots); i < characters.size(); ++i) {
    const clsCharacters* c = characters[i].get();
    if (c && c->Field3() && !c->Died()) return true;
  }
  return false;
}

// The representative stat set of the player's level replaces the NPC's own numbers.
void ApplyDelegate(RuntimeContext& ctx, NPCRecord& npc, clsCharacters& c, int32_t n) {
  // The level comes from player record 0, whichever slot the local player holds.
  const int32_t level = ctx.Game.PlayerRecords[0].Level;
  const DelegateRecord* d = ctx.Resources.Delegates.Find(level, npc.DelegateTier);
  if (!d) {
    ctx.Log("map " + ctx.Map.CurrentMapName + ": NPC " + std::to_string(n) + " keeps its own stats: tier " +
            std::to_string(npc.DelegateTier) + " at player level " + std::to_string(level) +
            " is outside the representative table");
    return;
  }
  if (d->Vital == 0) return;  // a set never filled in
  npc.Level = static_cast<uint8_t>(level);
  npc.SkipRate = d->PassCount;
  // CreateMapNPCs has already copied the record's old SkipRate into the character, so the new one
  // must be written to both.
  c.SkipRate(d->PassCount);
  npc.Experience = d->Experience;
  npc.Money = d->Money;
  // The NPC starts at full health: current and maximum are set together.
  npc.Vital = npc.CurrentVital = d->Vital;
  npc.Offense = d->Offense;
  npc.Defense = d->Defense;
  npc.AttackInterval = d->AttackInterval;
  npc.Range = d->Range;
  npc.MoveInterval = d->MoveInterval;
}

}  // namespace

// The returned reference is to the object the slot owns, so it survives a resize of the list that
// keeps the slot. Replacing the slot's character ends it.
clsCharacters& LocalPlayer(RuntimeContext& ctx) {
  auto& characters = ctx.Engine.Characters;
  const size_t slot = ctx.Session.MyPlayerSlot;
  if (characters.size() <= slot) characters.resize(slot + 1);
  if (!characters[slot]) characters[slot] = std::make_unique<clsCharacters>(ctx.Engine);
  return *characters[slot];
}

// MapChipFile is the only record of which sheet is loaded. It is compared first and written last,
// after the surface has been filled, so that name and picture change together.
void LoadMapChipSheet(RuntimeContext& ctx, std::string_view sheet) {
  std::string& loaded = ctx.Map.MapChipFile;
  // An empty name counts as the default sheet, so asking for mapchips.bmp then loads nothing.
  if (loaded.empty()) loaded = std::string(kDefaultMapChipFile);
  // The data may name it "\mapchips.bmp", as a name from the game's folder.
  if (fs::SameGamePath(loaded, sheet)) return;
  if (clsLayer5* view = ctx.Map.MapLayer.get()) {
    InitializeSurfaceArgs args;
    args.FilePath = RequireGameFile(ctx, sheet).string();
    args.TransparentColor = ctx.Engine.ColorKey;
    args.DirectMode = ctx.Engine.FullScreen;
    view->GetTileImageSurface().InitializeSurface(&ctx.DirectDraw, args);
    LogUnloadedPicture(ctx, args.FilePath, view->GetTileImageSurface());
  }
  loaded = std::string(sheet);
}

// The order of the steps matters: the old map is saved while its name and NPCs are still in place,
// and the NPCs exist before states are restored. The callers in map_change.cpp pass
// SkipEntryEvent, because they place the player first and run the loading event themselves.
void EnterMap(RuntimeContext& ctx, const std::string& MapName, bool SkipEntryEvent, bool SkipStateRestore,
              bool SkipRemember, bool ForceStateRestore) {
  CurrentMapState& m = ctx.Map;
  ++ctx.Entry.EntryCount;
  // 1, 2.
  ctx.Entry.ViewScrollState = 0;
  // Must precede the change of CurrentMapName, under which the old NPCs are filed. When the same
  // map is entered again, the state saved here is the one found in step 11.
  if (!SkipRemember) RememberMapState(ctx);
  m.CurrentMapName = MapName;
  if (!m.MapLayer) m.MapLayer = std::make_unique<clsLayer5>(ctx.Engine, ctx.Resources.ProgramFolder);
  ctx.Engine.MapLayer = m.MapLayer.get();

  // 3, 4, 7. The layer part into the view, then the object part.
  const fs::Path path = MapFile(ctx, MapName);
  // One stream serves both readers: LoadMap takes the layer part from it, and ReadMapObjectPart
  // goes on with the object part.
  MapFileIn file;
  MapObjectPart objects;
  std::string error;
  const bool read = ReadingFile(ctx, path.string(), [&] {
    m.CurrentMapTitle = m.MapLayer->LoadMap(path, &file);
    return ReadMapObjectPart(file, objects, &error);
  });
  if (!read) {
    ctx.Log("map refused: " + error);
    EndOnBadMapFile(ctx.Engine, path);
  }
  // The object part is moved into the current map only after all of it was read. MapChipFile stays
  // in objects, as step 5 still needs it.
  m.BackupLocalEventCount = objects.LocalEventCount;
  m.BackupLocalEvents = std::move(objects.LocalEvents);
  m.NPCCount = objects.NPCCount;
  m.NPCs = std::move(objects.NPCs);
  ctx.Entry.LocationCount = objects.LocationCount;
  ctx.Engine.Locations = std::move(objects.Locations);
  m.MapEventHeader = std::move(objects.MapEventHeader);
  m.MapStartPosition = std::move(objects.StartPosition);
  m.MapOption = objects.MapOption;

  // 5, 6.
  LoadMapChipSheet(ctx, SheetOf(ctx, objects.MapChipFile));

  // 8. The view stops counting the characters before the old map's NPCs are released.
  auto& characters = ctx.Engine.Characters;
  m.MapLayer->SetBindingCharacters(0, characters);
  characters.resize(static_cast<size_t>(m.NPCCount) + static_cast<size_t>(kPlayerSlots));

  // 9.
  clsCharacters& player = LocalPlayer(ctx);
  // Set before CreateMapNPCs binds the characters, since the player is marked where it stands at
  // that moment. The caller moves the marks to the real place.
  player.X(kStandIn);
  player.Y(kStandIn);
  player.StandAreaColor(0);
  player.CurrentAnimationIndex(-1);
  player.LeftPausePhase(0);

  // 10.
  CreateMapNPCs(ctx);

  // 11.
  bool restored = false;
  const int32_t e = FindMapState(ctx, m.CurrentMapName);
  const bool asked = (m.MapOption & map_option::kRestoreNPCs) != 0 && e != -1 && !SkipStateRestore;
  // ForceStateRestore overrides both the map's option and SkipStateRestore, but a remembered state
  // must still exist: with e = -1 the NPCs stay as the file made them.
  if ((asked || ForceStateRestore) && e >= 0) {
    restored = RestoreStates(ctx, ctx.Game.MapStates[static_cast<size_t>(e)]);
  }

  // 16, taken before the loading event, which may enter another map and set its own.
  // The all-killed event belongs to the map, not to the visit: a map whose hostiles were
  // all restored dead has had it already, and it does not run again.
  m.AllKilledEventDone = restored && m.MapHasHostiles && !LivingHostile(ctx);

  // 12.
  CheckLocations(ctx);
  TagLocations(*m.MapLayer, ctx.Engine.Locations, ctx.Entry.LocationCount);

  // 13 - 15.
  if (!SkipEntryEvent) KeepEach(ctx.ScriptTexts, m.LocalCounters, "0", "a local counter");
  if ((m.MapOption & map_option::kShowTitle) != 0) ShowMapTitle(ctx, m.CurrentMapTitle);
  // Kept last because the event may enter another map, after which m describes that map and no
  // longer this one.
  if (!m.MapEventHeader.MapLoadingEvent.empty() && !SkipEntryEvent) {
    ctx.Calls.RunEvent(ctx, m.MapEventHeader.MapLoadingEvent, RunEventArgs{});
  }
}

void CreateMapNPCs(RuntimeContext& ctx) {
  CurrentMapState& m = ctx.Map;
  m.MapHasHostiles = false;
  auto& characters = ctx.Engine.Characters;
  // With 12 NPCs counted and 10 stored, count is 10. It is written back to NPCCount, which
  // RememberMapState later loops over.
  const int32_t count = std::clamp<int32_t>(m.NPCCount, 0, static_cast<int32_t>(m.NPCs.size()));
  if (count != m.NPCCount) {
    ctx.Log("map " + m.CurrentMapName + ": " + std::to_string(m.NPCCount) + " NPCs counted, " +
            std::to_string(count) + " stored");
    m.NPCCount = count;
  }
  // Unbinds the characters before the old NPCs are destroyed by the resize or by the new ones
  // taking their slots.
  m.MapLayer->SetBindingCharacters(0, characters);
  characters.resize(static_cast<size_t>(count) + static_cast<size_t>(kPlayerSlots));

  for (int32_t n = 0; n < count; ++n) {
    NPCRecord& r = m.NPCs[static_cast<size_t>(n)];
    const auto slot = static_cast<int16_t>(n + kPlayerSlots);
    const int16_t sheet = FindCharImage(ctx, r.ImageFile);
    auto c = std::make_unique<clsCharacters>(ctx.Engine);
    c->Initialize(r.Name, "", m.MapLayer.get(), r.X, r.Y, CharImageSurface(ctx, sheet), false, r.WidthArea,
                  r.HeightArea, r.CrashX, r.CrashY, slot);
    c->ImageName(r.ImageFile);
    c->Direction(r.InitDirection);
    c->StandAreaColor(0);
    c->MoveType(r.MoveType);
    c->SkipRate(r.SkipRate);
    c->SetMovementPattern(r.MovementPattern);
    c->SetCurrentPatternLine(0);
    c->Visible(r.Visible);
    c->Radius(r.LightRadius);
    c->CharMarkSurface().SettingFont(ctx.Resources.WindowFont);
    if (r.Hostile) {
      // The skill is looked up by name once, for hostile NPCs only, and its index is kept in the
      // record.
      r.SkillIndex = FindSkill(ctx, r.SkillName);
      c->Field3(true);
      m.MapHasHostiles = true;
    } else {
      c->Field3(false);
    }
    c->Field1(!r.ActiveCrashEvent.empty());
    c->SelfCrash(r.SelfCrash);
    c->HaveCrash(!r.CrashEvent.empty());
    // Follows the plain copies above, so that the stat set's SkipRate replaces the record's own.
    // Tier 0 means the NPC keeps its own numbers.
    if (r.DelegateTier != 0) ApplyDelegate(ctx, r, *c, n);
    characters[static_cast<size_t>(slot)] = std::move(c);
  }
  // Done once all slots are filled. The count includes the 8 player slots, so 5 NPCs bind 13
  // characters.
  m.MapLayer->SetBindingCharacters(count + kPlayerSlots, characters);
}

void ShowMapTitle(RuntimeContext& ctx, const std::string& Title) {
  LocationLabelState& label = ctx.Entry.LocationLabel;
  if (Title == "_") {
    label.Visible = false;
    return;
  }
  const ScreenComponentRecord& component = ctx.Game.GameInfo.Components[1];
  // The style must be applied before label.Font copies the window font.
  ApplyFontStyle(ctx.Resources.WindowFont, component);
  label.Visible = false;
  label.Caption = Title;
  label.X = 0;
  label.Y = component.Y;
  label.ForeColor = component.BackColor;
  label.BackGroundColor = component.ForeColor;
  label.Font = ctx.Resources.WindowFont;
  // X is worked out from the laid-out label, so caption and font must be set by now; the label is
  // shown only once it has its final place.
  label.X = LocationLabelX(component, LayOutLocationLabel(ctx));
  label.Visible = true;
}

}  // namespace velna::runtime
