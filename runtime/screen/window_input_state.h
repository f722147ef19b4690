#pragma once
#include <cstdint>

namespace velna::runtime {

// What the game window's handlers keep between events.
struct WindowInputState {
  // Where the pointer was last seen over the window, in back-buffer pixels: the game's own
  // cursor is drawn there.
  int16_t PointerX = 0;
  int16_t PointerY = 0;
  // The debug menu's entry chosen last time (0: none yet).
  uint8_t DebugMenuChoice = 0;
};

}  // namespace velna::runtime
