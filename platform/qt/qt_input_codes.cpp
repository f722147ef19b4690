#include "platform/qt/qt_input_codes.h"

#include "platform/input/dik_codes.h"
#include "platform/input/qt_key_table.h"
#include "platform/input/vk_codes.h"

namespace velna::qt {

int16_t MouseButton(Qt::MouseButton button) { return MouseButtons(Qt::MouseButtons(button)); }

int16_t MouseButtons(Qt::MouseButtons buttons) {
  int16_t b = 0;
  if (buttons & Qt::LeftButton) b |= 1;
  if (buttons & Qt::RightButton) b |= 2;
  if (buttons & Qt::MiddleButton) b |= 4;
  return b;
}

int16_t ShiftState(Qt::KeyboardModifiers modifiers) {
  int16_t s = 0;
  if (modifiers & Qt::ShiftModifier) s |= 1;
  if (modifiers & Qt::ControlModifier) s |= 2;
  if (modifiers & Qt::AltModifier) s |= 4;
  return s;
}

VkKey KeyEventToVk(const QKeyEvent& event) {
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  VkKey k{static_cast<int16_t>(input::QtKeyToVk(event.key(), keypad)), ShiftState(event.modifiers())};
  // Qt reports Shift+Tab as a key of its own.
  if (event.key() == input::qtkey::Backtab) k.Shift |= 1;
  return k;
}

int KeyEventToDik(const QKeyEvent& event) {
  // Qt names no side of Shift: the X11 key code tells the right one (62) from the left (50);
  // elsewhere any Shift counts as the left.
  constexpr quint32 kRightShiftScanCode = 62;
  if (event.key() == input::qtkey::Shift && event.nativeScanCode() == kRightShiftScanCode) return input::dik::RShift;
  return input::QtKeyToDik(event.key(), event.modifiers() & Qt::KeypadModifier);
}

}  // namespace velna::qt
