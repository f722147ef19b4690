/*
 * Declares the step that times out the balloon and scrolls chat.
 */
#pragma once

namespace velna::runtime {

class RuntimeContext;

void ProcessSecondTick(RuntimeContext& ctx);

}  // namespace velna::runtime
