/*
 * Keeps a Qt scroll bar and its ui::ScrollBar base in step, with values set by code going to the
 * base and then the widget, and the user's moves going from Qt's signals to the base.
 */
#include "platform/qt/qt_scroll_bar.h"

#include "platform/qt/event_guard.h"

namespace velna::qt {

QtScrollBar::QtScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  setRange(0, ui::ScrollBar::Max());
  setSingleStep(1);
  setPageStep(1);
  QObject::connect(this, &QScrollBar::valueChanged, this, [this](int v) { UserMoved(v); });
  // Letting go of the thumb moves nothing, so valueChanged stays silent and the closing change
  // must come from here.
  QObject::connect(this, &QScrollBar::sliderReleased, this, [this] {
    RunGuarded(guard_, [this] { UserChange(value()); });
  });
}

void QtScrollBar::Mirror() {
  // Both setters can emit valueChanged, setRange by clamping the value; the flag keeps UserMoved
  // from taking that for the user's move.
  mirroring_ = true;
  setRange(0, ui::ScrollBar::Max());
  setValue(ui::ScrollBar::Value());
  mirroring_ = false;
}

void QtScrollBar::Value(int32_t v) {
  ui::ScrollBar::Value(v);
  Mirror();
}

void QtScrollBar::Max(int32_t v) {
  ui::ScrollBar::Max(v);
  Mirror();
}

void QtScrollBar::UserMoved(int v) {
  if (mirroring_) return;
  // While the thumb is held the value only scrolls; the release is the change.
  if (isSliderDown())
    RunGuarded(guard_, [this, v] { UserScroll(v); });
  else
    RunGuarded(guard_, [this, v] { UserChange(v); });
}

}  // namespace velna::qt
