#pragma once
#include <cstddef>

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

// The screen layout's components the runtime places things by.
inline constexpr size_t kFieldComponent = 2;  // the map view

inline const ScreenComponentRecord& Component(const RuntimeContext& ctx, size_t index) {
  return ctx.Game.GameInfo.Components[index];
}

}  // namespace velna::runtime
