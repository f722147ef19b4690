// MIDI events are counted where the synthesizer reads them, whatever the header's and the
// tracks' lengths say, and a file it would refuse (or read otherwise than it says) is known
// before it is handed on.
#include <gtest/gtest.h>

#include <optional>

#include "platform/audio/midi_events.h"
#include "tests/support/midi_shapes.h"

namespace velna::audio {
namespace midi_shapes {

TEST(MidiShapes, EventsAreCountedWhereTheSynthesizerReadsThem) {
  for (const testsupport::MidiShape& shape : testsupport::MidiShapes()) {
    SCOPED_TRACE(shape.what);
    const std::optional<MidiLoad> got = MeasureMidi(shape.bytes, 1000, 50);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Events, shape.events);
    EXPECT_EQ(got->Refusal, shape.refusal);
    if (shape.synthesizer == testsupport::Synthesizer::Refuses) {
      EXPECT_FALSE(got->Refusal.empty()) << "what the synthesizer refuses is never handed on";
    }
  }
}

// A header that says it is longer: its tracks are still read after its 14 bytes, so its notes
// are counted (they were not, and a chord of millions flooded the synthesizer).
TEST(MidiShapes, AChordBehindALongHeaderIsCounted) {
  const std::optional<MidiLoad> got =
      MeasureMidi(testsupport::MidiChordWithHeaderLength(0x01000006, 2000), 100'000, 50);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Events, 2001u);
  EXPECT_EQ(got->AtOnce, 2001u);
}

}  // namespace midi_shapes
}  // namespace velna::audio
