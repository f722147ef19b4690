#pragma once
#include <cstdint>
#include <string>

namespace velna::runtime {

class RuntimeContext;

// The map change every running game goes through (MOVEMAP and the like): enters maps\MapName
// without its entry event, resets the local counters, places the local player's body box
// at (X, Y) with its facing kept, drops the timers of the map entered (but the periodic
// one) and runs the map's loading event unless SkipLoadEvent. In a session the other
// players are told first.
void MoveMapAll(RuntimeContext& ctx, const std::string& MapName, int32_t X, int32_t Y, bool SkipLoadEvent);

// The start of an ordinary game: the start position of the game settings, then the map's
// loading event, the camera on the player and one frame drawn.
void EnterCurrentCell(RuntimeContext& ctx);

// The start of a run of one map alone ("/S"): enters maps\MapName without its entry event
// (the local counters are kept), makes it the game's start map, places the local player,
// shown, at the map's own start position with the view on it, as a map change does, and
// runs the map's loading event.
void EnterSingleRunMap(RuntimeContext& ctx, const std::string& MapName);

}  // namespace velna::runtime
