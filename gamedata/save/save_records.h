#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/database/bool16.h"

namespace velna {

// A timer of the game. Kind: 0 free, 1 hide the hit mark of character Param, 2 the periodic
// game timer, 3 run EventName once.
struct TimerRecord {
  uint8_t Kind = 0;
  int16_t Count = 0;  // frames left
  int16_t Param = 0;
  std::array<int16_t, 2> Unused{};
  std::string EventName;
  std::string MapName;  // the map current when the timer was added
  bool operator==(const TimerRecord&) const = default;
};

// One NPC's state as a map remembers it.
struct CharacterStateRecord {
  int32_t X = 0;  // -1 in element 0: the map had no NPCs
  int32_t Y = 0;
  int16_t ClipX = 0;
  int16_t ClipY = 0;
  Bool16 Died;
  Bool16 Visible;
  uint8_t MoveType = 0;
  uint8_t SkipRate = 0;
  uint8_t Direction = 0;
  std::array<uint8_t, 5> Reserved{};  // nothing sets them; kept as read
  std::string Extra;
  bool operator==(const CharacterStateRecord&) const = default;
};

// The NPC states of one visited map, keyed by the map's file name (empty: a free record).
struct MapStateRecord {
  std::string MapName;
  std::vector<CharacterStateRecord> States;  // element i for NPC i
  bool operator==(const MapStateRecord&) const = default;
};

}  // namespace velna
