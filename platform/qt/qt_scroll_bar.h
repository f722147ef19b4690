#pragma once
#include <QScrollBar>

#include <cstdint>

#include "platform/ui/scroll_bar.h"

namespace velna::qt {

class EventGuard;

// A scroll bar widget that is the ui::ScrollBar views bind to: values set by code show in
// the widget (raising Change as the base does), the user's drag raises Scroll, and a step,
// page or release raises Change. SmallChange and LargeChange start at 1 each.
class QtScrollBar : public QScrollBar, public ui::ScrollBar {
 public:
  explicit QtScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  using ui::ScrollBar::Max;
  using ui::ScrollBar::Value;
  void Value(int32_t v) override;
  void Max(int32_t v) override;

  int32_t SmallChange() const { return singleStep(); }
  void SmallChange(int32_t v) { setSingleStep(v); }
  int32_t LargeChange() const { return pageStep(); }
  void LargeChange(int32_t v) { setPageStep(v); }

  void SetEventGuard(EventGuard* guard) { guard_ = guard; }

 private:
  void Mirror();
  void UserMoved(int value);

  bool mirroring_ = false;
  EventGuard* guard_ = nullptr;
};

}  // namespace velna::qt
