#pragma once
#include <SDL2/SDL_messagebox.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/box_buttons.h"
#include "platform/ui/message_box.h"

namespace velna::sdl {

class SdlGameWindow;

using ui::BoxButton;
using ui::ButtonsOf;
using ui::ClosedAnswer;

// Shows a box some other way when the system's dialog cannot be shown: its answer, or
// nullopt when it cannot either.
using BoxFallback = std::function<std::optional<ui::MsgAnswer>(std::string_view title, std::string_view text,
                                                               ui::MsgIcon icon, ui::MsgButtons buttons)>;

// Message boxes through SDL's own dialog, over the game window when one is given. When the
// dialog cannot be shown but a display can, the fallback shows the box; with no display the
// text goes to stderr and the default button answers.
class SdlMessageBoxes : public ui::MessageBoxService {
 public:
  explicit SdlMessageBoxes(std::string program_title, const SdlGameWindow* parent = nullptr)
      : MessageBoxService(std::move(program_title)), parent_(parent) {}

  void SetFallback(BoxFallback fallback) { fallback_ = std::move(fallback); }

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                        ui::MsgButtons buttons) override;
  // Shows the dialog and waits for its answer; false when no dialog can be shown.
  // `button_id` is the id of the chosen button, -1 when the box was closed.
  virtual bool RunDialog(const SDL_MessageBoxData& data, int& button_id);
  // Whether anything shown can be seen: false without a display or on SDL's dummy and
  // offscreen video drivers.
  virtual bool HasDisplay() const;

 private:
  const SdlGameWindow* parent_;
  BoxFallback fallback_;
};

}  // namespace velna::sdl
