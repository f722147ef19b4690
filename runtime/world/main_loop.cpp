#include "runtime/world/main_loop.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/sys/clock.h"
#include "platform/sys/program_end.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/termination_end.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/screen/window_input.h"
#include "runtime/session/net_session.h"
#include "runtime/sound/music.h"
#include "runtime/world/quiet_passes.h"

namespace velna::runtime {

namespace {

// Hands the window's events on and counts them, here and in `total` (before the handler
// runs: a handler may draw frames of its own).
class CountingEvents final : public window::WindowEvents {
 public:
  CountingEvents(window::WindowEvents& to, uint64_t& total) : to_(to), total_(total) {}
  int delivered = 0;

  void OnKeyDown(int vk, int shift) override { Count(); to_.OnKeyDown(vk, shift); }
  void OnKeyUp(int vk, int shift) override { Count(); to_.OnKeyUp(vk, shift); }
  void OnMouseDown(int b, int shift, int x, int y) override { Count(); to_.OnMouseDown(b, shift, x, y); }
  void OnMouseUp(int b, int shift, int x, int y) override { Count(); to_.OnMouseUp(b, shift, x, y); }
  void OnMouseMove(int b, int shift, int x, int y) override { Count(); to_.OnMouseMove(b, shift, x, y); }
  void OnTextInput(const std::string& utf8) override { Count(); to_.OnTextInput(utf8); }
  void OnTextEditing(const std::string& utf8) override { Count(); to_.OnTextEditing(utf8); }
  void OnCloseRequested() override { Count(); to_.OnCloseRequested(); }
  void OnFocusChanged(bool focused) override { Count(); to_.OnFocusChanged(focused); }

