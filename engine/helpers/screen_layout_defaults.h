#pragma once
#include <cstdint>

#include "records/screen_component_record.h"

namespace velna {

// Fills every field but InUse with the program default of screen component `index`: first
// the not-applicable values, then, for 1-50, that component's defaults. True for 1-50.
bool InitScreenLayoutDefaults(int16_t index, ScreenComponentRecord& component);

}  // namespace velna
