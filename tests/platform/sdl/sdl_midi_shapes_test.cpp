// What the mixer's synthesizer does with each MIDI shape the kit measures: the table the kit's
// count follows is checked against the synthesizer itself.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/platform/sdl/mixer_mixes.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/midi_shapes.h"

namespace velna::sdl {
namespace midi_shapes {

using testsupport::Synthesizer;

TEST(SdlMidiShapes, TheSynthesizerReadsEachShapeAsTheKitExpects) {
  testing::UseDummyDrivers();
  SdlMixerAudio audio([] { return false; });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  for (const testsupport::MidiShape& shape : testsupport::MidiShapes()) {
    SCOPED_TRACE(shape.what);
    audio.StopMusic();
    const bool loaded = audio.PlayMusic({"shape.mid", shape.bytes});
    EXPECT_EQ(loaded, shape.synthesizer != Synthesizer::NotLoaded) << audio.LastError();
    if (!loaded) continue;
    ASSERT_TRUE(testing::WaitForWholeMix());
    EXPECT_EQ(audio.TakeMusicRefused(), shape.synthesizer == Synthesizer::Refuses);
  }
  audio.StopMusic();
}

}  // namespace midi_shapes
}  // namespace velna::sdl