 private:
  void Count() {
    ++delivered;
    ++total_;
  }
  window::WindowEvents& to_;
  uint64_t& total_;
};

// One statement of a pass. A fault in it shows the fatal-error box; Retry goes on with the
// statement after it, so the rest of the pass (its wait, input and frame) still runs.
template <class Body>
void Statement(RuntimeContext& ctx, Body&& body) {
  try {
    body();
  } catch (const sys::ProgramEnd&) {
    throw;
  } catch (const ScriptFault& fault) {
    ctx.Calls.ShowFatalErrorBox(ctx, std::to_string(fault.Code()) + " - " + fault.what());
  } catch (const std::exception& e) {
    ctx.Calls.ShowFatalErrorBox(ctx, "0 - " + std::string(e.what()));
  }
}

// Contacts, skills and position events: only while the window is not minimised, has the
// focus (a network game counts as focused) and no runtime message box is open.
void WorldStep(RuntimeContext& ctx) {
  if (ctx.Window().IsMinimized() || !ctx.Loop.HasFocus || ctx.Run.ModalSuspend) return;
  if (!ctx.Ui.ModalMenuActive) Statement(ctx, [&] { ctx.Calls.ReadListKeys(ctx); });
  if (!ctx.Run.Paused && !ctx.Ui.SystemMenuOpen) {
    // A skipped check keeps the last result for the position events.
    if (!NoneListed(ctx.Map.BltedCharacters) && !ctx.Ui.VisualSceneShown)
      Statement(ctx, [&] { ctx.Loop.ContactsCompleted = ctx.Calls.CheckCharacterContacts(ctx); });
    Statement(ctx, [&] { ctx.Calls.ProcessSkills(ctx, ctx.Loop.FinishedSkills); });
    if (ctx.Loop.ContactsCompleted) Statement(ctx, [&] { ctx.Calls.CheckPositionEvents(ctx); });
  } else {
    ctx.Loop.FinishedSkills.assign(1, -1);
  }
  if (!NoneListed(ctx.Loop.FinishedSkills))
    Statement(ctx, [&] { ctx.Calls.RemoveSkills(ctx, ctx.Loop.FinishedSkills); });
}

// How a pass waits for its frame: pumping the window as it waits; not at all, as a quiet
// pass the loop slept through (at its own tick, the events that woke the loop left for the
// pass that follows); taking, at its own tick, the events that came while the loop caught
// up; or not again, after a rest that slept until it was due and in which no event came.
enum class PassWait { Pump, Quiet, QuietTakingEvents, Rested };

void OnePass(RuntimeContext& ctx, PassWait how) {
  const bool quiet = how == PassWait::Quiet || how == PassWait::QuietTakingEvents;
  ctx.Loop.HasFocus = ctx.Session.NetRole.empty() ? ctx.Window().HasFocus() : true;
  Statement(ctx, [&] { ctx.Calls.ApplyRemoteCommands(ctx); });
  WorldStep(ctx);
  if (quiet)
    ctx.Frame.CurrentTick = ctx.Frame.NextFrameTick;
  else if (how == PassWait::Rested)
    ctx.Frame.CurrentTick = ctx.Clock().NowMs();
  else
    Statement(ctx, [&] { WaitForNextFrame(ctx); });
  if (how == PassWait::QuietTakingEvents) Statement(ctx, [&] { PumpWindowEvents(ctx, 0); });
  // A key event or click held while a box outside any event waited.
  Statement(ctx, [&] { RunHeldWindowEvent(ctx); });
  if (ctx.Loop.HasFocus) Statement(ctx, [&] { ctx.Calls.ProcessTimers(ctx); });
  if (!ctx.Ui.VisualSceneShown) Statement(ctx, [&] { ctx.Calls.ProcessPlayerInput(ctx); });
  // The first pass in which more than a second has gone by, not every 1000 ms exactly.
  FrameTiming& f = ctx.Frame;
  if (f.CurrentTick > f.LastFpsTick + 1000) {
    f.LastFpsTick = f.CurrentTick;
    f.FramesPerSecond = f.FrameCounter;
    f.FrameCounter = 0;
    Statement(ctx, [&] { ctx.Calls.ProcessSecondTick(ctx); });
  }
  if (quiet)
    ctx.Frame.NextFrameTick = ctx.Frame.CurrentTick + kFrameMs;
  else
    ScheduleNextFrame(ctx);
  if (ctx.Run.WaitKeyRelease && ctx.Run.LastKeyDown == -1) ctx.Run.WaitKeyRelease = false;
  Statement(ctx, [&] { ctx.Calls.RenderFrame(ctx, false); });
}

// While the coming passes would only count, sleeps until an event comes or the first pass
// that may act is due, then runs the passes whose time went by at their own ticks. A pass
// later than the sleep planned is dropped, as a late frame is. True when it slept until the
// next pass was due and no event came or waits.
bool RestWhileQuiet(RuntimeContext& ctx) {
  FrameTiming& f = ctx.Frame;
  window::GameWindow& window = ctx.Window();
  while (!ctx.Run.QuitRequested) {
    const int64_t quiet = QuietPassesAhead(ctx);
    if (quiet <= 0) return false;
    const int64_t until = quiet > (INT64_MAX - f.NextFrameTick) / kFrameMs ? INT64_MAX : f.NextFrameTick + quiet * kFrameMs;
    int64_t now = ctx.Clock().NowMs();
    bool pending = false;
    if (now < until) {
      pending = window.WaitForEvent(static_cast<int>(std::min<int64_t>(until - now, kRestSliceMs)));
      EndIfTerminationRequested(ctx);
      ServiceAudioEvents(ctx);
      now = ctx.Clock().NowMs();
    }
    // A pass that leaves the next one no longer quiet (a key came into the table) ends the
    // catching up: the passes still due run as passes that pump. An event that comes while
    // catching up (another thread's, or a key a pass's hook pressed) is taken by the next
    // pass, as in a loop that never rests; those that woke the loop wait for the passes due
    // before them.
    int queued = window.EventsQueued();
    for (int64_t run = 0; run < quiet && f.NextFrameTick <= now && !ctx.Run.QuitRequested; ++run) {
      if (run > 0 && QuietPassesAhead(ctx) <= 0) return false;
      const int waiting = window.EventsQueued();
      const bool came = waiting > queued;
      OnePass(ctx, came ? PassWait::QuietTakingEvents : PassWait::Quiet);
      queued = came ? 0 : waiting;
    }
    if (pending) return false;
    if (now >= until) return f.NextFrameTick <= now && window.EventsQueued() == 0;
  }
  return false;
}

}  // namespace

int PumpWindowEvents(RuntimeContext& ctx, int max_wait_ms) {
  CountingEvents counted(ctx.Events(), ctx.Render.EventsDelivered);
  ctx.Window().PumpEvents(counted, max_wait_ms);
  EndIfTerminationRequested(ctx);
  PollSession(ctx);
  ServiceAudioEvents(ctx);
  return counted.delivered;
}

int FrameWaitSliceMs(const RuntimeContext& ctx) {
  return ctx.Session.NetRole.empty() && !ctx.Session.Link ? kIdlePumpWaitMs : kMaxPumpWaitMs;
}

void PumpUntilEventOrFrame(RuntimeContext& ctx) {
  // Nothing but an event changes a still picture.
  if (PictureStandsStill(ctx)) {
    PumpWindowEvents(ctx, kRestSliceMs);
    return;
  }
  const int64_t until = ctx.Clock().NowMs() + kFrameMs;
  for (int64_t now = ctx.Clock().NowMs(); !ctx.Run.QuitRequested; now = ctx.Clock().NowMs()) {
    const int wait = static_cast<int>(std::clamp<int64_t>(until - now, 0, FrameWaitSliceMs(ctx)));
    // A pump that waited until the frame time found no event: none came since.
    if (PumpWindowEvents(ctx, wait) > 0 || wait == 0 || wait == until - now) return;
  }
}

void WaitForNextFrame(RuntimeContext& ctx) {
  FrameTiming& f = ctx.Frame;
  bool slept_to_due = false;
  while (f.CurrentTick < f.NextFrameTick) {
    f.CurrentTick = ctx.Clock().NowMs();
    const int64_t left = f.NextFrameTick - f.CurrentTick;
    // A pump that slept until the frame was due read the events as it began and none came
    // since: reading them again at once would find none.
    if (left <= 0 && slept_to_due) break;
    const int wait = static_cast<int>(std::clamp<int64_t>(left, 0, FrameWaitSliceMs(ctx)));
    slept_to_due = PumpWindowEvents(ctx, wait) == 0 && wait > 0 && wait == left;
  }
}

void ScheduleNextFrame(RuntimeContext& ctx) {
  ctx.Frame.CurrentTick = ctx.Clock().NowMs();
  ctx.Frame.NextFrameTick = ctx.Frame.CurrentTick + kFrameMs;
}

void MainLoop(RuntimeContext& ctx) {
  FrameTiming& f = ctx.Frame;
  f.CurrentTick = ctx.Clock().NowMs();
  f.NextFrameTick = f.CurrentTick;
  f.LastFpsTick = f.CurrentTick;
  ctx.Map.BltedCharacters.assign(1, -1);
  for (bool rested = false; !ctx.Run.QuitRequested;) {
    OnePass(ctx, rested ? PassWait::Rested : PassWait::Pump);
    rested = RestWhileQuiet(ctx);
  }
}

}  // namespace velna::runtime
