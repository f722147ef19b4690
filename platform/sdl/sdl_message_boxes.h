#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/log_limiter.h"
#include "platform/sys/program_run.h"
#include "platform/ui/box_buttons.h"
#include "platform/ui/message_box.h"

namespace velna::gfx {
class FontSystem;
}

namespace velna::sys {
class TerminationSignals;
}

namespace velna::sdl {

class SdlGameWindow;

using ui::BoxButton;
using ui::ButtonsOf;
using ui::ClosedAnswer;

// Shows a box in the game window: its answer, or nullopt when there is no game window.
using BoxFallback = std::function<std::optional<ui::MsgAnswer>(std::string_view title, std::string_view text,
                                                               ui::MsgIcon icon, ui::MsgButtons buttons)>;

// Message boxes that show Hangul on any display. Where a display can be seen: a zenity
// window when zenity is on PATH (over the game window when there is one), else the box the
// kit draws with the game's font, in the game window (the fallback) or, before that exists,
// in a small window of its own. A zenity window closed by its close box answers as Escape
// would; one that Escape cannot close is shown again; one that gives back no button time
// after time counts as not shown, and the kit's box shows it. Where no display can be seen,
// the text goes to stderr and the default button answers.
// With `termination`, a termination signal ends the program from a box: as ProgramEnd when it
// came before the box or while the kit's box is up, at once while zenity's is; with the code
// of a box shown before a failure's end (ShowBeforeEnd), else 0.
// The kit's box draws with `fonts`, the program's own, which must outlive the service.
class SdlMessageBoxes : public ui::MessageBoxService {
 public:
  SdlMessageBoxes(std::string program_title, gfx::FontSystem& fonts, const SdlGameWindow* parent = nullptr,
                  const sys::TerminationSignals* termination = nullptr)
      : MessageBoxService(std::move(program_title)), fonts_(fonts), parent_(parent), termination_(termination) {}

  void SetFallback(BoxFallback fallback) { fallback_ = std::move(fallback); }
  bool CanShow() const override { return HasDisplay(); }

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                        ui::MsgButtons buttons) override;
  ui::MsgAnswer ShowBoxWithDefault(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                   ui::MsgButtons buttons, ui::MsgDefault default_button) override;
  // The dialog program (zenity on PATH); nullopt when there is none.
  virtual std::optional<std::string> FindDialogProgram() const;
  // Runs the dialog program with `args` and waits for it: its exit code and what it printed;
  // nullopt when it could not be run.
  virtual std::optional<sys::ProgramOutput> RunDialog(const std::string& program, const std::vector<std::string>& args);
  // Shows the kit's box in a window of its own and waits for its answer; nullopt when no
  // window can be made. `check` runs between the window's events (it may end the program).
  virtual std::optional<ui::MsgAnswer> ShowOwnWindow(std::string_view title, std::string_view text,
                                                     ui::MsgButtons buttons, ui::MsgDefault default_button,
                                                     const std::function<void()>& check);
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
  std::optional<ui::MsgAnswer> AskDialogProgram(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                                ui::MsgButtons buttons);
  // The game window's X window, for a dialog to stay over; nullopt when it is not shown.
  std::optional<unsigned long> ParentWindow() const;

  gfx::FontSystem& fonts_;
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
