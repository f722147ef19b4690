#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// Moving and narrowing the map view from outside: the script's scroll to a point, and the
// cuts that docked side windows take from one side of the visible map area.

// Lowest centre of the view: half the screen less one tile; the highest is the map's size
// less half the screen and one tile.
inline constexpr int32_t kLowestCentreX = 288;
inline constexpr int32_t kLowestCentreY = 208;
inline constexpr int32_t kCentreMarginX = 352;
inline constexpr int32_t kCentreMarginY = 272;

// Scrolls the view to (X, Y) in map pixels: Speed 0 jumps, else Speed pixels a frame (the
// frames then move it, kept inside the map).
void ScrollViewTo(RuntimeContext& ctx, int32_t X, int32_t Y, uint8_t Speed);

// A docked window, named by its screen component, narrows the map on one side by its width
// or height. Each window cuts once: docking it again cuts nothing more. The clip never goes
// below 0, and what was really cut is what its restore gives back.
void ShrinkViewLeft(RuntimeContext& ctx, int16_t Component, int16_t Width);
void ShrinkViewRight(RuntimeContext& ctx, int16_t Component, int16_t Width);
void ShrinkViewTop(RuntimeContext& ctx, int16_t Component, int16_t Height);
void ShrinkViewBottom(RuntimeContext& ctx, int16_t Component, int16_t Height);
// Gives back the cut the window made on that side; the left and top edges then stand where
// the field component and the side's remaining cuts put them.
void RestoreViewLeft(RuntimeContext& ctx, int16_t Component);
void RestoreViewRight(RuntimeContext& ctx, int16_t Component);
void RestoreViewTop(RuntimeContext& ctx, int16_t Component);
void RestoreViewBottom(RuntimeContext& ctx, int16_t Component);
// Forgets every cut (a new or loaded game sets the clip anew).
void ClearViewCuts(RuntimeContext& ctx);

// Makes the map view take a changed clip into account and centres it on the focused
// character again.
void ApplyVisibleArea(RuntimeContext& ctx);

// One step of a script's view scroll while ViewScrollState is not 0.
void StepViewScroll(RuntimeContext& ctx);

}  // namespace velna::runtime
