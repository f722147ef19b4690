#pragma once

namespace velna::runtime {

class RuntimeContext;

// The action key: what the player investigates in front.

// The player investigates what stands in front.
void ActionKey(RuntimeContext& ctx);

}  // namespace velna::runtime
