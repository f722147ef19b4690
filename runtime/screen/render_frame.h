#pragma once

namespace velna::runtime {

class RuntimeContext;

// Composes a frame into the back buffer and presents it unless SkipPresent. A frame whose
// inputs are those of the frame composed last is not composed again.
void RenderFrame(RuntimeContext& ctx, bool SkipPresent);

// For a wait that draws its own windows over the composed frame: whether the back buffer
// holds the frame as composed last (with such windows), and, after drawing them over it,
// that it still does, so the next frame is not composed for their sake alone.
bool FrameAsComposed(const RuntimeContext& ctx);
void KeepFrameAsComposed(RuntimeContext& ctx);

}  // namespace velna::runtime
