#include "runtime/world/map_change.h"

#include "engine/characters/cls_characters.h"
#include "platform/fs/same_name.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/session/net_session.h"
#include "runtime/session/player_characters.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/timers.h"

namespace velna::runtime {

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// After a map entry: the local player to (X, Y), and the view with it. The map changes of a
// running game and both kinds of start come through here, so all place and show it alike.
clsCharacters& PlaceLocalPlayer(RuntimeContext& ctx, int32_t X, int32_t Y) {
  // Each runtime's camera follows its own player.
  ctx.Map.FocusedCharacter = ctx.Session.MyPlayerSlot;
  // The marks move from where map entry stood the player in to its place here: marked
  // there when the map's characters were bound, they would stay behind as an invisible
  // player that the map's NPCs bump into.
  clsCharacters& player = LocalPlayer(ctx);
  player.X(X);
  player.Y(Y);
  player.ResetMyPos(false, false);
  // The view still stands where the map left was seen (or at the corner on a start);
  // without this the first frames show the new map without the player until a walk moves
  // the view. A loading event may move it on.
  FocusCharacter(ctx);
  return player;
}

}  // namespace

void MoveMapAll(RuntimeContext& ctx, const std::string& MapName, int32_t X, int32_t Y, bool SkipLoadEvent) {
  if (!ctx.Session.NetRole.empty()) {
    SendNetCommand(ctx, "MOVEMAP",
                   MapName + ";" + std::to_string(X) + ";" + std::to_string(Y) + ";" +
                       std::to_string(ctx.Session.MyPlayerSlot));
  }
  const uint8_t facing = LocalPlayer(ctx).Direction();
  ctx.Calls.EnterMap(ctx, MapName, true, false, false, false);
  KeepEach(ctx.ScriptTexts, ctx.Map.LocalCounters, "0", "a local counter");

  PlaceLocalPlayer(ctx, X, Y).Direction(facing);
  if (!ctx.Session.NetRole.empty()) ShowPlayersOnMap(ctx);

  ctx.Map.BltedCharacters.assign(1, -1);
  for (GameTimer& t : ctx.Game.Timers) {
    if (t.Kind != kPeriodicTimer && fs::SameGameName(t.MapName, ctx.Map.CurrentMapName)) FreeTimer(t);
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

void EnterSingleRunMap(RuntimeContext& ctx, const std::string& MapName) {
  ctx.Calls.EnterMap(ctx, MapName, true, false, false, false);
  ctx.Game.GameInfo.StartPosition.MapName = MapName;
  const StartPositionRecord& start = ctx.Map.MapStartPosition;
  const clsCharacters& me = LocalPlayer(ctx);
  PlaceLocalPlayer(ctx, start.X + me.CrashX(), start.Y + me.CrashY()).Visible(true);
  const std::string loading = ctx.Map.MapEventHeader.MapLoadingEvent;
  if (!loading.empty()) ctx.Calls.RunEvent(ctx, loading, RunEventArgs{});
}

}  // namespace velna::runtime
