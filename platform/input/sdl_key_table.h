#pragma once
#include <cstdint>

// Key tables for the SDL backend. They take SDL scancode numbers (the USB usage numbers that
// SDL_Scancode holds) as plain integers, so this folder needs no SDL header.
namespace velna::input {

inline constexpr int kSdlScancodeCount = 512;

// The DirectInput scan code of the same physical key; 0 for keys without one.
uint8_t SdlScancodeToDik(int sdl_scancode);
// The window key code that the key gives with a US layout; 0 for keys without one.
uint8_t SdlScancodeToVk(int sdl_scancode);

}  // namespace velna::input
