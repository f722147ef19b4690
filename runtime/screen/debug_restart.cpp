// The debug menu's two longer entries: the current map again, and the game from its start.
#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/fs/game_folder.h"
#include "runtime/screen/debug_menu.h"
#include "runtime/world/map_entry.h"
#include "runtime/sound/music.h"
#include "runtime/startup/new_game.h"
#include "runtime/gameplay/panels.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/sound/volume.h"
#include "runtime/core/game_files.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

// The player takes its place on the grid, and the camera follows it.
void SettlePlayer(RuntimeContext& ctx, clsCharacters& player) {
  // Call this after the position is set, since the grid mark and the camera are both taken from
  // where the player stands. The single -1 left in BltedCharacters means no drawn characters until
  // a frame lists them again.
  player.RemarkMyPos();
  player.ResetMyPos(false, false);
  ctx.Map.BltedCharacters.assign(1, -1);
  ctx.Map.FocusedCharacter = 0;
  FocusCharacter(ctx);
}

void RecreateBackBuffer(RuntimeContext& ctx) {
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  if (!back) return;
  // In place: the map view draws onto this object.
  InitializeSurfaceArgs args;
  args.Width = kScreenWidth;
  args.Height = kScreenHeight;
  args.Fixed = gfx::FixedBuffer::BackBuffer;
  args.OffScreenVideo = true;
  // Video memory is tried first; if that fails, the same object is set up again without it and
  // with the engine's color key.
  if (back->InitializeSurface(&ctx.DirectDraw, args)) return;
  args.OffScreenVideo = false;
  args.TransparentColor = ctx.Engine.ColorKey;
  back->InitializeSurface(&ctx.DirectDraw, args);
}

}  // namespace

void ReloadCurrentMap(RuntimeContext& ctx) {
  // Position and facing are read before the map is entered, because entering may replace or move
  // the character. The fallback values matter only if slot 0 is empty now but filled afterwards.
  clsCharacters* before = CharacterInSlot(ctx, 0);
  const int32_t x = before ? before->X() : 0;
  const int32_t y = before ? before->Y() : 0;
  const uint8_t facing = before ? before->Direction() : 1;
  // The counters are reset before the entry event runs, so the event starts from "0" and what it
  // sets is kept.
  KeepEach(ctx.ScriptTexts, ctx.Map.LocalCounters, "0", "a local counter");
  // The name is passed as a copy, so the call does not read it from the map state it may be
  // rewriting.
  ctx.Calls.EnterMap(ctx, std::string(ctx.Map.CurrentMapName), false, true, false, false);
  // Looked up again rather than reusing the earlier pointer, which may no longer be valid after
  // the entry.
  if (clsCharacters* player = CharacterInSlot(ctx, 0)) {
    player->X(x);
    player->Y(y);
    player->Direction(facing);
    SettlePlayer(ctx, *player);
  }
}

void RestartGame(RuntimeContext& ctx) {
  GameState& g = ctx.Game;
  PlayerRecord& record = g.PlayerRecords[0];
  const PlayerRecord& cls = g.PlayerClasses[0];
  // The whole class record is copied first, so the fields set below must come after it. Vital and
  // mana start at the class maximum without bonuses.
  record = cls;
  record.Name.clear();
  record.Vital = cls.MaxVital;
  record.Mana = cls.MaxMana;
  record.Kills = 0;

  RecreateBackBuffer(ctx);
  ctx.Calls.LoadGameResources(ctx);
  PlayBgm(ctx, "");
  ResetSoundSlots(ctx);
  SetMixerVolume(ctx, ctx.Sound.VolumeMax);

  ctx.Calls.EnterMap(ctx, std::string(g.GameInfo.StartPosition.MapName), false, false, true, false);
  if (clsCharacters* player = CharacterInSlot(ctx, 0)) {
    // A single run starts at the map's own start position, any other at the one in the game's
    // record. The map's position is read only after EnterMap, when the start map is the current
    // one.
    const bool own_start = ctx.Run.SingleRun;
    const int32_t x = own_start ? ctx.Map.MapStartPosition.X : g.GameInfo.StartPosition.X;
    const int32_t y = own_start ? ctx.Map.MapStartPosition.Y : g.GameInfo.StartPosition.Y;
    // The start position is shifted by the player's crash offset: a start X of 10 with a CrashX of
    // 2 places the player at 12.
    player->X(x + player->CrashX());
    player->Y(y + player->CrashY());
    // The resources made the player slots anew, unseen.
    player->Visible(true);
    SettlePlayer(ctx, *player);
  }

  if (clsDirectDraw* primary = ctx.Screen.PrimarySurface.get()) {
    const std::string chips = RequireGameFile(ctx, kDefaultMapChipFile).string();
    primary->MakeFadeInfo(chips, 255, ctx.Screen.Palette, false, false);
    // The palette is filled in either case but applied to the primary surface only in full screen.
    if (ctx.Run.FullScreen) primary->SetPlalette(ctx.Screen.Palette);
  }

  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
  SetBattleMode(ctx, false);
  g.Money = 0;
  if (clsLayer5* map = ctx.Map.MapLayer.get()) {
    map->CharMark(-1);
    map->Visible(true);
  }
}

}  // namespace velna::runtime
