#include "platform/sdl/sdl_event_wait.h"

#include <SDL2/SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/fs/checked_open.h"
#include "platform/sdl/sdl_video_driver.h"
#include "platform/sdl/sdl_x11_window.h"

namespace velna::sdl {
namespace {

using Wakes = std::shared_ptr<const fs::FileHandle>;

// The mark of an event queued by QueueWakeEvent, whose user.data1 then holds the waits' wakes
// to write once it is queued. Both pointers are stale by the time anyone takes the event, and
// nobody reads them there.
constexpr char kWakeOnceQueued = 0;

std::vector<Wakes>* WakesOnceQueued(const SDL_Event& event) {
  if (event.type != SDL_USEREVENT || event.user.data2 != &kWakeOnceQueued) return nullptr;
  return static_cast<std::vector<Wakes>*>(event.user.data1);
}

void Wake(const fs::FileHandle& wakes) {
  const uint64_t one = 1;
  // A full counter is already readable: nothing is lost.
  [[maybe_unused]] const ssize_t n = ::write(wakes.Fd(), &one, sizeof one);
}

}  // namespace

EventWait::EventWait(SDL_Window* window, Sleep sleep)
    : waiter_(std::this_thread::get_id()), sleep_(sleep ? std::move(sleep) : Sleep(::poll)) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (const auto fd = X11ConnectionOf(window)) {
    display_fd_ = *fd;
  } else if (!driver || !DriverShowsNothing(driver)) {
    return;  // another window system: its events come only through SDL's wait
  }
  auto wakes = std::make_shared<const fs::FileHandle>(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wakes->IsOpen()) return;
  wakes_ = std::move(wakes);
  own_wait_ = true;
  SDL_AddEventWatch(OnQueued, this);
}

EventWait::~EventWait() {
  if (own_wait_) SDL_DelEventWatch(OnQueued, this);
}

int EventWait::OnQueued(void* self, SDL_Event* event) {
  auto& wait = *static_cast<EventWait*>(self);
  // What the waiting thread queues it finds as it looks next.
  if (std::this_thread::get_id() == wait.waiter_) return 1;
  if (std::vector<Wakes>* later = WakesOnceQueued(*event)) {
    later->push_back(wait.wakes_);
  } else {
    // SDL's own threads: this comes before the event is queued, so a wait woken by it may
    // still miss it; none of those events is one the game waits for.
    Wake(*wait.wakes_);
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
  for (bool time_left = true;;) {
    // Reads what the display sent and sends what was drawn.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (!time_left || left <= 0) return false;
    pollfd watched[2] = {{wakes_->Fd(), POLLIN, 0}, {display_fd_, POLLIN, 0}};
    const int ready = sleep_(watched, display_fd_ >= 0 ? 2 : 1, static_cast<int>(left));
    // A signal ends the wait: its handler may have asked the program to end. A failing
    // sleep ends it too rather than turning it into a spin.
    if (ready < 0) return false;
    // Its time ran out: one last look.
    if (ready == 0) time_left = false;
    // Read, or every sleep after one wake ends at once.
    if (watched[0].revents & POLLIN) {
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = ::read(wakes_->Fd(), &count, sizeof count);
    }
  }
}

void QueueWakeEvent() {
  std::vector<Wakes> wakes;
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  e.user.data1 = &wakes;
  e.user.data2 = const_cast<char*>(&kWakeOnceQueued);
  // The waits' watches fill `wakes` as SDL runs them, before it queues the event.
  SDL_PushEvent(&e);
  for (const Wakes& w : wakes) Wake(*w);
}

}  // namespace velna::sdl
