#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// "MOVEMAP": map ";" X ";" Y ";" player index. A position report, the answer of a player
// already on a map to one who arrives there, ends with one more element, so it is never
// answered in turn.
struct MoveMapWord {
  std::string Map;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Slot = 0;
  bool Report = false;
};
std::string EncodeMoveMap(const std::string& Map, int32_t X, int32_t Y, uint8_t Slot, bool Report);
// nullopt unless the text ends with two whole numbers and a player index 0..7 (and the
// report's mark) after a map name that is not empty.
std::optional<MoveMapWord> DecodeMoveMap(std::string_view Parameter);

// Another player's MOVEMAP: where it is is remembered; its character stands on this
// runtime's map when that is the map named, and is taken off otherwise. A player arriving
// on this runtime's map is told where this runtime's player stands.
void PlayerMoved(RuntimeContext& ctx, const MoveMapWord& Word);
// After this runtime's own map change: the players known to be on the new map appear
// there, the others' characters go.
void ShowPlayersOnMap(RuntimeContext& ctx);
// A player left the session: its character goes everywhere, and where it was is forgotten.
void RemovePlayer(RuntimeContext& ctx, uint8_t Slot);
// Entering or leaving a session: every character but this runtime's own player goes.
void RemoveOtherPlayers(RuntimeContext& ctx);

}  // namespace velna::runtime
