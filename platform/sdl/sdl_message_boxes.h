#pragma once
#include <SDL2/SDL_messagebox.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/log_limiter.h"
#include "platform/ui/box_buttons.h"
#include "platform/ui/message_box.h"

namespace velna::sys {
class TerminationSignals;
}

namespace velna::sdl {

class SdlGameWindow;

using ui::BoxButton;
using ui::ButtonsOf;
using ui::ClosedAnswer;

// Shows a box some other way when the system's dialog cannot be shown: its answer, or
// nullopt when it cannot either.
using BoxFallback = std::function<std::optional<ui::MsgAnswer>(std::string_view title, std::string_view text,
                                                               ui::MsgIcon icon, ui::MsgButtons buttons)>;

// Message boxes through SDL's own dialog, over the game window when one is given. The dialog
// is asked for only where one can be seen. A dialog closed by its window's close box answers
// as Escape would; one that Escape cannot close is shown again. A dialog that cannot be
// shown, or that gives back no button time after time, counts as not shown: the fallback
// shows the box while a display can be seen, else its text goes to stderr and the default
// button answers.
// With `termination`, a termination signal ends the program from a box: as ProgramEnd when it
// came before the box, at once while the system's dialog is open; with the code of a box
// shown before a failure's end (ShowBeforeEnd), else 0.
class SdlMessageBoxes : public ui::MessageBoxService {
 public:
  explicit SdlMessageBoxes(std::string program_title, const SdlGameWindow* parent = nullptr,
                           const sys::TerminationSignals* termination = nullptr)
      : MessageBoxService(std::move(program_title)), parent_(parent), termination_(termination) {}

  void SetFallback(BoxFallback fallback) { fallback_ = std::move(fallback); }
  bool CanShow() const override { return HasDisplay(); }

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                        ui::MsgButtons buttons) override;
  ui::MsgAnswer ShowBoxWithDefault(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                   ui::MsgButtons buttons, ui::MsgDefault default_button) override;
  // Shows the dialog and waits for its answer; false when no dialog can be shown.
  // `button_id` is the id of the chosen button, -1 when none was.
  virtual bool RunDialog(const SDL_MessageBoxData& data, int& button_id);
  // Whether a box shown can be seen: a display (X11 or Wayland) is named and answers, and
  // the video driver shows windows (SDL's dummy and offscreen drivers do not).
  virtual bool HasDisplay() const;
  // Writes what a box nobody could see said (stderr).
  virtual void WriteUnshown(const std::string& lines);
  // Milliseconds of a steady clock: the pace of texts written unshown.
  virtual int64_t NowMs() const;

 private:
  ui::MsgAnswer Ask(std::string_view title, std::string_view text, ui::MsgIcon icon, ui::MsgButtons buttons,
                    size_t default_index);
  void Unshown(std::string_view title, std::string_view text);

  const SdlGameWindow* parent_;
  const sys::TerminationSignals* termination_;
  BoxFallback fallback_;
  // Whether a display was found, once looked for before the video started.
  mutable std::optional<bool> display_found_;
  // A game that shows one box after another where nobody sees them floods no log.
  sys::LogLimiter unshown_limiter_{{.max_line_bytes = 1000, .max_repeats = 3, .max_lines = 20, .window_ms = 10000}};
};

// What a box nobody could see writes: the title, then the text's lines (at CR LF, CR or LF),
// each bounded, at most `max_lines` of them.
std::string UnshownBoxText(std::string_view title, std::string_view text, size_t max_lines = 60);

}  // namespace velna::sdl
