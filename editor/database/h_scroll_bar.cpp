/*
 * Keeps a scroll bar's value inside its range and reports each move.
 */
#include "editor/database/h_scroll_bar.h"

#include <algorithm>

namespace velna::editor {

void HScrollBar::Design(int16_t min, int16_t max, int16_t start) {
  min_ = min;
  max_ = std::max(min, max);
  value_ = std::clamp(start, min_, max_);
  Notify();
}

void HScrollBar::Value(int32_t v) {
  // Clamped while still 32 bits wide, so 40000 ends at the maximum instead of wrapping.
  const auto nv = static_cast<int16_t>(std::clamp<int32_t>(v, min_, max_));
  if (nv == value_) return;
  value_ = nv;
  Notify();
  // Called after value_ is set, so a handler reads the new value.
  if (Change) Change();
}

}  // namespace velna::editor
