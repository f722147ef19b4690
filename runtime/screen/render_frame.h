#pragma once

namespace velna::runtime {

class RuntimeContext;

// Composes a frame into the back buffer and presents it unless SkipPresent.
void RenderFrame(RuntimeContext& ctx, bool SkipPresent);

}  // namespace velna::runtime
