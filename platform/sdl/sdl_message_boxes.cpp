#include "platform/sdl/sdl_message_boxes.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_game_window.h"

namespace velna::sdl {

using ui::MsgAnswer;
using ui::MsgButtons;

namespace {

Uint32 IconFlag(ui::MsgIcon icon) {
  switch (icon) {
    case ui::MsgIcon::Critical: return SDL_MESSAGEBOX_ERROR;
    case ui::MsgIcon::Exclamation: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

MsgAnswer SdlMessageBoxes::ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                   MsgButtons buttons) {
  const std::vector<BoxButton> list = ButtonsOf(buttons);
  std::vector<SDL_MessageBoxButtonData> sdl_buttons;
  for (const BoxButton& b : list) {
    Uint32 flags = 0;
    if (b.on_return) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (b.on_escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    sdl_buttons.push_back({flags, static_cast<int>(b.answer), b.label});
  }
  const std::string title_z(title), text_z(text);
  SDL_MessageBoxData data{};
  data.flags = IconFlag(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = parent_ ? parent_->Handle() : nullptr;
  data.title = title_z.c_str();
  data.message = text_z.c_str();
  data.numbuttons = static_cast<int>(sdl_buttons.size());
  data.buttons = sdl_buttons.data();

  const std::optional<MsgAnswer> closed = ClosedAnswer(buttons);
  for (;;) {
    int id = -1;
    if (!RunDialog(data, id)) {
      if (fallback_ && HasDisplay()) {
        if (const auto answer = fallback_(title, text, icon, buttons)) return *answer;
      }
      // No display to ask on: the box's text still reaches the user, and its default
      // button answers, as Return would.
      std::fprintf(stderr, "%s: %s\n", title_z.c_str(), text_z.c_str());
      return list.front().answer;
    }
    for (const BoxButton& b : list)
      if (static_cast<int>(b.answer) == id) return b.answer;
    if (closed) return *closed;
  }
}

bool SdlMessageBoxes::RunDialog(const SDL_MessageBoxData& data, int& button_id) {
  return SDL_ShowMessageBox(&data, &button_id) == 0;
}

bool SdlMessageBoxes::HasDisplay() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
  if (driver) return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace velna::sdl
