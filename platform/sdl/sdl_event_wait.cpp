#include "platform/sdl/sdl_event_wait.h"

#include <SDL2/SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/sdl/sdl_video_driver.h"
#include "platform/sdl/sdl_x11_window.h"

namespace velna::sdl {

EventWait::EventWait(SDL_Window* window) : waiter_(std::this_thread::get_id()) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (const auto fd = X11ConnectionOf(window)) {
    display_fd_ = *fd;
  } else if (!driver || !DriverShowsNothing(driver)) {
    return;  // another window system: its events come only through SDL's wait
  }
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd_ < 0) return;
  own_wait_ = true;
  SDL_AddEventWatch(OnQueued, this);
}

EventWait::~EventWait() {
  if (own_wait_) SDL_DelEventWatch(OnQueued, this);
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

int EventWait::OnQueued(void* self, SDL_Event*) {
  auto& wait = *static_cast<EventWait*>(self);
  if (std::this_thread::get_id() != wait.waiter_) {
    const uint64_t one = 1;
    // A full counter is already readable: nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(wait.wake_fd_, &one, sizeof one);
  }
  return 1;
}

bool EventWait::Wait(int max_wait_ms) {
  if (!own_wait_) {
    if (max_wait_ms <= 0) {
      SDL_PumpEvents();
      return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    }
    return SDL_WaitEventTimeout(nullptr, max_wait_ms) == 1;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(max_wait_ms);
  for (;;) {
    // Reads what the display sent and sends what was drawn.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd watched[2] = {{wake_fd_, POLLIN, 0}, {display_fd_, POLLIN, 0}};
    const int ready = ::poll(watched, display_fd_ >= 0 ? 2 : 1, static_cast<int>(left));
    // A signal ends the wait: its handler may have asked the program to end.
    if (ready < 0 && errno == EINTR) return false;
    if (ready > 0 && (watched[0].revents & POLLIN)) {
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &count, sizeof count);
    }
  }
}

}  // namespace velna::sdl
