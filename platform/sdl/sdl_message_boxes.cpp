#include "platform/sdl/sdl_message_boxes.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/sdl/sdl_box_window.h"
#include "platform/sdl/sdl_game_window.h"
#include "platform/sdl/sdl_video_driver.h"
#include "platform/sdl/sdl_x11_window.h"
#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"
#include "platform/ui/zenity_box.h"

namespace velna::sdl {

using ui::MsgAnswer;
using ui::MsgButtons;

namespace {

// Whether every driver of an SDL_VIDEODRIVER list shows nothing.
bool OnlyDriversShowingNothing(std::string_view list) {
  const std::vector<std::string_view> names = DriverList(list);
  return !names.empty() && std::all_of(names.begin(), names.end(), DriverShowsNothing);
}

constexpr size_t kUnshownLineBytes = 1000;
constexpr int kShowsOfAnUnclosableBox = 3;
constexpr int kOwnWindowWaitMs = 250;
// What zenity exits with when its window was closed without a button.
constexpr int kClosedWindowExit = 1;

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
  auto end_if_asked = [this] {
    if (termination_ && termination_->Requested()) throw sys::ProgramEnd(EndCode(), "ended by a signal");
  };
  end_if_asked();
  const std::vector<BoxButton> list = ButtonsOf(buttons);
  if (default_index >= list.size()) default_index = 0;
  if (HasDisplay()) {
    if (const auto answer = AskDialogProgram(title, text, icon, buttons)) return *answer;
    if (fallback_) {
      try {
        if (const auto answer = fallback_(title, text, icon, buttons)) return *answer;
      } catch (const sys::ProgramEnd&) {
        // The box in the game window ended on a signal as a quit; a failure still ends as one.
        end_if_asked();
        throw;
      }
    }
    if (const auto answer =
            ShowOwnWindow(title, text, buttons, static_cast<ui::MsgDefault>(default_index), end_if_asked))
      return *answer;
  }
  // Nobody can be asked: the text still reaches the user, and the default button answers.
  Unshown(title, text);
  return list[default_index].answer;
}

std::optional<MsgAnswer> SdlMessageBoxes::AskDialogProgram(std::string_view title, std::string_view text,
                                                           ui::MsgIcon icon, MsgButtons buttons) {
  const std::optional<std::string> program = FindDialogProgram();
  if (!program) return std::nullopt;
  const std::vector<std::string> args = ui::ZenityBoxArgs(title, text, icon, buttons, ParentWindow());
  // A box closed by its window's close box answers as Escape does; one that Escape cannot
  // close is shown again, a few times: a dialog program that gives back no button at once,
  // every time, has shown nothing.
  for (int shows = 0; shows < kShowsOfAnUnclosableBox; ++shows) {
    std::optional<sys::ProgramOutput> run;
    {
      // The dialog's wait cannot look for a signal: one ends the program there.
      sys::TerminationSignals::EndAtOnce at_once(termination_, EndCode());
      run = RunDialog(*program, args);
    }
    if (!run) break;
    if (const auto answer = ui::ZenityBoxAnswer(run->out, buttons)) return answer;
    // Any other end than a closed window's (a bad option, no display, a crash): not shown.
    if (run->exit_code != kClosedWindowExit) break;
    if (const auto closed = ClosedAnswer(buttons)) return closed;
  }
  return std::nullopt;
}

std::optional<unsigned long> SdlMessageBoxes::ParentWindow() const {
  return X11WindowOf(parent_ ? parent_->Handle() : nullptr);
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

std::optional<std::string> SdlMessageBoxes::FindDialogProgram() const { return sys::FindOnPath("zenity"); }

std::optional<sys::ProgramOutput> SdlMessageBoxes::RunDialog(const std::string& program,
                                                             const std::vector<std::string>& args) {
  return sys::RunProgram(program, args, ui::ZenityEnvironment());
}

std::optional<MsgAnswer> SdlMessageBoxes::ShowOwnWindow(std::string_view title, std::string_view text,
                                                        MsgButtons buttons, ui::MsgDefault default_button,
                                                        const std::function<void()>& check) {
  SdlBoxWindow window(fonts_, title, text, buttons, default_button);
  if (!window.Open()) return std::nullopt;
  // A display that stopped answering since it was found leaves SDL on a driver that shows
  // nothing: nobody would see the box or answer it.
  if (!VideoShowsWindows()) return std::nullopt;
  for (;;) {
    if (const auto answer = window.Pump(kOwnWindowWaitMs)) return answer;
    check();
  }
}

bool SdlMessageBoxes::HasDisplay() const {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return VideoShowsWindows();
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
    display_found_ = started && VideoShowsWindows();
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
