#pragma once

namespace velna::runtime {

class RuntimeContext;

// Creates the game window (640 x 480; full screen with the palette of mapchips.bmp, or a
// window), the primary surface and the 640 x 480 back buffer, and takes the colour key.
// A failure shows a box and ends the program.
void SetupDisplay(RuntimeContext& ctx);

}  // namespace velna::runtime
