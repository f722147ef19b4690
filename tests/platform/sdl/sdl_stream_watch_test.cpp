// What the game's thread reads of a stream from what the mixer's thread saw after its mixes,
// for each order in which a start, its play call and the mixes can fall.
#include "platform/sdl/sdl_stream_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velna::sdl {
namespace stream_watch {

struct Row {
  const char* what;
  bool refused_while_playing;
  // '<' the play call begins (Starting), '>' it returned (Started), 'p' a mix that ends with
  // the stream playing, 's' one that ends with it stopped.
  const char* steps;
  std::string stops_seen;        // what each mix returned, in order: '1' first seen stopped
  std::optional<bool> sounded;   // what the game reads at the end; nullopt: nothing yet
  bool playing = false;
};

TEST(SdlStreamWatch, EachOrderOfStartPlayAndMixesIsReadAsWhatHappened) {
  const Row rows[] = {
      {"a long tune", true, "<>pp", "00", true, true},
      {"a tune that ended after some mixes", true, "<>pps", "001", true},
      {"a tune the synthesizer refused in its first mix", true, "<>s", "1", false},
      // Music of one mix: the mix that took it ends with it stopped.
      {"a short WAV played out within one mix", false, "<>s", "1", true},
      {"a short WAV played out by a mix before the start was recorded", false, "<s>s", "01", true},
      // A mix before the play call sees the stream before (stopped): it says nothing of this one.
      {"a mix between the start and the play call", false, "<s", "0", std::nullopt},
      {"a mix between the start and the play call, then the play", true, "<s>p", "00", true, true},
      {"a tune seen playing before the start was recorded, then refused", true, "<p>s", "01", true},
      {"before any start", false, "s", "0", std::nullopt},
      {"a start once told stopped is told once", false, "<>ss", "10", true},
      {"started again after its end", true, "<>ps<>p", "010", true, true},
      {"started again and refused", true, "<>ps<>s", "011", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    StreamWatch watch;
    std::string stops;
    for (const char* c = row.steps; *c; ++c) {
      switch (*c) {
        case '<': watch.Starting(row.refused_while_playing); break;
        case '>': watch.Started(); break;
        default: stops += watch.Saw(*c == 'p') ? '1' : '0';
      }
    }
    EXPECT_EQ(stops, row.stops_seen);
    const std::optional<StreamWatch::Seen> seen = watch.Look();
    ASSERT_EQ(seen.has_value(), row.sounded.has_value());
    if (!seen) continue;
    EXPECT_EQ(seen->Sounded, *row.sounded);
    EXPECT_EQ(seen->Playing, row.playing);
  }
}

}  // namespace stream_watch
}  // namespace velna::sdl
