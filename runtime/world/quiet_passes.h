#pragma once
#include <cstdint>
#include <vector>

namespace velna::runtime {

class RuntimeContext;

// No bound: nothing in the world will act by itself.
inline constexpr int64_t kQuietForEver = INT64_MAX;

// Whether the screen stands still by itself: no network session, nothing that composes on
// by itself (FrameAnimates), no key held, no volume fade, no text being typed out. A wait
// may then sleep until an event comes.
bool ScreenStill(RuntimeContext& ctx);

// Whether the picture the window shows is the back buffer as last drawn: nothing was drawn
// since the last present.
bool PictureShown(const RuntimeContext& ctx);

// Whether a wait that draws frames may sleep until an event comes: the screen stands still
// (ScreenStill) and its picture is shown; the next frame would draw the same.
bool PictureStandsStill(RuntimeContext& ctx);

// How many of the main loop's passes, from the next one on, are sure to run nothing and
// change nothing on the screen: they only count (the timers, the characters' skip and pause
// counts, the once-a-second step). The loop may sleep through them and run them when it
// wakes. 0: the next pass may act; kQuietForEver: none will until something happens.
int64_t QuietPassesAhead(RuntimeContext& ctx);

// Whether a list of character or skill indexes names none (empty, or the -1 that marks none).
bool NoneListed(const std::vector<int16_t>& list);

}  // namespace velna::runtime
