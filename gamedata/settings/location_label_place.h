#pragma once
#include <cstdint>

#include "records/screen_component_record.h"

namespace velna {

// Where a location label `width` pixels wide starts, by the component's Align: 0 centred on
// the component, 1 at its left, 2 ending at its right; any other value at 0. A title wider
// than the component runs past its ends. The game and the editor's preview of it place the
// label by this one rule.
int32_t LocationLabelX(const ScreenComponentRecord& component, int32_t width);

}  // namespace velna
