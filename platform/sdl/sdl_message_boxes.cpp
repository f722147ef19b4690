#include "platform/sdl/sdl_message_boxes.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_game_window.h"

namespace velna::sdl {

using ui::MsgAnswer;
using ui::MsgButtons;

std::vector<BoxButton> ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return {{MsgAnswer::Ok, "OK", true, true}};
    case MsgButtons::OkCancel:
      return {{MsgAnswer::Ok, "OK", true, false}, {MsgAnswer::Cancel, "Cancel", false, true}};
    case MsgButtons::AbortRetryIgnore:
      return {{MsgAnswer::Abort, "Abort", true, false},
              {MsgAnswer::Retry, "Retry", false, false},
              {MsgAnswer::Ignore, "Ignore", false, false}};
    case MsgButtons::YesNoCancel:
      return {{MsgAnswer::Yes, "Yes", true, false},
              {MsgAnswer::No, "No", false, false},
              {MsgAnswer::Cancel, "Cancel", false, true}};
    case MsgButtons::YesNo:
      return {{MsgAnswer::Yes, "Yes", true, false}, {MsgAnswer::No, "No", false, false}};
    case MsgButtons::RetryCancel:
      return {{MsgAnswer::Retry, "Retry", true, false}, {MsgAnswer::Cancel, "Cancel", false, true}};
  }
  return {{MsgAnswer::Ok, "OK", true, true}};
}

std::optional<MsgAnswer> ClosedAnswer(MsgButtons buttons) {
  for (const BoxButton& b : ButtonsOf(buttons))
    if (b.on_escape) return b.answer;
  return std::nullopt;
}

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

}  // namespace velna::sdl
