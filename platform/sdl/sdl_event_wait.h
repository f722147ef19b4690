#pragma once
#include <functional>
#include <memory>
#include <thread>

struct SDL_Window;
struct pollfd;
union SDL_Event;

namespace velna::fs {
class FileHandle;
}

namespace velna::sdl {

// Waits for SDL's queue, reading the window system on the waiting thread alone. SDL's own wait
// has a thread that queues an event (the mixer's, as the music ends) wake it through the window
// system; when the display goes, that thread meets the broken connection while it holds the
// sound lock. Here such an event wakes the wait through a descriptor of its own, and only the
// waiting thread ever reads or writes the display.
class EventWait {
 public:
  // How the wait sleeps on its descriptors: poll(2), unless a test watches it sleep.
  using Sleep = std::function<int(pollfd* watched, unsigned long count, int timeout_ms)>;

  // For the events of `window`'s display, waited for on the thread that makes this.
  explicit EventWait(SDL_Window* window, Sleep sleep = {});
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Reads the window system, then waits at most `max_wait_ms` until SDL's queue holds an
  // event; true when it does. A signal ends it at once (its handler may have asked the
  // program to end).
  bool Wait(int max_wait_ms);

 private:
  static int OnQueued(void* self, SDL_Event* event);

  std::thread::id waiter_;
  Sleep sleep_;
  // An eventfd counting the wakes from other threads; shared with the wakes still to be
  // written, which may outlive the wait.
  std::shared_ptr<const fs::FileHandle> wakes_;
  // The X connection where the display is an X one; else SDL's own wait is used.
  int display_fd_ = -1;
  bool own_wait_ = false;
};

// Queues an SDL_USEREVENT from any thread, and wakes every EventWait once SDL's queue holds
// it. SDL tells a wait of an event before it queues it: woken by that alone, a wait could look,
// find nothing yet, and sleep out its time with the event queued.
void QueueWakeEvent();

}  // namespace velna::sdl
