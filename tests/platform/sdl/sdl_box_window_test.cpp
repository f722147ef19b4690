// The kit's box in a window of its own (SDL's dummy video): sized to the box, drawn with the
// game's font, answered by keys, clicks and its close box.
#include "platform/sdl/sdl_box_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "tests/platform/sdl/sdl_test_env.h"

namespace velna::sdl {
namespace {

using ui::MsgAnswer;
using ui::MsgButtons;

// SDL_PushEvent returns 0 when a filter drops the event, so asking for 1 catches that as well as
// an error. The assertion leaves only this helper; the calling test goes on.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Only the scan code names the key; the key symbol stays 0, so the box has to answer by scan code.
void PushKey(uint32_t window, SDL_Scancode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = key;
  Push(e);
}

// x and y count from the window's corner. Box coordinates serve unchanged because the box's bounds
// start at the window's origin.
void PushClick(uint32_t window, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = window;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

void PushClose(uint32_t window) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(e);
}

// What the window shows, as 0x00RRGGBB.
uint32_t ShownPixel(uint32_t window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(window));
  // No pixel in 0x00RRGGBB form has this value, so a window without a surface fails a comparison
  // with the picture.
  if (!s) return 0xFFFFFFFF;
  SDL_LockSurface(s);
  const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  Uint32 raw = 0;
  // Copies just the pixel's own bytes, whatever the window's depth, without reading a Uint32 from
  // an address that may not be aligned for it.
  std::memcpy(&raw, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(raw, s->format, &r, &g, &b);
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// The dummy drivers are chosen before a test opens its window. SDL_Quit runs after the test body,
// when the window, a local there, is already gone.
class SdlBoxWindowTest : public ::testing::Test {
 protected:
  SdlBoxWindowTest() { testing::UseDummyDrivers(); }
  ~SdlBoxWindowTest() override { SDL_Quit(); }
  gfx::FontSystem fonts;
};

TEST_F(SdlBoxWindowTest, KeysAClickAndTheCloseBoxAnswer) {
  const struct {
    const char* name;
    MsgButtons buttons;
    int action;  // 0 keys Right and Return, 1 a click on the second button, 2 the close box
    std::optional<MsgAnswer> answer;
  } cases[] = {
      {"keys", MsgButtons::YesNoCancel, 0, MsgAnswer::No},
      {"a click", MsgButtons::OkCancel, 1, MsgAnswer::Cancel},
      {"the close box", MsgButtons::OkCancel, 2, MsgAnswer::Cancel},
      {"a close box Escape cannot answer", MsgButtons::YesNo, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SdlBoxWindow window(fonts, "Kestrovane Games Velna Runtime", "파일이 없습니다 : skins/selction.bmp", c.buttons,
                        ui::MsgDefault::Button1);
    ASSERT_TRUE(window.Open()) << SDL_GetError();
    const uint32_t id = window.WindowId();
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(id), &w, &h);
    EXPECT_EQ(w, window.Box().Bounds().Width());
    EXPECT_EQ(h, window.Box().Bounds().Height());
    EXPECT_EQ(window.Box().Bounds().left, 0);
    // Buttons count from 0, so this is No in the YesNoCancel row and Cancel in the OkCancel rows.
    const gfx::Rect second = window.Box().ButtonRect(1);
    if (c.action == 0) {
      // Button1 starts chosen, so one step right reaches the second button and Return answers with
      // it.
      PushKey(id, SDL_SCANCODE_RIGHT);
      PushKey(id, SDL_SCANCODE_RETURN);
    } else if (c.action == 1) {
      // Three pixels in from the corner puts the click inside the button rather than on its
      // border.
      PushClick(id, second.left + 3, second.top + 3);
    } else {
      PushClose(id);
    }
    PushKey(id + 1, SDL_SCANCODE_ESCAPE);  // another window's key does nothing here
    EXPECT_EQ(window.Pump(0), c.answer);
  }
}

// The window shows the box as drawn, and draws it again when another button is chosen.
TEST_F(SdlBoxWindowTest, TheWindowShowsTheBox) {
  SdlBoxWindow window(fonts, "Kestrovane Games Velna Runtime", "종료하겠습니다.", MsgButtons::OkCancel,
                      ui::MsgDefault::Button1);
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  const uint32_t id = window.WindowId();
  const gfx::Surface& picture = window.Picture();
  int ink = 0;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) {
      // Stops at the first pixel that differs and names its place, instead of reporting a whole
      // picture of failures.
      ASSERT_EQ(ShownPixel(id, x, y), picture.GetPixel(x, y)) << x << "," << y;
      ink += picture.GetPixel(x, y) == 0;
    }
  EXPECT_GT(ink, 50) << "text and button edges";
  const gfx::Rect cancel = window.Box().ButtonRect(1);
  // One pixel inside Cancel's corner, where the drawing changes once it is the chosen button. It
  // is read before Tab moves the choice from OK; Pump must then redraw without giving an answer.
  const uint32_t edge_before = ShownPixel(id, cancel.left + 1, cancel.top + 1);
  PushKey(id, SDL_SCANCODE_TAB);
  EXPECT_EQ(window.Pump(0), std::nullopt);
  EXPECT_NE(ShownPixel(id, cancel.left + 1, cancel.top + 1), edge_before) << "Cancel is chosen now";
}

}  // namespace
}  // namespace velna::sdl
