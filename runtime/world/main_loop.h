#pragma once

namespace velna::runtime {

class RuntimeContext;

// Longest time one pump of the window may wait for an event while a frame is not due:
// the wait sleeps in the pump instead of spinning, and is never late by more than this.
inline constexpr int kMaxPumpWaitMs = 1;
// The same for the frame waits of a game without a network session: nothing but the
// window's events needs the pump sooner, and each wake costs, so such a wait sleeps until
// the frame is due (or an event comes) in one.
inline constexpr int kIdlePumpWaitMs = 45;

// Longest sleep of a still screen between two looks at an end asked from outside: a
// signal cuts no wait of SDL's short. (The end of the music wakes it as an event does.)
inline constexpr int kRestSliceMs = 500;

// How long one pump of a frame wait may wait: kIdlePumpWaitMs alone, kMaxPumpWaitMs while
// a network session is open (its peers are read in the pump).
int FrameWaitSliceMs(const RuntimeContext& ctx);

// Delivers the window's pending events (waiting at most max_wait_ms for one), then lets
// the music and MP3 restart when they ended. The number of events delivered.
int PumpWindowEvents(RuntimeContext& ctx, int max_wait_ms);

// The pump of a loop that draws a frame on every pass: pumps, FrameWaitSliceMs at a time,
// until an event has been delivered or a frame time (45 ms) has gone by, so a wait nobody
// acts in draws at the frame rate and what a key or typed text changes is drawn at once.
// Over a still picture (PictureStandsStill) it waits for an event, kRestSliceMs at most.
void PumpUntilEventOrFrame(RuntimeContext& ctx);

// The frame wait of every loop: while CurrentTick < NextFrameTick, read the tick and pump
// the window; a pump that slept until the frame was due and found nothing is not followed
// by another. The first frame after NextFrameTick := CurrentTick neither waits nor pumps.
void WaitForNextFrame(RuntimeContext& ctx);
// After the frame's work: CurrentTick := now, NextFrameTick := CurrentTick + 45.
void ScheduleNextFrame(RuntimeContext& ctx);

// Runs 45 ms frames until QuitRequested. Passes that would only count (QuietPassesAhead) are
// slept through and run when the loop wakes, at their own ticks, before the events that
// woke it are delivered.
void MainLoop(RuntimeContext& ctx);

}  // namespace velna::runtime
