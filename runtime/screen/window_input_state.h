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
  // A key event (1 to 4) whose key came while a box waited for its own key: it runs once no
  // box waits, so the boxes it opens never take the place of one still waiting. -1: none.
  int16_t HeldKeyEvent = -1;
};

}  // namespace velna::runtime
