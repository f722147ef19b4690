#pragma once
#include <atomic>
#include <cstdint>
#include <optional>

namespace velna::sdl {

// Whether a stream of the mixer (the music, the MP3's channel) still plays, as the mixer's
// thread saw it at the end of its last mix, so that the game's thread reads it without
// waiting on the mixer: a mix can take long, and the game asks every frame.
//
// A start is told before the play call and again once it returned: a mix that runs between
// the two is read as this start's, never as the one before. The mixer holds its lock over a
// whole mix and over a play call, so a mix that ends after the call returned had the stream
// in it.
class StreamWatch {
 public:
  struct Seen {
    bool Playing = false;
    bool Sounded = false;  // a mix since it was started played some of it
  };

  // The game's thread, before the play call. `refused_while_playing`: its decoder reads it as it
  // plays (the synthesizer) and may stop it in its first mix having played none of it; any
  // other stream was read when it was loaded, so a mix that took it sounded it, however short.
  void Starting(bool refused_while_playing) {
    asked_.store(((asked_.load() >> 2) + 1) << 2 | uint64_t{refused_while_playing} << 1);
  }
  // The game's thread, once the play call returned.
  void Started() { asked_.store(asked_.load() | 1); }
  // The mixer's thread, after each mix. True the first time this start is seen stopped.
  bool Saw(bool playing) {
    const uint64_t asked = asked_.load();
    const uint64_t start = asked >> 2;
    const bool in_play = (asked & 1) != 0;
    // Before the play call returned, a stream not playing may be the one before: unknown yet.
    if (!in_play && !playing) return false;
    const uint64_t before = seen_.load();
    const bool same = before >> 2 == start;
    const bool consumed = in_play && !(asked & 2);
    const bool sounded = playing || consumed || (same && (before & 2));
    seen_.store(start << 2 | uint64_t{sounded} << 1 | uint64_t{playing});
    return !playing && (!same || (before & 1));
  }
  // The game's thread: what the last mix since the last start saw; nullopt before one.
  std::optional<Seen> Look() const {
    const uint64_t seen = seen_.load();
    const uint64_t start = asked_.load() >> 2;
    if (start == 0 || seen >> 2 != start) return std::nullopt;
    return Seen{(seen & 1) != 0, (seen & 2) != 0};
  }

 private:
  std::atomic<uint64_t> asked_{0};  // starts so far << 2 | refused while playing << 1 | in play
  std::atomic<uint64_t> seen_{0};   // start << 2 | sounded << 1 | playing
};

}  // namespace velna::sdl
