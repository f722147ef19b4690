#pragma once
#include <thread>

struct SDL_Window;
union SDL_Event;

namespace velna::sdl {

// Waits for SDL's queue, reading the window system on the waiting thread alone. SDL's own wait
// has a thread that queues an event (the mixer's, as the music ends) wake it through the window
// system; when the display goes, that thread meets the broken connection while it holds the
// sound lock. Here such an event wakes the wait through a descriptor of its own, and only the
// waiting thread ever reads or writes the display.
class EventWait {
 public:
  // For the events of `window`'s display, waited for on the thread that makes this.
  explicit EventWait(SDL_Window* window);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Reads the window system, then waits at most `max_wait_ms` until SDL's queue holds an
  // event; true when it does.
  bool Wait(int max_wait_ms);

 private:
  static int OnQueued(void* self, SDL_Event* event);

  std::thread::id waiter_;
  int wake_fd_ = -1;
  // The X connection where the display is an X one; else SDL's own wait is used.
  int display_fd_ = -1;
  bool own_wait_ = false;
};

}  // namespace velna::sdl
