#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace velna::runtime {

struct HeldWindowEvent {
  int16_t Index = -1;  // the event
  bool KeyEvent = false;  // a key event runs only while the player may act
  std::vector<std::string> Params;  // the click's, as they were at the click

  bool operator==(const HeldWindowEvent&) const = default;
};

// Held events past this many are not kept: a box that waits long enough for more is being
// hammered, not asked.
inline constexpr size_t kMaxHeldWindowEvents = 16;

// What the game window's handlers keep between events.
struct WindowInputState {
  // Where the pointer was last seen over the window, in back-buffer pixels: the game's own
  // cursor is drawn there.
  int16_t PointerX = 0;
  int16_t PointerY = 0;
  // The debug menu's entry chosen last time (0: none yet).
  uint8_t DebugMenuChoice = 0;
  // Window hooks' events (key events 1 to 4, or the click) whose key or click came while a
  // box waited for its own key, oldest first: they run once no box waits, so the boxes they
  // open never take the place of one still waiting.
  std::deque<HeldWindowEvent> Held;
  // How many of the first held events wait for the held event whose run is in progress.
  size_t HeldOutside = 0;
};

}  // namespace velna::runtime
