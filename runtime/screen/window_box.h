#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/ui/box_buttons.h"
#include "platform/ui/message_box.h"

namespace velna::runtime {

class RuntimeContext;

// The runtime's own message box, drawn in the game window with the game's font: what the
// player sees when the system's box cannot be shown (no dialog program on the display, or
// no fonts for it).
class WindowBox {
 public:
  WindowBox(std::string_view title, std::string_view text, ui::MsgButtons buttons, gfx::FontSpec font);

  // Draws the box, centred, over what `frame` (32-bit, 640 x 480) holds.
  void Draw(gfx::Surface& frame) const;
  // A key (a window key code): Return or Space takes the chosen button, Escape the box's
  // cancelling one, the arrow keys and Tab choose another. The answer, once given.
  std::optional<ui::MsgAnswer> Key(int vk);
  // A click at a game pixel: the button under it answers.
  std::optional<ui::MsgAnswer> Click(int32_t x, int32_t y) const;
  // The window's close box: answers as Escape does, when the box has such a button.
  std::optional<ui::MsgAnswer> Close() const { return ui::ClosedAnswer(kind_); }

  size_t Chosen() const { return chosen_; }
  gfx::Rect ButtonRect(size_t i) const;
  gfx::Rect Bounds() const { return box_; }

 private:
  std::string title_;
  std::vector<std::string> lines_;
  ui::MsgButtons kind_;
  std::vector<ui::BoxButton> buttons_;
  int32_t ButtonWidth(const ui::BoxButton& b) const;
  int32_t RowWidth() const;

  size_t chosen_ = 0;
  gfx::FontSpec font_;
  int32_t line_height_ = 0;
  int32_t title_height_ = 0;
  gfx::Rect box_;
};

// Shows the box in the game window (made and shown when it is not yet) over the last
// frame and waits on the window's event pump for its answer; nullopt when no window can be
// made.
std::optional<ui::MsgAnswer> ShowBoxInWindow(RuntimeContext& ctx, std::string_view title, std::string_view text,
                                             ui::MsgButtons buttons);

}  // namespace velna::runtime
