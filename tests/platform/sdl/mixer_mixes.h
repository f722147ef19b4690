#pragma once
#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

// Waits on the mixer's own thread, which mixes in real time even with the dummy driver.
namespace velna::sdl::testing {

// Returns once the mixer has begun a second mix since the call: what its thread saw at the end
// of a whole mix after the call is then published. False when it did not mix within 10 s.
inline bool WaitForWholeMix() {
  struct Mixes {
    std::mutex m;
    std::condition_variable cv;
    int count = 0;
  } mixes;
  static constexpr Mix_EffectFunc_t kCount = [](int, void*, int, void* data) {
    auto& k = *static_cast<Mixes*>(data);
    {
      std::lock_guard<std::mutex> lock(k.m);
      ++k.count;
    }
    k.cv.notify_all();
  };
  Mix_RegisterEffect(MIX_CHANNEL_POST, kCount, nullptr, &mixes);
  bool mixed = false;
  {
    std::unique_lock<std::mutex> lock(mixes.m);
    mixed = mixes.cv.wait_for(lock, std::chrono::seconds(10), [&] { return mixes.count >= 2; });
  }
  Mix_UnregisterEffect(MIX_CHANNEL_POST, kCount);
  return mixed;
}

}  // namespace velna::sdl::testing
