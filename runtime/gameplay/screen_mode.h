#pragma once
#include <cstdint>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// How events dress the game screen: 1 hides the frame picture, 2 also the panels and the
// field, 3 shows the map in a letterbox between black bars 80 pixels high; any other mode
// is the normal screen.
inline constexpr uint8_t kMainSkinHiddenMode = 1;
inline constexpr uint8_t kPanelsHiddenMode = 2;
inline constexpr uint8_t kLetterboxMode = 3;
// Rows a bar grows over; the animation draws 81 steps (0 to 80), each presented and
// followed by a 5 ms sleep on the injected clock.
inline constexpr int32_t kLetterboxBar = 80;
inline constexpr int64_t kLetterboxStepMs = 5;

// Switches the screen mode (ScreenLayersState). Text "FALSE" in any letter case switches
// at once; any other text lets the bars grow or withdraw row by row, which the
// message-skip key held down cuts short. A letterbox asked for while one is shown is kept
// as it is. AppliedScreenMode is set when the switch is done.
void SetScreenMode(RuntimeContext& ctx, uint8_t Mode, std::string_view Text);

// One step of the opening animation: rows Row and 480 - Row of the back buffer blacked
// and the back buffer presented.
void LetterboxOpeningStep(RuntimeContext& ctx, int32_t Row);

}  // namespace velna::runtime
