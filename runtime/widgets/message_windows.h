#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/pending_game_systems.h"
#include "runtime/core/pending_interface.h"

namespace velna::runtime {

class RuntimeContext;

// The small windows over the map: the game menu (message window) of row pictures, the
// message box and the notice (one-item menu windows that wait), and the balloon message in
// the map view. GameMessageBox and the balloon label's members are declared with the
// interface (pending_interface.h), ShowBalloonMessage with the game systems
// (pending_game_systems.h); this file defines them.

// Builds, places and draws the game menu and sets SystemMenuOpen. Reduced shows three rows,
// otherwise four and one more for each extra entry of the game (six at most).
void ShowMessageWindow(RuntimeContext& ctx, uint8_t HAlign, uint8_t VAlign, bool Reduced);
// Composes the game menu for its rows, highlighted row and allowed entries.
void DrawMessageFrame(RuntimeContext& ctx);
// Runs frames until the message box is answered or key binding 15 is held; closes it.
void WaitMessageKey(RuntimeContext& ctx);
// Shows Text in a menu window titled Title and waits until the window is answered.
void ShowNotice(RuntimeContext& ctx, const std::string& Text, const std::string& Title);

}  // namespace velna::runtime
