/*
 * Maps SDL input values to small combinable flags without keeping state; unmapped input adds
 * nothing.
 */
#include "platform/sdl/sdl_input_codes.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

namespace velna::sdl {

int ShiftMaskOf(uint16_t sdl_mod) {
  // Either side's key counts: right Ctrl with left Shift gives 3.
  return ((sdl_mod & KMOD_SHIFT) ? 1 : 0) | ((sdl_mod & KMOD_CTRL) ? 2 : 0) | ((sdl_mod & KMOD_ALT) ? 4 : 0);
}

int ButtonOf(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1;
    // SDL numbers middle 2 and right 3, so values cannot pass through.
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

int ButtonMaskOf(uint32_t sdl_state) {
  // Left and middle held together give 5.
  return ((sdl_state & SDL_BUTTON_LMASK) ? 1 : 0) | ((sdl_state & SDL_BUTTON_RMASK) ? 2 : 0) |
         ((sdl_state & SDL_BUTTON_MMASK) ? 4 : 0);
}

}  // namespace velna::sdl
