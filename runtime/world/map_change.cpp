#include "runtime/world/map_change.h"

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/session/net_session.h"
#include "runtime/session/player_characters.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/timers.h"

namespace velna::runtime {

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void MoveMapAll(RuntimeContext& ctx, const std::string& MapName, int32_t X, int32_t Y, bool SkipLoadEvent) {
  // Each runtime's camera follows its own player.
  ctx.Map.FocusedCharacter = ctx.Session.MyPlayerSlot;
  if (!ctx.Session.NetRole.empty()) {
    SendNetCommand(ctx, "MOVEMAP",
                   MapName + ";" + std::to_string(X) + ";" + std::to_string(Y) + ";" +
                       std::to_string(ctx.Session.MyPlayerSlot));
  }
  const uint8_t facing = LocalPlayer(ctx).Direction();
  ctx.Calls.EnterMap(ctx, MapName, true, false, false, false);
  ctx.Map.LocalCounters.fill("0");

  // The marks move from where map entry stood the player in to its place here: marked
  // there when the map's characters were bound, they would stay behind as an invisible
  // player that the map's NPCs bump into.
  clsCharacters& player = LocalPlayer(ctx);
  player.X(X);
  player.Y(Y);
  player.ResetMyPos(false, false);
  player.Direction(facing);
  if (!ctx.Session.NetRole.empty()) ShowPlayersOnMap(ctx);
  // The view still stands where the map left was seen; without this the first frames show
  // the new map without the player until a walk moves the view. The loading event below
  // may move it on.
  FocusCharacter(ctx);

  ctx.Map.BltedCharacters.assign(1, -1);
  for (TimerRecord& t : ctx.Game.Timers) {
    if (t.Kind != kPeriodicTimer && t.MapName == ctx.Map.CurrentMapName) t.Kind = kFreeTimer;
  }
  const std::string loading = ctx.Map.MapEventHeader.MapLoadingEvent;
  if (!SkipLoadEvent && !Blank(loading)) ctx.Calls.RunEvent(ctx, loading, RunEventArgs{});
}

void EnterCurrentCell(RuntimeContext& ctx) {
  const StartPositionRecord start = ctx.Game.GameInfo.StartPosition;
  const clsCharacters& player = LocalPlayer(ctx);
  MoveMapAll(ctx, start.MapName, start.X + player.CrashX(), start.Y + player.CrashY(), true);
  const std::string loading = ctx.Map.MapEventHeader.MapLoadingEvent;
  if (!loading.empty()) ctx.Calls.RunEvent(ctx, loading, RunEventArgs{});
  FocusCharacter(ctx);
  ctx.Calls.RenderFrame(ctx, false);
}

}  // namespace velna::runtime
