#pragma once
#include <cstdint>

#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/interpreter_state.h"

namespace velna::runtime {

class RuntimeContext;

// Wait modes: what the blocking wait waits for.
inline constexpr uint8_t kWaitFade = 0;        // the screen fade (full screen only)
inline constexpr uint8_t kWaitGoThere = 1;     // the first listed character to end its walk to a place
inline constexpr uint8_t kWaitScroll = 2;      // the view scroll
inline constexpr uint8_t kWaitAnimation = 3;   // the animation of WaitState.Character
inline constexpr uint8_t kWaitVolume = 4;      // the volume fade
inline constexpr uint8_t kWaitSkills = 5;      // the skills in flight
inline constexpr uint8_t kWaitSteps = 6;       // the listed characters' queued steps
inline constexpr uint8_t kWaitEverything = 254;  // WAITSYNC: all of the above but the scroll
inline constexpr uint8_t kWaitNone = 255;

// Runs 45 ms frames on the injected clock and pump, keeping the world going (fades,
// volume, view, the drawn and the listed characters, the skills in flight and their hits),
// until the wait of State.Mode is over; then resets the state (mode 255) and, in modes 1
// and 254, empties the list. Mode 255 returns at once. While the message-skip key is held
// frames are neither drawn nor paced but still pump the window, so the key's release is
// seen. QuitRequested after a frame ends the program (ProgramEnd). SecondList and Flag are
// not read.
void RunBlockingWait(RuntimeContext& ctx, WaitState& State, WaitList& List, WaitList& SecondList,
                     int16_t Flag);

// What a blocking command does: sets the wait's mode and character, runs the wait, and
// empties the run's wait list. The state of a wait this one runs inside (an event started
// by a hit or a drawn frame during another wait) and InTriggerLoop are saved first and put
// back however the wait ends, a fault or the end of the program included.
void BlockScript(RuntimeContext& ctx, EventRun& run, uint8_t Mode, int16_t Character);

}  // namespace velna::runtime
