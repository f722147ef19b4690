#pragma once
#include <cstdint>
#include <string_view>

#include "records/screen_component_record.h"
#include "runtime/screen/screen_components.h"

namespace velna {
class clsDirectDraw;
}

namespace velna::runtime {

class RuntimeContext;

// Texts of the panels in the style of a screen component: the game window takes the
// component's font and gives it to the surface; the text stands at the component's position
// on that surface.

bool ComponentVisible(const ScreenComponentRecord& c);
// The game window's font set from the component, given to S.
void UseComponentFont(RuntimeContext& ctx, clsDirectDraw& S, const ScreenComponentRecord& c);
// Draws Text at (X, Y) of S in the component's font and the colour (an RGB long).
void DrawTextAt(RuntimeContext& ctx, clsDirectDraw& S, const ScreenComponentRecord& c, int32_t X, int32_t Y,
                std::string_view Text, uint32_t Colour);
// At the component's position when it is visible: in Colour, or shadowed (ForeColor one
// pixel right and down, then BackColor).
void DrawComponentText(RuntimeContext& ctx, clsDirectDraw& S, const ScreenComponentRecord& c, std::string_view Text,
                       uint32_t Colour);
void DrawShadowedText(RuntimeContext& ctx, clsDirectDraw& S, const ScreenComponentRecord& c, std::string_view Text);
// Width and height of a text in the game window's current font.
int32_t TextWidth(RuntimeContext& ctx, std::string_view Text);
int32_t TextHeight(RuntimeContext& ctx, std::string_view Text);

// A gauge or bar length: Full when the value is at its maximum, else Full - Full / Max *
// (Max - Value) rounded half to even, kept to 0 .. Full; 0 when the maximum is 0 or less.
int32_t GaugeLength(int32_t Full, int64_t Max, int64_t Value);

}  // namespace velna::runtime
