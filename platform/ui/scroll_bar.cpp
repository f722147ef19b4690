/*
 * Keeps a scroll bar's value within 0 to its maximum and tells its sinks. The setters raise Change
 * only when the value moves, while the user's moves raise their event each time.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>

namespace velna::ui {

void ScrollBar::Value(int32_t v) {
  const int32_t nv = Clamped(v);
  // Compared after clamping: with a maximum of 50 and the value there, setting 80 raises nothing.
  if (nv == value_) return;
  value_ = nv;
  RaiseChange();
}

void ScrollBar::Max(int32_t v) {
  max_ = std::max(v, 0);
  if (value_ > max_) {
    value_ = max_;
    RaiseChange();
  }
}

void ScrollBar::AddSink(ScrollBarEvents* sink) {
  if (sink && !HasSink(sink)) sinks_.push_back(sink);
}

void ScrollBar::RemoveSink(ScrollBarEvents* sink) { std::erase(sinks_, sink); }

bool ScrollBar::HasSink(const ScrollBarEvents* sink) const {
  return std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end();
}

void ScrollBar::UserScroll(int32_t v) {
  value_ = Clamped(v);
  RaiseScroll();
}

void ScrollBar::UserChange(int32_t v) {
  value_ = Clamped(v);
  RaiseChange();
}

void ScrollBar::RaiseChange() {
  // A copy, since a handler may add or remove sinks during the walk.
  const std::vector<ScrollBarEvents*> order = sinks_;
  for (ScrollBarEvents* s : order)
    if (HasSink(s)) s->Change();
}

void ScrollBar::RaiseScroll() {
  const std::vector<ScrollBarEvents*> order = sinks_;
  for (ScrollBarEvents* s : order)
    if (HasSink(s)) s->Scroll();
}

}  // namespace velna::ui
