#pragma once
#include <SDL2/SDL_messagebox.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/message_box.h"

namespace velna::sdl {

class SdlGameWindow;

// One button of a box: what it answers and the keys that choose it.
struct BoxButton {
  ui::MsgAnswer answer;
  const char* label;
  bool on_return;  // the default button, chosen by Return
  bool on_escape;  // chosen by Escape
};

// The buttons of a box, in the order they are shown.
std::vector<BoxButton> ButtonsOf(ui::MsgButtons buttons);
// The answer of a box closed without a button: its Escape button's. A box without one
// cannot be closed so (it is shown again until a button is chosen).
std::optional<ui::MsgAnswer> ClosedAnswer(ui::MsgButtons buttons);

// Message boxes through SDL's own dialog, over the game window when one is given.
class SdlMessageBoxes : public ui::MessageBoxService {
 public:
  explicit SdlMessageBoxes(std::string program_title, const SdlGameWindow* parent = nullptr)
      : MessageBoxService(std::move(program_title)), parent_(parent) {}

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                        ui::MsgButtons buttons) override;
  // Shows the dialog and waits for its answer; false when no dialog can be shown.
  // `button_id` is the id of the chosen button, -1 when the box was closed.
  virtual bool RunDialog(const SDL_MessageBoxData& data, int& button_id);

 private:
  const SdlGameWindow* parent_;
};

}  // namespace velna::sdl
