#pragma once
#include <cstdint>
#include <vector>

namespace velna::runtime {

// Frame length of the runtime, in milliseconds.
inline constexpr int64_t kFrameMs = 45;

// The frame rhythm shared by the main loop and every blocking loop. Ticks are the injected
// clock's 64-bit milliseconds, so nothing wraps.
struct FrameTiming {
  int64_t CurrentTick = 0;    // tick last read
  int64_t NextFrameTick = 0;  // tick at which the next frame is due
  int64_t LastFpsTick = 0;    // tick of the last once-a-second step
  int32_t FrameCounter = 0;   // frames drawn since then; RenderFrame adds 1
  int32_t FramesPerSecond = 0;
};

// What the main loop keeps from one pass to the next.
struct MainLoopState {
  bool HasFocus = false;           // the window has the focus, or a network game runs
  bool ContactsCompleted = false;  // result of the last contact check that ran
  std::vector<int16_t> FinishedSkills{-1};  // first entry -1: none
};

}  // namespace velna::runtime
