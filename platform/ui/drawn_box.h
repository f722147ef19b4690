#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/ui/box_buttons.h"
#include "platform/ui/message_box.h"

namespace velna::ui {

// A message box the kit draws itself with the game's font, for displays where no dialog
// program can show Hangul: its title bar, its text broken into lines that fit, its buttons.
// It is laid out to fit a screen of `screen` pixels, centred on it; text that a full screen
// cannot hold is cut with "...". It measures and draws with `fonts`, which must outlive it.
class DrawnBox {
 public:
  DrawnBox(gfx::FontSystem& fonts, std::string_view title, std::string_view text, MsgButtons buttons,
           gfx::FontSpec font, gfx::Size screen, MsgDefault default_button = MsgDefault::Button1);

  // Draws the box over what `frame` (32-bit) holds.
  void Draw(gfx::Surface& frame) const;
  // A key (a window key code): Return or Space takes the chosen button, Escape the box's
  // cancelling one, the arrow keys and Tab choose another. The answer, once given.
  std::optional<MsgAnswer> Key(int vk);
  // A click at a pixel of the frame: the button under it answers.
  std::optional<MsgAnswer> Click(int32_t x, int32_t y) const;
  // The window's close box: answers as Escape does, when the box has such a button.
  std::optional<MsgAnswer> Close() const { return ClosedAnswer(kind_); }
  // Moves the box so its top-left corner is at (left, top): a window of its own holds it at (0, 0).
  void MoveTo(int32_t left, int32_t top);

  size_t Chosen() const { return chosen_; }
  gfx::Rect ButtonRect(size_t i) const;
  gfx::Rect Bounds() const { return box_; }
  // The lines of text as drawn, and where they go.
  const std::vector<std::string>& Lines() const { return lines_; }
  gfx::Rect TextArea() const;
  int32_t LineHeight() const { return line_height_; }

 private:
  int32_t ButtonWidth(size_t i) const;
  int32_t RowWidth() const;

  gfx::FontSystem* fonts_;
  std::string title_;
  std::vector<std::string> lines_;
  MsgButtons kind_;
  std::vector<BoxButton> buttons_;
  std::vector<int32_t> button_widths_;
  size_t chosen_ = 0;
  gfx::FontSpec font_;
  int32_t line_height_ = 0;
  int32_t title_height_ = 0;
  gfx::Rect box_;
};

}  // namespace velna::ui
