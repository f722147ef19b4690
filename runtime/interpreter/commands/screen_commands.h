#pragma once

namespace velna::runtime {

class RuntimeContext;

// What the window's keys call of the screen commands.

// A close key while a visual scene is shown (no wait belongs to the scene).
void EndVisualSceneWait(RuntimeContext& ctx);

}  // namespace velna::runtime
