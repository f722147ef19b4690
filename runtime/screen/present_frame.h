#pragma once

namespace velna::runtime {

class RuntimeContext;

// Shows the back buffer in the game window; an 8-bit one through the display palette.
void PresentFrame(RuntimeContext& ctx);

// The same, but only when the picture differs from the one shown last: an unchanged frame
// is not presented again (the window keeps showing it), and a change within some rows
// names just those rows. True when it was presented.
bool PresentChangedFrame(RuntimeContext& ctx);

}  // namespace velna::runtime
