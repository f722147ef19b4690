#include "platform/sdl/sdl_message_boxes.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_game_window.h"
#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"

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

bool ShowsNothing(std::string_view driver) { return driver == "dummy" || driver == "offscreen"; }

// Whether every driver of an SDL_VIDEODRIVER list shows nothing.
bool OnlyDriversShowingNothing(std::string_view list) {
  bool any = false;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    if (!name.empty()) {
      if (!ShowsNothing(name)) return false;
      any = true;
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return any;
}

constexpr size_t kUnshownLineBytes = 1000;
constexpr int kShowsOfAnUnclosableBox = 3;

}  // namespace

std::string UnshownBoxText(std::string_view title, std::string_view text, size_t max_lines) {
  std::string out = sys::BoundLogLine(title, kUnshownLineBytes) + ":\n";
  size_t lines = 0, more = 0;
  for (size_t i = 0; i <= text.size();) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    if (lines < max_lines) {
      out += sys::BoundLogLine(text.substr(i, end - i), kUnshownLineBytes);
      out += '\n';
      ++lines;
    } else {
      ++more;
    }
    if (end == text.size()) break;
    i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  if (more) out += "... (" + std::to_string(more) + " more lines)\n";
  return out;
}

MsgAnswer SdlMessageBoxes::ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                   MsgButtons buttons) {
  return Ask(title, text, icon, buttons, 0);
}

MsgAnswer SdlMessageBoxes::ShowBoxWithDefault(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                              MsgButtons buttons, ui::MsgDefault default_button) {
  return Ask(title, text, icon, buttons, static_cast<size_t>(default_button));
}

MsgAnswer SdlMessageBoxes::Ask(std::string_view title, std::string_view text, ui::MsgIcon icon, MsgButtons buttons,
                               size_t default_index) {
  // An end was asked for: nothing more is asked of anyone.
  if (termination_ && termination_->Requested()) throw sys::ProgramEnd(EndCode(), "ended by a signal");
  const std::vector<BoxButton> list = ButtonsOf(buttons);
  if (default_index >= list.size()) default_index = 0;
  const bool display = HasDisplay();
  if (display) {
    std::vector<SDL_MessageBoxButtonData> sdl_buttons;
    for (size_t i = 0; i < list.size(); ++i) {
      Uint32 flags = 0;
      if (i == default_index) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      if (list[i].on_escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      sdl_buttons.push_back({flags, static_cast<int>(list[i].answer), list[i].label});
    }
    const std::string title_z(title), text_z(text);
    SDL_MessageBoxData data{};
    data.flags = IconFlag(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = parent_ ? parent_->Handle() : nullptr;
    data.title = title_z.c_str();
    data.message = text_z.c_str();
    data.numbuttons = static_cast<int>(sdl_buttons.size());
    data.buttons = sdl_buttons.data();
    // A box closed by its window's close box answers as Escape does; one that Escape cannot
    // close is shown again, a few times: a dialog program that gives back no button at once,
    // every time, has shown nothing.
    for (int shows = 0; shows < kShowsOfAnUnclosableBox; ++shows) {
      int id = -1;
      bool ran = false;
      {
        // The dialog's wait cannot look for a signal: one ends the program there.
        sys::TerminationSignals::EndAtOnce at_once(termination_, EndCode());
        ran = RunDialog(data, id);
      }
      if (!ran) break;
      for (const BoxButton& b : list)
        if (static_cast<int>(b.answer) == id) return b.answer;
      if (const auto closed = ClosedAnswer(buttons)) return *closed;
    }
  }
  if (display && fallback_) {
    try {
      if (const auto answer = fallback_(title, text, icon, buttons)) return *answer;
    } catch (const sys::ProgramEnd&) {
      // The box in the game window ended on a signal as a quit; a failure still ends as one.
      if (termination_ && termination_->Requested()) throw sys::ProgramEnd(EndCode(), "ended by a signal");
      throw;
    }
  }
  // Nobody can be asked: the text still reaches the user, and the default button answers.
  Unshown(title, text);
  return list[default_index].answer;
}

void SdlMessageBoxes::Unshown(std::string_view title, std::string_view text) {
  std::string key(title);
  key += '\n';
  key += text;
  const sys::LogLimiter::Admission admitted = unshown_limiter_.Admit(NowMs(), key);
  std::string out;
  if (!admitted.left_out.empty()) out = sys::BoundLogLine(title, kUnshownLineBytes) + ": " + admitted.left_out + "\n";
  if (admitted.write) out += UnshownBoxText(title, text);
  if (!out.empty()) WriteUnshown(out);
}

bool SdlMessageBoxes::RunDialog(const SDL_MessageBoxData& data, int& button_id) {
  return SDL_ShowMessageBox(&data, &button_id) == 0;
}

bool SdlMessageBoxes::HasDisplay() const {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && !ShowsNothing(driver);
  }
  if (display_found_) return *display_found_;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if ((asked && OnlyDriversShowingNothing(asked)) || !((x11 && *x11) || (wayland && *wayland))) {
    // A terminal or a remote session without a display: a dialog would reach nobody.
    display_found_ = false;
  } else {
    // Whether a display answers is known only by reaching it, as the video start does.
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    display_found_ = driver && !ShowsNothing(driver);
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return *display_found_;
}

void SdlMessageBoxes::WriteUnshown(const std::string& lines) {
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
}

int64_t SdlMessageBoxes::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace velna::sdl
