#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime::testing {

// A runtime that plays scripted scenes on the real engine: the screen fixture's 30 x 20 map
// drawn on the whole screen and its player (slot 0, a 4 x 4 box with offsets 2 and 6) at
// fine (40, 24), NPCs added on it, the real frame renderer counted, the game systems a
// wait calls recorded, and the map's events. The view starts centred on (320, 240). A
// display of 8 bits is the full screen.
struct SceneFixture : ScreenFixture {
  explicit SceneFixture(int bits = 32);

  // NPC n (slot n + 8, record n named `name`): a visible 2 x 2 box at fine (x, y), offsets 0.
  clsCharacters& Npc(int32_t n, const std::string& name, int32_t x, int32_t y);
  clsCharacters& Slot(size_t slot) { return *ctx().Engine.Characters.at(slot); }

  void Event(const std::string& name, std::initializer_list<std::string_view> lines);
  bool Run(const std::string& name);
  // Adds an event of its own and runs it.
  bool RunLines(std::initializer_list<std::string_view> lines);

  // Holds or releases the message-skip key.
  void HoldSkip(bool down);
  // The view's centre.
  std::pair<int32_t, int32_t> Centre();

  int frames = 0;                                     // RenderFrame calls
  std::function<void(RuntimeContext&, int)> on_frame;  // before each frame is drawn
  std::vector<std::string> calls;                     // DamageNPC, DamagePlayer, PlaySound
};

// The message of a logged line as its box shows it: "[event,line] message (date)".
inline std::string LoggedMessage(const std::string& box) {
  const size_t start = box.find("] ");
  const size_t end = box.rfind(" (");
  if (start == std::string::npos || end == std::string::npos || end < start) return box;
  return box.substr(start + 2, end - start - 2);
}

}  // namespace velna::runtime::testing
