#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/surface.h"
#include "platform/sdl/sdl_event_wait.h"
#include "platform/ui/drawn_box.h"

struct SDL_Window;

namespace velna::sdl {

// A message box the kit draws in a small window of its own, for a box raised before the game
// window exists (the command line's help, a failed start). The box fits the display's usable
// area; the window is as big as the box. It starts the video for itself and stops it again.
// The box draws with `fonts`, which must outlive the window.
class SdlBoxWindow {
 public:
  SdlBoxWindow(gfx::FontSystem& fonts, std::string_view title, std::string_view text, ui::MsgButtons buttons,
               ui::MsgDefault default_button);
  ~SdlBoxWindow();
  SdlBoxWindow(const SdlBoxWindow&) = delete;
  SdlBoxWindow& operator=(const SdlBoxWindow&) = delete;

  // Makes and shows the window with the box drawn; false when it cannot be made.
  bool Open();
  // Takes the window's events, waiting at most `max_wait_ms` for one: the answer once a key,
  // a click or the close box gave it. The picture is drawn again only when it changed.
  std::optional<ui::MsgAnswer> Pump(int max_wait_ms);

  // The box, laid out once Open made the window.
  const ui::DrawnBox& Box() const { return *box_; }
  // The box as the window shows it.
  const gfx::Surface& Picture() const { return *picture_; }
  uint32_t WindowId() const;

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* w) const;
  };
  void Present();

  gfx::FontSystem& fonts_;
  std::string title_;
  std::string text_;
  ui::MsgButtons kind_;
  ui::MsgDefault default_;
  std::optional<ui::DrawnBox> box_;
  bool video_started_ = false;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<EventWait> wait_;
  std::shared_ptr<gfx::Surface> picture_;
};

}  // namespace velna::sdl
