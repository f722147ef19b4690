#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// What a frame is composed from, in one number: the screen's flags and windows, the map's
// view and characters, the labels, the pointer, the count of changes to any picture, of
// window events delivered and of script commands run. Frames whose number is the same show
// the same picture, unless the frame moves by itself (FrameAnimates).
uint64_t FrameInputsKey(const RuntimeContext& ctx);

// Whether composing the frame moves something on by itself (weather, a fade, a view scroll,
// skills in flight and their hits) or depends on a peer, so it is composed every time.
bool FrameAnimates(const RuntimeContext& ctx);

}  // namespace velna::runtime
