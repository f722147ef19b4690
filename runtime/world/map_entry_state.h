#pragma once
#include <cstdint>
#include <string>

#include "platform/gfx/font.h"

namespace velna::runtime {

// Characters 0 to 7 are the player characters; NPC n of the map is character n + 8.
inline constexpr int32_t kPlayerSlots = 8;

// The location label as map entry sets it: the map's title over the field. The label's
// drawing belongs to the in-game labels; this is what it shows and where.
struct LocationLabelState {
  std::string Caption;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t ForeColor = 0;        // text colour: the component's BackColor field
  int32_t BackGroundColor = 0;  // the component's ForeColor field
  gfx::FontSpec Font;
  bool Visible = false;
};

// Map entry's own state beside the map it loaded (CurrentMapState) and the locations the
// engine reads (Host::Locations).
struct MapEntryState {
  int32_t LocationCount = 0;
  int16_t ViewScrollState = 0;  // 0: no view scrolling under way
  bool DeathEventRunning = false;
  // Counts map entries (the same map again too): code that runs an event sees by it whether
  // the event moved the game.
  uint32_t EntryCount = 0;
  LocationLabelState LocationLabel;
};

}  // namespace velna::runtime
