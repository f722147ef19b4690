#pragma once

namespace velna::runtime {

class RuntimeContext;

// Longest time one pump of the window may wait for an event while a frame is not due:
// the wait sleeps in the pump instead of spinning, and is never late by more than this.
inline constexpr int kMaxPumpWaitMs = 1;

// Delivers the window's pending events (waiting at most max_wait_ms for one), then lets
// the music and MP3 restart when they ended.
void PumpWindowEvents(RuntimeContext& ctx, int max_wait_ms);

// The frame wait of every loop: while CurrentTick < NextFrameTick, read the tick and pump
// the window. The first frame after NextFrameTick := CurrentTick neither waits nor pumps.
void WaitForNextFrame(RuntimeContext& ctx);
// After the frame's work: CurrentTick := now, NextFrameTick := CurrentTick + 45.
void ScheduleNextFrame(RuntimeContext& ctx);

// Runs 45 ms frames until QuitRequested.
void MainLoop(RuntimeContext& ctx);

}  // namespace velna::runtime
