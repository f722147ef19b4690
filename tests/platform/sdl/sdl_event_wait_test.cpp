// The game's wait for events (SDL's dummy video): another thread's event wakes it as soon as
// SDL's queue holds it, even where SDL tells the wait of it well before it queues it; after a
// wake, a wait with nothing queued sleeps; a signal ends it at once. Its sleeps are watched
// through the poll(2) it is given, which the wait calls as it would the system's.
#include "platform/sdl/sdl_event_wait.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/platform/sdl/sound_files.h"

namespace velna::sdl {
namespace event_wait_test {

constexpr int kHangMs = 10'000;  // a bound against a hang, never a time to meet

// The wait's sleeps: each is poll(2) as the wait asks it (or, `at_once`, a look that never
// blocks, whose "nothing" stands for a sleep that ran out its time).
struct Sleeps {
  std::mutex m;
  std::condition_variable changed;
  bool at_once = false;
  bool asleep = false;
  int wakes_fd = -1;  // the wait's counter of wakes, the first descriptor it sleeps on
  int count = 0;
  int ran_out = 0;    // sleeps that ended with nothing ready
  // Called once a sleep ended, before the wait goes on.
  std::function<void()> after;

  EventWait::Sleep Sleep() {
    return [this](pollfd* watched, unsigned long n, int timeout_ms) {
      {
        const std::lock_guard hold(m);
        asleep = true;
        wakes_fd = watched[0].fd;
        ++count;
      }
      changed.notify_all();
      const int ready = ::poll(watched, n, at_once ? 0 : timeout_ms);
      {
        const std::lock_guard hold(m);
        asleep = false;
        if (ready == 0) ++ran_out;
      }
      changed.notify_all();
      if (after) after();
      return ready;
    };
  }
  // Whether a wake is counted and not yet read. Under `m`.
  bool WakePending() const {
    pollfd p{wakes_fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }
};

class SdlEventWait : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDummyDrivers();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("wait", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    wait_.emplace(window_, sleeps_.Sleep());
  }
  void TearDown() override {
    wait_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool Wait(int ms) { return wait_->Wait(ms); }

  Sleeps sleeps_;
  SDL_Window* window_ = nullptr;
  std::optional<EventWait> wait_;
};

// An event queued by a thread other than the waiting one wakes a wait that sleeps: the
// kit's own wake event, and any other (as SDL's threads queue theirs). SDL tells the wait of
// the latter before it queues it: the wait here goes on only once the push is over.
TEST_F(SdlEventWait, AnEventQueuedByAnotherThreadWakesASleepingWait) {
  const struct {
    const char* what;
    void (*queue)();
  } rows[] = {
      {"the kit's wake event", &QueueWakeEvent},
      {"another event", [] {
         SDL_Event e{};
         e.type = SDL_USEREVENT;
         SDL_PushEvent(&e);
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    bool pushed = false;
    sleeps_.after = [&] {
      std::unique_lock hold(sleeps_.m);
      sleeps_.changed.wait_for(hold, std::chrono::milliseconds(kHangMs), [&] { return pushed; });
    };
    sleeps_.ran_out = 0;
    std::thread other([&] {
      {
        std::unique_lock hold(sleeps_.m);
        sleeps_.changed.wait_for(hold, std::chrono::milliseconds(kHangMs), [&] { return sleeps_.asleep; });
      }
      r.queue();
      {
        const std::lock_guard hold(sleeps_.m);
        pushed = true;
      }
      sleeps_.changed.notify_all();
    });
    EXPECT_TRUE(Wait(kHangMs));
    other.join();
    EXPECT_EQ(sleeps_.ran_out, 0) << "it slept out its time";
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  sleeps_.after = nullptr;
}

// SDL runs its event watches before it queues the event. Here the thread queuing the kit's
// wake event is held between the two until the wait has read its counter (if it was woken),
// looked at the queue and gone to sleep again: the wait still ends as soon as the event is
// queued. From another thread, and from the mixer's as the music ends. Caught before: the
// counter was written from the watch, and the wait slept out its time with the event queued
// (the looping music began again late).
TEST_F(SdlEventWait, AWakeEventHeldBetweenSdlsWatchAndItsQueueStillEndsTheWait) {
  struct Hold {
    Sleeps& sleeps;
    std::thread::id waiter = std::this_thread::get_id();
    bool held = false;  // the first wake event of a row is held, the others pass
  } hold{sleeps_};
  // Added after the wait's own watch, so SDL runs it after that one.
  const SDL_EventFilter hold_it = [](void* self, SDL_Event* e) {
    auto& h = *static_cast<Hold*>(self);
    if (e->type != SDL_USEREVENT || std::this_thread::get_id() == h.waiter) return 1;
    std::unique_lock lock(h.sleeps.m);
    if (std::exchange(h.held, true)) return 1;
    h.sleeps.changed.wait_for(lock, std::chrono::milliseconds(kHangMs),
                              [&] { return h.sleeps.asleep && !h.sleeps.WakePending(); });
    return 1;
  };
  const struct Watching {
    SDL_EventFilter watch;
    Hold* hold;
    ~Watching() { SDL_DelEventWatch(watch, hold); }
  } watching{hold_it, &hold};
  SDL_AddEventWatch(hold_it, &hold);
  for (const bool from_mixer : {false, true}) {
    SCOPED_TRACE(from_mixer ? "the mixer's thread, as the music ends" : "another thread");
    hold.held = false;
    sleeps_.ran_out = 0;
    SdlMixerAudio audio([] { return false; });
    std::thread other;
    if (from_mixer) {
      ASSERT_TRUE(audio.Open()) << audio.LastError();
      const std::string wav = testing::Wav(80);
      // Played out within one mix: its end is told from the mixer's thread.
      ASSERT_TRUE(audio.PlayMusic({"town.mid", std::vector<uint8_t>(wav.begin(), wav.end())})) << audio.LastError();
      // What opening the sound queued here; the end's event is held until the wait sleeps.
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    } else {
      other = std::thread(&QueueWakeEvent);
    }
    EXPECT_TRUE(Wait(kHangMs));
    if (other.joinable()) other.join();
    EXPECT_TRUE(hold.held);
    EXPECT_EQ(sleeps_.ran_out, 0) << "it slept out its time with the event queued";
    audio.Close();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

// After a wake, a wait with nothing queued sleeps (here: its one sleep finds nothing and so
// ends its time) rather than waking at once again and again, which spins a core while the game
// idles.
TEST_F(SdlEventWait, AfterAWakeAWaitWithNothingQueuedSleeps) {
  sleeps_.at_once = true;
  std::thread(&QueueWakeEvent).join();
  ASSERT_TRUE(Wait(kHangMs));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  sleeps_.count = 0;
  EXPECT_FALSE(Wait(kHangMs / 4));
  EXPECT_EQ(sleeps_.count, 2) << "the wake read, then one sleep";
}

// A signal ends the wait at once: its sleep fails with EINTR, and the wait neither sleeps again
// nor says an event came.
TEST_F(SdlEventWait, ASignalEndsTheWaitAtOnce) {
  int sleeps = 0;
  EventWait wait(window_, [&](pollfd*, unsigned long, int) {
    if (++sleeps > 1) return 0;  // any sleep after it runs out its time
    errno = EINTR;
    return -1;
  });
  EXPECT_FALSE(wait.Wait(kHangMs));
  EXPECT_EQ(sleeps, 1);
}

}  // namespace event_wait_test
}  // namespace velna::sdl
