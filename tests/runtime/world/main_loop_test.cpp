#include "runtime/world/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sys/program_end.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/screen/render_frame.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

size_t Count(const std::vector<std::string>& trace, const std::string& name) {
  return static_cast<size_t>(std::count(trace.begin(), trace.end(), name));
}

// Everything the loop reads is set, then `frames` passes run. The key table is not acquired
// (start-up does that), so the loop cannot know that no key is held and runs every pass at
// its time; main_loop_rest_test.cpp has the loop at rest.
struct LoopTest : ::testing::Test {
  LoopTest() { h.MakeBackBuffer(); }
  void Run(int frames) {
    h.TraceFrameParts(frames);
    MainLoop(*h.ctx);
  }
  RuntimeHarness h{false};
};

TEST_F(LoopTest, OneFrameInItsOrder) {
  h.TraceFrameParts(2);
  auto render = h.ctx->Calls.RenderFrame;
  // From the second pass on, a character was drawn in the last frame.
  h.ctx->Calls.RenderFrame = [&](RuntimeContext& x, bool skip) {
    render(x, skip);
    x.Map.BltedCharacters = {8};
  };
  MainLoop(*h.ctx);
  const std::vector<std::string> expected = {
      // The first pass: nothing drawn before it, so no contacts; no wait.
      "ApplyRemoteCommands", "ReadListKeys", "ProcessSkills", "ProcessTimers", "ProcessPlayerInput", "RenderFrame",
      // A full pass: world step, the wait pumping the window, timers, input, drawing.
      "ApplyRemoteCommands", "ReadListKeys", "CheckCharacterContacts", "ProcessSkills", "CheckPositionEvents", "pump",
      "ProcessTimers", "ProcessPlayerInput", "RenderFrame"};
  EXPECT_EQ(h.trace, expected);
}

TEST_F(LoopTest, FramesFollowEachOtherEvery45Ms) {
  Run(6);
  EXPECT_EQ(h.frame_ticks, (std::vector<int64_t>{1000, 1045, 1090, 1135, 1180, 1225}));
  EXPECT_EQ(h.ctx->Frame.NextFrameTick, 1225 + 45);
}

