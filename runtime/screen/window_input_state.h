#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velna::runtime {

struct HeldWindowEvent {
  int16_t Index = -1;  // the event; -1: none held
  bool KeyEvent = false;  // a key event runs only while the player may act
  std::vector<std::string> Params;  // the click's, as they were at the click
};

// What the game window's handlers keep between events.
struct WindowInputState {
  // Where the pointer was last seen over the window, in back-buffer pixels: the game's own
  // cursor is drawn there.
  int16_t PointerX = 0;
  int16_t PointerY = 0;
  // The debug menu's entry chosen last time (0: none yet).
  uint8_t DebugMenuChoice = 0;
  // A window hook's event (a key event 1 to 4, or the click) whose key or click came while a
  // box waited for its own key: it runs once no box waits, so the boxes it opens never take
  // the place of one still waiting.
  HeldWindowEvent Held;
};

}  // namespace velna::runtime
