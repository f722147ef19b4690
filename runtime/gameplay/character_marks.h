#pragma once

namespace velna::runtime {

class RuntimeContext;

// Draws the mark of the player character in slot 0.
void DrawPlayerMark(RuntimeContext& ctx);

}  // namespace velna::runtime
