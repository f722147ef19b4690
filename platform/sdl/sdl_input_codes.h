#pragma once
#include <cstdint>

// SDL's modifier and mouse-button values in the window toolkit's terms: Shift 1, Ctrl 2,
// Alt 4; buttons left 1, right 2, middle 4.
namespace velna::sdl {

// The shift mask of an SDL_Keymod value.
int ShiftMaskOf(uint16_t sdl_mod);
// The button of an SDL button number; 0 for buttons the game does not know (X1, X2).
int ButtonOf(uint8_t sdl_button);
// The buttons held in an SDL button-state mask.
int ButtonMaskOf(uint32_t sdl_state);

}  // namespace velna::sdl
