#pragma once
#include <cstdint>
#include <string>

namespace velna::runtime {

class RuntimeContext;

// The small windows over the map: the game menu (message window) of row pictures, the
// message box and the notice (one-item menu windows that wait), and the balloon message in
// the map view.

// The rows of a reduced game menu: new game, load, quit.
inline constexpr uint8_t kReducedMenuRows = 3;

// Builds, places and draws the game menu and sets SystemMenuOpen. Reduced shows three rows,
// otherwise four and one more for each extra entry of the game (six at most).
void ShowMessageWindow(RuntimeContext& ctx, uint8_t HAlign, uint8_t VAlign, bool Reduced);
// Composes the game menu for its rows, highlighted row and allowed entries.
void DrawMessageFrame(RuntimeContext& ctx);
// Runs frames until the message box is answered or key binding 15 is held; closes it.
void WaitMessageKey(RuntimeContext& ctx);
// Shows Text in a menu window titled Title and waits until the window is answered.
void ShowNotice(RuntimeContext& ctx, const std::string& Text, const std::string& Title);

// The balloon message near the player for Seconds; an empty text shows nothing.
void ShowBalloonMessage(RuntimeContext& ctx, const std::string& Text, int16_t Seconds, uint8_t HorizontalMode,
                        uint8_t VerticalMode, bool Silent);

// Where a label stands on the back buffer and whether it is shown.
struct LabelBox {
  bool Visible = false;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// The balloon over the field: where it stands, its redraw and whether it is shown.
LabelBox BalloonLabelBox(RuntimeContext& ctx);
void RefreshBalloonLabel(RuntimeContext& ctx);
void SetBalloonLabelVisible(RuntimeContext& ctx, bool Visible);

// The menu window with the one line Text ("//" breaks it); waits for the confirm key
// unless NoWait.
bool GameMessageBox(RuntimeContext& ctx, const std::string& Title, const std::string& Text, bool NoWait);

}  // namespace velna::runtime
