#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "records/screen_component_record.h"

namespace velna {

// Where a location label `width` pixels wide starts, by the component's Align: 0 centred on
// the component, 1 at its left, 2 ending at its right; any other value at 0. A label wider
// than the component runs past its ends. The game and the editor's preview of it place the
// label by this one rule.
int32_t LocationLabelX(const ScreenComponentRecord& component, int32_t width);

// The title as the location label shows it: each line (lines end at CR LF) wider than the
// component is cut short and ends in "...", so the label stays inside the frame drawn for it.
// `measure` gives a text's width in pixels in the label's font. A component of no width cuts
// nothing. The game and the editor's preview cut the title by this one rule.
std::string FitLocationTitle(const ScreenComponentRecord& component, std::string_view title,
                             const std::function<int32_t(std::string_view)>& measure);

}  // namespace velna
