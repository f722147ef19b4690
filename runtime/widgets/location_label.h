#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The location label: the map's title over the field.

// Lays the location label out for its caption and font and returns its width in pixels.
int32_t LayOutLocationLabel(RuntimeContext& ctx);

// Redraws the location label over the field.
void RefreshLocationLabel(RuntimeContext& ctx);

}  // namespace velna::runtime
