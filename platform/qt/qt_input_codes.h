#pragma once
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdint>

namespace velna::qt {

// Mouse buttons as 1 left, 2 right, 4 middle (a mask for several).
int16_t MouseButtons(Qt::MouseButtons buttons);
int16_t MouseButton(Qt::MouseButton button);
// Shift state as 1 Shift, 2 Ctrl, 4 Alt.
int16_t ShiftState(Qt::KeyboardModifiers modifiers);

// A key event as a window key code and its Shift state. Back-tab is Tab with Shift.
struct VkKey {
  int16_t KeyCode = 0;
  int16_t Shift = 0;
};
VkKey KeyEventToVk(const QKeyEvent& event);
// The DirectInput scan code of the key; 0 for none.
int KeyEventToDik(const QKeyEvent& event);

}  // namespace velna::qt
