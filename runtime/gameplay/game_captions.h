#pragma once
#include <cstddef>
#include <string>

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

// System caption n of the game (its default text when the game left it empty).
inline const std::string& Caption(const RuntimeContext& ctx, size_t n) { return ctx.Game.SystemCaptions[n]; }

// Item kinds and the caption that marks an equipped row.
inline constexpr uint8_t kPotionKind = 0;
inline constexpr uint8_t kWeaponKind = 1;
inline constexpr uint8_t kUniqueKind = 6;
inline constexpr size_t kEquippedCaption = 35;
// The caption that marks a chosen row.
inline constexpr size_t kMarkCaption = 5;

}  // namespace velna::runtime
