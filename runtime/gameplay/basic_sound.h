#pragma once
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

// The game's basic sound: a choice made, a window opened or closed.
inline void PlayBasicSound(RuntimeContext& ctx) { ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.BasicSound); }

}  // namespace velna::runtime
