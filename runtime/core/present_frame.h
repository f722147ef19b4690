#pragma once

namespace velna::runtime {

class RuntimeContext;

// Shows the back buffer in the game window; an 8-bit one through the display palette.
void PresentFrame(RuntimeContext& ctx);

}  // namespace velna::runtime
