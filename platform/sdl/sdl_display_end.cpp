// Compiled alone: the window-system header brings Xlib's macros (Status, None, Bool, ...),
// which must not reach the other files of a unity batch.
#include "platform/sdl/sdl_display_end.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl/sdl_x11_window.h"

namespace velna::sdl {
namespace {

// The library's own report of the break ends the process; the watch's end follows it instead.
int LeaveTheEndToTheWatch(Display*) { return 0; }

}  // namespace

void DisplayEndWatch::Unwatch() {
  if (display_) XSetIOErrorExitHandler(display_, nullptr, nullptr);
  display_ = nullptr;
}

void DisplayEndWatch::Watch(SDL_Window* window) {
  Display* display = X11DisplayOf(window);
  if (!display) return;
  Unwatch();
  watcher_ = std::this_thread::get_id();
  display_ = display;
  XSetIOErrorHandler(LeaveTheEndToTheWatch);
  XSetIOErrorExitHandler(display_, OnBroken, this);
}

void DisplayEndWatch::OnBroken(Display*, void* self) {
  auto& watch = *static_cast<DisplayEndWatch*>(self);
  // Another thread that met the break ends the process without the steps: the watcher may be
  // amid the state they touch, and waits for the display, which this thread's report holds.
  if (std::this_thread::get_id() == watch.watcher_ && watch.steps_) {
    try {
      watch.steps_();
    } catch (...) {
    }
  }
  std::fflush(nullptr);
  ::_exit(kStatus);
}

}  // namespace velna::sdl
