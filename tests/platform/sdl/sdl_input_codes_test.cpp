/*
 * Checks how SDL's modifier and mouse button codes become small bit masks: shift 1, control 2, alt
 * 4, and left 1, right 2, middle 4.
 */
#include "platform/sdl/sdl_input_codes.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace velna::sdl {
namespace {

TEST(SdlInputCodes, ModifiersOfEitherSideGiveTheShiftMask) {
  struct Case {
    int mod;
    int mask;
  } cases[] = {
      {KMOD_NONE, 0},   {KMOD_LSHIFT, 1}, {KMOD_RSHIFT, 1}, {KMOD_LCTRL, 2},
      {KMOD_RCTRL, 2},  {KMOD_LALT, 4},   {KMOD_RALT, 4},   {KMOD_LSHIFT | KMOD_RCTRL | KMOD_RALT, 7},
      {KMOD_NUM | KMOD_CAPS | KMOD_GUI, 0},  // the lock keys and the Windows keys are no shift
  };
  for (const Case& c : cases) EXPECT_EQ(ShiftMaskOf(static_cast<uint16_t>(c.mod)), c.mask) << c.mod;
}

TEST(SdlInputCodes, MouseButtonsLeftRightMiddle) {
  EXPECT_EQ(ButtonOf(SDL_BUTTON_LEFT), 1);
  // SDL numbers middle 2 and right 3, so shifting 1 by the number less one would swap these two.
  EXPECT_EQ(ButtonOf(SDL_BUTTON_RIGHT), 2);
  EXPECT_EQ(ButtonOf(SDL_BUTTON_MIDDLE), 4);
  EXPECT_EQ(ButtonOf(SDL_BUTTON_X1), 0);
  EXPECT_EQ(ButtonOf(SDL_BUTTON_X2), 0);
  // Left 1 and middle 4 make 5; the X1 bit adds nothing.
  EXPECT_EQ(ButtonMaskOf(SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_X1MASK), 5);
  EXPECT_EQ(ButtonMaskOf(SDL_BUTTON_RMASK), 2);
}

}  // namespace
}  // namespace velna::sdl
