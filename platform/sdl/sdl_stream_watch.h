#pragma once
#include <atomic>
#include <cstdint>
#include <optional>

namespace velna::sdl {

// Whether a stream of the mixer (the music, the MP3's channel) still plays, as the mixer's
// thread saw it at the end of its last mix, so that the game's thread reads it without
// waiting on the mixer: a mix can take long, and the game asks every frame.
class StreamWatch {
 public:
  struct Seen {
    bool Playing = false;
    bool Sounded = false;  // it was seen playing after a mix since it was started
  };

  // The game's thread: the stream was just started (or started again).
  void Started() { asked_.store(asked_.load() + 1); }
  // The mixer's thread, after each mix. True the first time this start is seen stopped.
  bool Saw(bool playing) {
    const uint64_t start = asked_.load();
    const uint64_t before = seen_.load();
    const bool same = before >> 2 == start;
    const bool sounded = playing || (same && (before & 2));
    seen_.store(start << 2 | uint64_t{sounded} << 1 | uint64_t{playing});
    return start != 0 && !playing && (!same || (before & 1));
  }
  // The game's thread: what the last mix since the last start saw; nullopt before one.
  std::optional<Seen> Look() const {
    const uint64_t seen = seen_.load();
    if (seen >> 2 != asked_.load()) return std::nullopt;
    return Seen{(seen & 1) != 0, (seen & 2) != 0};
  }

 private:
  std::atomic<uint64_t> asked_{0};  // starts so far
  std::atomic<uint64_t> seen_{0};   // start << 2 | sounded << 1 | playing
};

}  // namespace velna::sdl
