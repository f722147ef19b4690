// The game window's X display going while the game plays, in a process of its own (the end
// ends it). Another thread queues events under a lock that the end steps take, as the mixer
// does as the music ends: with SDL's own wait that thread wrote to the display to wake the
// waiter, met the break holding its lock, and steps hung on exit() waited for it for ever.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/sdl/sdl_game_window.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/x_server.h"

namespace velna::sdl {
namespace {

class Ignored final : public window::WindowEvents {
 public:
  void OnKeyDown(int, int) override {}
  void OnKeyUp(int, int) override {}
  void OnMouseDown(int, int, int, int) override {}
  void OnMouseUp(int, int, int, int) override {}
  void OnMouseMove(int, int, int, int) override {}
  void OnTextInput(const std::string&) override {}
  void OnTextEditing(const std::string&) override {}
  void OnCloseRequested() override {}
  void OnFocusChanged(bool) override {}
};

// Plays on `x` until its end ends the process; `queue_events`: another thread queues events
// all the while, holding the lock the end steps take.
[[noreturn]] void PlayUntilTheDisplayGoes(testsupport::OwnXServer& x, bool queue_events) {
  // A hang fails the test as a death by SIGALRM instead of stalling the run.
  ::alarm(60);
  ::setenv("DISPLAY", x.Name().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  SdlGameWindow window;
  std::mutex mixer;
  const std::thread::id game = std::this_thread::get_id();
  window.OnDisplayEnd([&] {
    const std::lock_guard hold(mixer);
    std::fputs(std::this_thread::get_id() == game ? "steps on the game's thread\n" : "steps elsewhere\n", stderr);
  });
  if (!window.Create("display end", false)) {
    std::fprintf(stderr, "no window: %s\n", window.LastError().c_str());
    std::_Exit(2);
  }
  window.Show();
  std::atomic<int> waits{0};
  std::thread queuer;
  if (queue_events) {
    queuer = std::thread([&] {
      for (;;) {
        const std::lock_guard hold(mixer);
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
      }
    });
  }
  // The end comes while the game waits for events.
  std::thread ender([&] {
    while (waits.load() < 3) std::this_thread::yield();
    x.End();
  });
  Ignored events;
  for (;;) {
    window.PumpEvents(events, 200);
    ++waits;
  }
}

TEST(SdlDisplayEnd, TheStepsRunOnTheGamesThreadAndTheProcessEndsAsTheLibraryWould) {
  testing::UseDummyDrivers();
  for (const bool queue_events : {false, true}) {
    testsupport::OwnXServer x(320, 240);
    if (x.Display() < 0) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    EXPECT_EXIT(PlayUntilTheDisplayGoes(x, queue_events), ::testing::ExitedWithCode(1),
                "steps on the game's thread\n")
        << "events queued by another thread: " << queue_events;
  }
}

}  // namespace
}  // namespace velna::sdl
