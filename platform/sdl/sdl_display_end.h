#pragma once
#include <functional>
#include <thread>
#include <utility>

struct SDL_Window;
struct _XDisplay;

namespace velna::sdl {

// The X display's end, taken where the window system's library reports it. Left to itself,
// the library ends the process with exit() when its connection breaks; steps hung on exit()
// run as objects are destroyed, and beside a thread that may hold a lock while it waits for
// the display. Here the thread that made the watch (the one that reads the display) runs
// `steps` where the break is found, everything alive, and the process then ends at once with
// kStatus, without exit's hooks and destructors, which may wait on what is gone. The steps
// must not reach the display nor take a lock another thread may hold while it reaches it.
class DisplayEndWatch {
 public:
  static constexpr int kStatus = 1;  // the status the library's own end gives

  DisplayEndWatch() = default;
  ~DisplayEndWatch() { Unwatch(); }
  DisplayEndWatch(const DisplayEndWatch&) = delete;
  DisplayEndWatch& operator=(const DisplayEndWatch&) = delete;

  // None: the process only ends.
  void SetSteps(std::function<void()> steps) { steps_ = std::move(steps); }
  // Watches the X display `window` is shown through, from this thread; nothing on other
  // displays.
  void Watch(SDL_Window* window);
  // Hands the library's own end back to the display, before it is closed.
  void Unwatch();

 private:
  static void OnBroken(_XDisplay* display, void* self);

  std::function<void()> steps_;
  std::thread::id watcher_;
  _XDisplay* display_ = nullptr;
};

}  // namespace velna::sdl
