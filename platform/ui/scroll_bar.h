#pragma once
#include <cstdint>
#include <vector>

namespace velna::ui {

class ScrollBarEvents {
 public:
  virtual ~ScrollBarEvents() = default;
  // The value changed: set by code, stepped, or the thumb let go.
  virtual void Change() {}
  // The thumb is being dragged.
  virtual void Scroll() {}
};

// A scroll bar ranging from 0 to Max. The base keeps the properties; a toolkit adapter
// overrides the setters to mirror them into its widget (calling the base) and reports the
// user's moves with UserScroll and UserChange.
class ScrollBar {
 public:
  virtual ~ScrollBar() = default;

  int32_t Value() const { return value_; }
  int32_t Max() const { return max_; }
  // A value outside 0 .. Max is brought inside; a new value raises Change.
  virtual void Value(int32_t v);
  // A negative maximum (a picture larger than the map) counts as 0, so the value never
  // goes below 0; a value beyond the new maximum follows it and raises Change.
  virtual void Max(int32_t v);

  void AddSink(ScrollBarEvents* sink);
  void RemoveSink(ScrollBarEvents* sink);
  bool HasSink(const ScrollBarEvents* sink) const;

  // The user dragged the thumb to v (Scroll), or stepped or released it at v (Change).
  void UserScroll(int32_t v);
  void UserChange(int32_t v);

 private:
  int32_t Clamped(int32_t v) const { return v < 0 ? 0 : (v > max_ ? max_ : v); }
  void RaiseChange();
  void RaiseScroll();

  int32_t value_ = 0;
  int32_t max_ = 32767;
  std::vector<ScrollBarEvents*> sinks_;
};

}  // namespace velna::ui
