#pragma once
#include <cstdint>
#include <functional>

#include "editor/shell/forms/control_model.h"

namespace velna::editor {

// The scroll bar of a value row: it holds the row's value between Min and Max (fixed by the
// window's design). Setting the value by code raises Change as the user's move does, but
// only when the value moves; a value outside the range is brought inside.
class HScrollBar : public ControlModel {
 public:
  using ControlModel::ControlModel;
  int16_t Min() const { return min_; }
  int16_t Max() const { return max_; }
  // The range and the start value, as designed; raises nothing.
  void Design(int16_t min, int16_t max, int16_t start);
  int16_t Value() const { return value_; }
  void Value(int32_t v);
  std::function<void()> Change;

 private:
  int16_t min_ = 0;
  int16_t max_ = 32767;
  int16_t value_ = 0;
};

}  // namespace velna::editor