TEST_F(LoopTest, ASlowFrameIsFollowedAtOnceWithOnePump) {
  h.TraceFrameParts(4);
  int pass = 0;
  h.ctx->Calls.ApplyRemoteCommands = [&](RuntimeContext&) {
    if (++pass == 3) h.clock.Advance(60);  // the third pass's world step overruns its 45 ms
  };
  MainLoop(*h.ctx);
  EXPECT_EQ(h.frame_ticks, (std::vector<int64_t>{1000, 1045, 1105, 1150}));
  // The late wait reads the tick once, pumps once without waiting and goes on.
  EXPECT_EQ(h.pumps_per_frame, (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(h.window.pumps[1].at, 1105);
  EXPECT_EQ(h.window.pumps[1].max_wait, 0);
}

TEST_F(LoopTest, TheWaitSleepsInThePumpAndNeverSpins) {
  Run(50);
  // Each of the 49 waits pumps once, sleeping the whole 45 ms while the frame is not due;
  // the events it read as it began are not read again when it wakes to find the frame due.
  // A runtime whose frames move wakes once a frame.
  const auto& pumps = h.window.pumps;
  std::vector<int> per_frame(50, 1);
  per_frame[0] = 0;  // the first frame is due at once
  EXPECT_EQ(h.pumps_per_frame, per_frame);
  const auto not_waiting = std::count_if(pumps.begin(), pumps.end(), [](const auto& p) { return p.max_wait == 0; });
  EXPECT_EQ(not_waiting, 0);
  int64_t slept = 0;
  for (const auto& p : pumps) {
    EXPECT_LE(p.max_wait, kIdlePumpWaitMs);
    slept += p.max_wait;
  }
  EXPECT_EQ(slept, 49 * 45) << "all the idle time is spent waiting in the pump";
}

// A frame goes to the window only when its picture differs from the one shown.
TEST_F(LoopTest, OnlyFramesThatChangedArePresented) {
  constexpr int kFrames = 223;  // ten seconds of frames
  const struct {
    const char* name;
    int moves_every;  // a frame whose number this divides draws something new; 0: none
    size_t presents;
  } cases[] = {
      {"standing still", 0, 1},
      {"every frame moves", 1, kFrames},
      {"every third frame moves", 3, 1 + (kFrames - 1) / 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RuntimeHarness r{false};
    r.MakeBackBuffer();
    r.TraceFrameParts(kFrames);
    int frame = 0;
    r.ctx->Calls.ProcessPlayerInput = [&](RuntimeContext& x) {
      if (k.moves_every > 0 && frame % k.moves_every == 0)
        x.Screen.BackBuffer->BltColorFill(frame % 640, 0, 1, 1, 0xFFFFFF);
      ++frame;
    };
    MainLoop(*r.ctx);
    ASSERT_EQ(r.frame_ticks.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(r.frame_ticks.back() - r.frame_ticks.front(), (kFrames - 1) * 45) << "the pace is kept";
    EXPECT_EQ(r.window.present_ticks.size(), k.presents);
    EXPECT_EQ(r.window.present_ticks.front(), 1000) << "the first frame is shown";
    for (int64_t t : r.window.present_ticks)
      EXPECT_TRUE(std::binary_search(r.frame_ticks.begin(), r.frame_ticks.end(), t)) << "a present closes a frame";
    EXPECT_TRUE(r.ShowsBackBuffer()) << "the window shows the last frame";
  }
}

TEST_F(LoopTest, TheOnceASecondStepRunsAtTheFirstPassPastASecond) {
  std::vector<int32_t> fps;
  h.TraceFrameParts(100);
  h.ctx->Calls.ProcessSecondTick = [&](RuntimeContext& x) { fps.push_back(x.Frame.FramesPerSecond); };
  MainLoop(*h.ctx);
  // Passes 23, 46, 69, 92 (ticks 2035, 3070, ...): more than 1000 ms since the last one.
  EXPECT_EQ(fps, (std::vector<int32_t>{23, 23, 23, 23}));
  EXPECT_EQ(h.ctx->Frame.LastFpsTick, 1000 + 92 * 45);
}

TEST_F(LoopTest, WhatRunsWithoutFocusMinimisedPausedOrInAMenu) {
  struct Case {
    const char* what;
    std::function<void(RuntimeHarness&)> set;
    size_t list_keys, skills, timers, input;
  };
  const std::vector<Case> cases = {
      {"playing", [](RuntimeHarness&) {}, 3, 3, 3, 3},
      {"minimised: no world step", [](RuntimeHarness& x) { x.window.SetMinimized(true); }, 0, 0, 3, 3},
      {"another program active: no world step, no timers", [](RuntimeHarness& x) { x.window.SetFocused(false); }, 0, 0, 0, 3},
      {"a network game counts as focused",
       [](RuntimeHarness& x) {
         x.window.SetFocused(false);
         x.ctx->Session.NetRole = "1";
       },
       3, 3, 3, 3},
      {"a runtime message box is open", [](RuntimeHarness& x) { x.ctx->Run.ModalSuspend = true; }, 0, 0, 3, 3},
      {"paused: list keys only", [](RuntimeHarness& x) { x.ctx->Run.Paused = true; }, 3, 0, 3, 3},
      {"a system menu: list keys only", [](RuntimeHarness& x) { x.ctx->Ui.SystemMenuOpen = true; }, 3, 0, 3, 3},
      {"a modal menu: no list keys", [](RuntimeHarness& x) { x.ctx->Ui.ModalMenuActive = true; }, 0, 3, 3, 3},
      {"a visual scene: no player input", [](RuntimeHarness& x) { x.ctx->Ui.VisualSceneShown = true; }, 3, 3, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RuntimeHarness x(false);
    c.set(x);
    x.TraceFrameParts(3);
    MainLoop(*x.ctx);
    EXPECT_EQ(Count(x.trace, "ReadListKeys"), c.list_keys);
    EXPECT_EQ(Count(x.trace, "ProcessSkills"), c.skills);
    EXPECT_EQ(Count(x.trace, "ProcessTimers"), c.timers);
    EXPECT_EQ(Count(x.trace, "ProcessPlayerInput"), c.input);
    EXPECT_EQ(Count(x.trace, "RenderFrame"), 3u) << "drawing always goes on";
  }
}

TEST_F(LoopTest, PositionEventsFollowTheLastContactCheckThatRan) {
  h.TraceFrameParts(4);
  int pass = 0;
  auto render = h.ctx->Calls.RenderFrame;
  h.ctx->Calls.RenderFrame = [&](RuntimeContext& x, bool skip) {
    render(x, skip);
    ++pass;
    // Drawn characters after passes 1 and 3, none after pass 2.
    x.Map.BltedCharacters = (pass == 2) ? std::vector<int16_t>{-1} : std::vector<int16_t>{8, 9};
  };
  // The check of pass 2 reports a map change.
  h.ctx->Calls.CheckCharacterContacts = [&](RuntimeContext&) {
    h.trace.push_back("CheckCharacterContacts");
    return pass != 1;
  };
  MainLoop(*h.ctx);
  // Pass 2: check false, no position events; pass 3: no check, still false; pass 4: true.
  EXPECT_EQ(Count(h.trace, "CheckCharacterContacts"), 2u);
  EXPECT_EQ(Count(h.trace, "CheckPositionEvents"), 1u);
  EXPECT_EQ(h.trace[h.trace.size() - 5], "CheckPositionEvents");
}

TEST_F(LoopTest, FinishedSkillsAreRemovedUnlessThePauseClearedThem) {
  h.TraceFrameParts(3);
  std::vector<std::vector<int16_t>> removed;
  h.ctx->Calls.ProcessSkills = [&](RuntimeContext&, std::vector<int16_t>& finished) { finished = {2, 5}; };
  h.ctx->Calls.RemoveSkills = [&](RuntimeContext& x, const std::vector<int16_t>& list) {
    removed.push_back(list);
    x.Run.Paused = true;  // from the next pass on
  };
  MainLoop(*h.ctx);
  EXPECT_EQ(removed, (std::vector<std::vector<int16_t>>{{2, 5}}));
  EXPECT_EQ(h.ctx->Loop.FinishedSkills, (std::vector<int16_t>{-1}));
}

TEST_F(LoopTest, WaitKeyReleaseEndsOnceAllKeysAreUp) {
  h.ctx->Run.WaitKeyRelease = true;
  h.ctx->Run.LastKeyDown = 65;
  h.TraceFrameParts(3);
  int pass = 0;
  h.ctx->Calls.ProcessPlayerInput = [&](RuntimeContext& x) {
    if (++pass == 2) x.Run.LastKeyDown = -1;  // the key came up
    EXPECT_EQ(x.Run.WaitKeyRelease, pass <= 2);
  };
  MainLoop(*h.ctx);
  EXPECT_FALSE(h.ctx->Run.WaitKeyRelease);
}

TEST_F(LoopTest, AFaultInAPassShowsTheFatalBoxAndTheNextPassGoesOn) {
  h.TraceFrameParts(3);
  int pass = 0;
  h.ctx->Calls.ProcessTimers = [&](RuntimeContext&) {
    ++pass;
    if (pass == 1) throw ScriptFault(kFaultTypeMismatch, "형식이 일치하지 않습니다.");
    if (pass == 2) throw std::out_of_range("index");
  };
  std::vector<std::string> boxes;
  h.ctx->Calls.ShowFatalErrorBox = [&](RuntimeContext&, const std::string& m) { boxes.push_back(m); };
  MainLoop(*h.ctx);
  EXPECT_EQ(boxes, (std::vector<std::string>{"13 - 형식이 일치하지 않습니다.", "0 - index"}));
  EXPECT_EQ(h.frames_drawn, 3);
}

// Retry after a fault goes on with the statement after the one that failed: the rest of
// that pass runs (its wait, timers, input and frame), and the next pass keeps its 45 ms.
TEST(MainLoopRetry, GoesOnWithTheStatementAfterTheOneThatFailed) {
  using Install = std::function<void(RuntimeCalls&, std::function<void()>)>;
  const std::pair<const char*, Install> statements[] = {
      {"ApplyRemoteCommands",
       [](RuntimeCalls& c, std::function<void()> hit) {
         c.ApplyRemoteCommands = [f = c.ApplyRemoteCommands, hit](RuntimeContext& x) { f(x); hit(); };
       }},
      {"ReadListKeys",
       [](RuntimeCalls& c, std::function<void()> hit) {
         c.ReadListKeys = [f = c.ReadListKeys, hit](RuntimeContext& x) { f(x); hit(); };
       }},
      {"CheckCharacterContacts",
       [](RuntimeCalls& c, std::function<void()> hit) {
         c.CheckCharacterContacts = [f = c.CheckCharacterContacts, hit](RuntimeContext& x) {
           const bool done = f(x);
           hit();
           return done;
         };
       }},
      {"ProcessSkills",
       [](RuntimeCalls& c, std::function<void()> hit) {
         c.ProcessSkills = [f = c.ProcessSkills, hit](RuntimeContext& x, std::vector<int16_t>& done) {
           f(x, done);
           hit();
         };
       }},
      {"CheckPositionEvents",
       [](RuntimeCalls& c, std::function<void()> hit) {
         c.CheckPositionEvents = [f = c.CheckPositionEvents, hit](RuntimeContext& x) { f(x); hit(); };
       }},
      {"ProcessTimers",
       [](RuntimeCalls& c, std::function<void()> hit) {
         c.ProcessTimers = [f = c.ProcessTimers, hit](RuntimeContext& x) { f(x); hit(); };
       }},
      {"ProcessPlayerInput",
       [](RuntimeCalls& c, std::function<void()> hit) {
         c.ProcessPlayerInput = [f = c.ProcessPlayerInput, hit](RuntimeContext& x) { f(x); hit(); };
       }},
  };
  // Four passes, characters drawn from the first frame on, so every statement runs in each
  // pass from the second on.
  auto run = [](const Install* install, std::vector<std::string>& boxes) {
    RuntimeHarness h(false);
    h.MakeBackBuffer();
    h.TraceFrameParts(4);
    h.ctx->Calls.RenderFrame = [render = h.ctx->Calls.RenderFrame](RuntimeContext& x, bool skip) {
      render(x, skip);
      x.Map.BltedCharacters = {8};
    };
    h.ctx->Calls.ShowFatalErrorBox = [&boxes](RuntimeContext&, const std::string& m) { boxes.push_back(m); };
    if (install) {
      (*install)(h.ctx->Calls, [&h] {
        if (Count(h.trace, "ApplyRemoteCommands") == 3) throw ScriptFault(kFaultOverflow, "오버플로");
      });
    }
    MainLoop(*h.ctx);
    return std::make_pair(h.trace, h.frame_ticks);
  };
  std::vector<std::string> none;
  const auto clean = run(nullptr, none);
  ASSERT_EQ(clean.second, (std::vector<int64_t>{1000, 1045, 1090, 1135}));
  for (const auto& [name, install] : statements) {
    SCOPED_TRACE(name);
    std::vector<std::string> boxes;
    const auto faulted = run(&install, boxes);
    EXPECT_EQ(boxes, (std::vector<std::string>{"6 - 오버플로"}));
    EXPECT_EQ(faulted.first, clean.first) << "every statement after the fault ran";
    EXPECT_EQ(faulted.second, clean.second) << "the frames keep their pace";
  }
}

TEST_F(LoopTest, TheDefaultFatalBoxEndsTheProgramUntilTheRealOneExists) {
  h.TraceFrameParts(3);
  h.ctx->Calls.ProcessTimers = [](RuntimeContext&) { throw ScriptFault(kFaultOverflow, "오버플로"); };
  h.boxes.Expect(ui::MsgAnswer::Ok);
  try {
    MainLoop(*h.ctx);
    ADD_FAILURE() << "the loop went on";
  } catch (const sys::ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode(), 1);
  }
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_TRUE(h.boxes.Shown()[0].text.starts_with("6 - 오버플로"));
}

TEST_F(LoopTest, RunsWholeFramesUntilAQuitIsAsked) {
  int frames = 0;
  h.ctx->Calls.RenderFrame = [&](RuntimeContext& x, bool skip) {
    RenderFrame(x, skip);
    if (++frames == 4) x.Run.QuitRequested = true;
  };
  MainLoop(*h.ctx);
  EXPECT_EQ(h.ctx->Frame.FrameCounter, 4);
}

// SIGTERM or SIGINT ends the loop from its wait as the quit command would, asking nothing.
TEST_F(LoopTest, ATerminationSignalEndsTheLoopFromItsWaitWithoutAsking) {
  h.TraceFrameParts(100);
  h.window.At(1100, [this](window::WindowEvents&) { h.termination.Request(); });
  try {
    MainLoop(*h.ctx);
    ADD_FAILURE() << "the loop went on";
  } catch (const sys::ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode(), 0);
  }
  EXPECT_TRUE(h.ctx->Run.QuitRequested);
  EXPECT_TRUE(h.boxes.Shown().empty());
  EXPECT_EQ(h.frames_drawn, 3) << "ended in the wait after the frame of 1090";
  // Every wait pumps the same way: a wait for a key ends too.
  RuntimeHarness other(false);
  other.termination.Request();
  EXPECT_THROW(PumpUntilEventOrFrame(*other.ctx), sys::ProgramEnd);
}

TEST_F(LoopTest, AnEndInsideAPassLeavesTheLoop) {
  h.TraceFrameParts(100);
  h.window.At(1100, [](window::WindowEvents& e) { e.OnCloseRequested(); });
  EXPECT_THROW(MainLoop(*h.ctx), sys::ProgramEnd);
  EXPECT_TRUE(h.ctx->Run.QuitRequested);
}

}  // namespace
}  // namespace velna::runtime
