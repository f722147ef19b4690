/*
 * Declares the per-frame step that turns held keys into queued actions.
 */
#pragma once

namespace velna::runtime {

class RuntimeContext;

void ProcessPlayerInput(RuntimeContext& ctx);

}  // namespace velna::runtime
