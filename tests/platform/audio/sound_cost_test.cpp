// What a sound costs once decoded is known before a decoder sees it: a WAV's header, an MP3's
// frames and a MIDI file's events say it, whatever the file's size. What none of them says
// is refused, whatever the decoders behind would make of it.
#include "platform/audio/sound_cost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/midi_shapes.h"
#include "tests/support/sound_samples.h"

namespace velna::audio {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace velna::testsupport;

Bytes Sized(Bytes head, uint64_t size) {
  head.resize(size, 0);
  return head;
}

// `frames` MPEG-1 layer III frames at 48 kHz, 128 kbit/s, mono: 24 ms each.
Bytes Mp3FramesAt48k(uint64_t frames) {
  Bytes frame{0xFF, 0xFB, 0x94, 0xC0};
  frame.resize(144 * 128000 / 48000, 0);
  Bytes out;
  out.reserve(frame.size() * frames);
  for (uint64_t i = 0; i < frames; ++i) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

// The file with its header's length field set to 0x01000006.
Bytes MisstatedHeader(Bytes midi) {
  midi[4] = 1;
  return midi;
}

struct CostRow {
  const char* what;
  SoundUse use;
  Bytes bytes;
  std::string refusal;  // "" when the sound may go to the device
};

constexpr const char* kNoWav = "it is no WAV file whose cost can be measured before it is decoded";
constexpr const char* kNoMusic = "it is no WAV, MP3 or MIDI file whose cost can be measured before it is decoded";

// Kinds and sizes: the kit's own sounds, the bound, just past it, files of 64 MiB that
// decoded to gigabytes, and files of kinds the measure does not read, refused in every use.
std::vector<CostRow> Rows() {
  constexpr uint32_t kMiB64 = 64u << 20;
  return {
      {"a kit-sized WAV", SoundUse::Effect, SilentWav(8000, 2), ""},
      {"a WAV of the longest length", SoundUse::Effect, SilentWav(8000, kMaxSoundSeconds), ""},
      {"a WAV a second longer", SoundUse::Effect, SilentWav(8000, kMaxSoundSeconds + 1),
       "it lasts 361 s, longer than the 360 s a sound may last"},
      {"a 64 MiB WAV at 8 kHz", SoundUse::Effect, Sized(WavHead(1, 1, 8000, 8, kMiB64), kMiB64 + 44),
       "it lasts 8389 s, longer than the 360 s a sound may last"},
      {"4-bit ADPCM counts two samples a byte", SoundUse::Effect,
       Sized(WavHead(2, 1, 8000, 4, 1'500'000), 1'500'044), "it lasts 375 s, longer than the 360 s a sound may last"},
      {"24-bit samples decode to four bytes", SoundUse::Effect,
       Sized(WavHead(1, 2, 48000, 24, 300 * 48000 * 6), 300 * 48000 * 6 + 44),
       "it decodes to 115200000 bytes, more than the 67108864 a sound may take"},
      {"a WAV that decodes to the most bytes", SoundUse::Effect, Sized(WavHead(1, 2, 48000, 16, kMiB64), kMiB64 + 44),
       ""},
      {"a WAV that decodes to a frame more", SoundUse::Effect,
       Sized(WavHead(1, 2, 48000, 16, kMiB64 + 4), kMiB64 + 48),
       "it decodes to 67108868 bytes, more than the 67108864 a sound may take"},
      {"data declared past the file counts as far as it goes", SoundUse::Effect,
       Sized(WavHead(1, 1, 8000, 8, 0xFFFFFFF0), 8000 + 44), ""},
      {"a WAV of MP3 frames, which the measure does not read", SoundUse::Effect,
       Sized(WavHead(0x55, 1, 8000, 0, kMiB64), 4096), kNoWav},
      {"64-bit float samples at 1 Hz", SoundUse::Effect, Sized(WavHead(3, 1, 1, 64, 4096), 4140), kNoWav},
      {"an AIFF as an effect", SoundUse::Effect, SilentAiff(8000, 100), kNoWav},
      // 403 bytes that converted to 63 MB through hundreds of megabytes of the converter's own.
      {"a WAV at 1 Hz", SoundUse::Effect, SilentWav(1, 359),
       "its rate of 1 Hz is outside the 100 to 200000 Hz a sound may have"},
      {"a WAV at 99 Hz", SoundUse::Effect, SilentWav(99, 2),
       "its rate of 99 Hz is outside the 100 to 200000 Hz a sound may have"},
      {"a WAV at 100 Hz of the longest length", SoundUse::Effect, SilentWav(100, kMaxSoundSeconds), ""},
      {"a WAV at 200000 Hz", SoundUse::Effect, SilentWav(200000, 1), ""},
      {"a WAV at 200001 Hz", SoundUse::Effect, SilentWav(200001, 1),
       "its rate of 200001 Hz is outside the 100 to 200000 Hz a sound may have"},
      {"a WAV at 1 Hz in the MP3's place", SoundUse::Mp3, SilentWav(1, 359),
       "its rate of 1 Hz is outside the 100 to 200000 Hz a sound may have"},
      {"an MP3 of some frames", SoundUse::Mp3, Mp3Frames(100), ""},
      {"an MP3 of the longest length", SoundUse::Mp3, Mp3Frames(13781), ""},
      {"an MP3 a frame longer", SoundUse::Mp3, Mp3Frames(13782),
       "it lasts 361 s, longer than the 360 s a sound may last"},
      {"an MP3 of exactly the longest length", SoundUse::Mp3, Mp3FramesAt48k(15000), ""},
      {"an MP3 of exactly the longest length and a frame", SoundUse::Mp3, Mp3FramesAt48k(15001),
       "it lasts 361 s, longer than the 360 s a sound may last"},
      {"an MP3 repeated to 64 MiB", SoundUse::Mp3, Mp3Frames(kMiB64 / 417),
       "it lasts 4204 s, longer than the 360 s a sound may last"},
      {"an MP3 behind an ID3 tag", SoundUse::Mp3, Mp3Frames(100, 5000), ""},
      {"no MP3 frame at all", SoundUse::Mp3, Bytes(5000, 'x'), "it holds no MP3 frame"},
      {"an AIFF in the MP3's place", SoundUse::Mp3, SilentAiff(1, 20'000), "it holds no MP3 frame"},
      {"a FLAC in the MP3's place", SoundUse::Mp3, FlacHead(1, 0xFFFFFFFFF), "it holds no MP3 frame"},
      {"a WAV in the MP3's place", SoundUse::Mp3, SilentWav(8000, kMaxSoundSeconds + 1),
       "it lasts 361 s, longer than the 360 s a sound may last"},
      {"a kit-sized MIDI file", SoundUse::Music, MidiNotes(200, 48), ""},
      {"MIDI of the most events", SoundUse::Music, MidiNotes(49'999, 48), ""},
      {"MIDI of more events", SoundUse::Music, MidiNotes(50'000, 48),
       "it holds more than the 100000 MIDI events music may hold"},
      {"MIDI of a million notes", SoundUse::Music, MidiNotes(1'000'000, 48),
       "it holds more than the 100000 MIDI events music may hold"},
      {"a chord the synthesizer takes at once", SoundUse::Music, MidiNotes(127, 0), ""},
      {"one note more at once", SoundUse::Music, MidiNotes(128, 0),
       "it plays 258 MIDI events within 50 ms, more than the 256 the synthesizer takes at once"},
      {"notes a tick apart at a walking tempo", SoundUse::Music, MidiNotes(400, 1), ""},
      {"the same notes at a tempo that packs them together", SoundUse::Music, MidiNotes(400, 1, 1000),
       "it plays 802 MIDI events within 50 ms, more than the 256 the synthesizer takes at once"},
      {"MIDI whose header misstates its length", SoundUse::Music, MisstatedHeader(MidiNotes(10, 48)),
       "its header gives a length of 16777222, where a MIDI header has 6"},
      // The music stream opens these by their bytes too, at any rate and length: none is measured.
      {"an Ogg stream as music", SoundUse::Music, Sized({'O', 'g', 'g', 'S'}, 1 << 20), kNoMusic},
      {"a 20 KB AIFF at 1 Hz as music", SoundUse::Music, SilentAiff(1, 20'000), kNoMusic},
      {"an AIFF at a common rate as music", SoundUse::Music, SilentAiff(22050, 1000), kNoMusic},
      {"a FLAC at 1 Hz as music", SoundUse::Music, FlacHead(1, 0xFFFFFFFFF), kNoMusic},
      {"a tracker module as music", SoundUse::Music, ModuleHead(), kNoMusic},
      {"64-bit float samples at 1 Hz as music", SoundUse::Music, Sized(WavHead(3, 1, 1, 64, 4096), 4140), kNoMusic},
      {"bytes of no kind as music", SoundUse::Music, Bytes(5000, 'x'), kNoMusic},
      {"a MIDI header cut short", SoundUse::Music, Bytes{'M', 'T', 'h', 'd'}, kNoMusic},
      // The stream takes a file that starts with a frame of another layer for a tracker module.
      {"MPEG layer II frames as music", SoundUse::Music, Layer2Frames(100), kNoMusic},
      {"layer II frames behind an ID3 tag as music", SoundUse::Music,
       [] {
         Bytes b = Mp3Frames(0, 100);
         const Bytes frames = Layer2Frames(100);
         b.insert(b.end(), frames.begin(), frames.end());
         return b;
       }(),
       kNoMusic},
      // The music stream opens a file by what it holds: a WAV or an MP3 named town.mid is one.
      {"a WAV at 1 Hz in the music's place", SoundUse::Music, SilentWav(1, 200),
       "its rate of 1 Hz is outside the 100 to 200000 Hz a sound may have"},
      {"a WAV in the music's place a second too long", SoundUse::Music, SilentWav(8000, kMaxSoundSeconds + 1),
       "it lasts 361 s, longer than the 360 s a sound may last"},
      {"a kit-sized WAV in the music's place", SoundUse::Music, SilentWav(22050, 2), ""},
      {"an MP3 in the music's place a frame past the bound", SoundUse::Music, Mp3Frames(13782),
       "it lasts 361 s, longer than the 360 s a sound may last"},
      {"an MP3 behind an ID3 tag in the music's place, past the bound", SoundUse::Music, Mp3Frames(13782, 3000),
       "it lasts 361 s, longer than the 360 s a sound may last"},
      {"an MP3 in the music's place", SoundUse::Music, Mp3Frames(400), ""},
      // A tag with nothing playable behind it is refused for what the MP3 measure found.
      {"an ID3 tag and no frame in the music's place", SoundUse::Music, Mp3Frames(0, 3000), "it holds no MP3 frame"},
      // All note-ons at one tick and the track's end: the synthesizer's queue holds 256.
      {"a burst of as many events as the synthesizer takes", SoundUse::Music, MidiChordWithHeaderLength(6, 255), ""},
      {"a burst of one event more", SoundUse::Music, MidiChordWithHeaderLength(6, 256),
       "it plays 257 MIDI events within 50 ms, more than the 256 the synthesizer takes at once"},
  };
}

TEST(SoundCost, EachKindIsMeasuredBeforeItIsDecoded) {
  for (CostRow& row : Rows()) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(CheckSoundCost(row.use, row.bytes), row.refusal);
  }
}

// What a sound takes converted for the device is measured at the device's own format: the
// same WAV fits one device and not another.
TEST(SoundCost, AWavIsMeasuredConvertedForTheDevice) {
  Bytes wav = SilentWav(8000, 359);
  const SoundCost at_44k = MeasureSoundCost(SoundUse::Effect, wav, {44100, 4});
  EXPECT_EQ(at_44k.Refusal, CostRefusal::None);
  EXPECT_EQ(at_44k.ConvertedBytes, 359u * 44100 * 4);
  const SoundCost at_48k = MeasureSoundCost(SoundUse::Effect, wav, {48000, 4});
  EXPECT_EQ(at_48k.Refusal, CostRefusal::TooLarge);
  EXPECT_EQ(at_48k.Why, "it takes 68928000 bytes once converted for the device, more than the 67108864 a sound "
                        "may take");
  Bytes mp3 = Mp3Frames(13000);
  EXPECT_EQ(MeasureSoundCost(SoundUse::Mp3, mp3, {44100, 4}).Refusal, CostRefusal::None);
  EXPECT_EQ(MeasureSoundCost(SoundUse::Mp3, mp3, {44100, 12}).Refusal, CostRefusal::TooLarge) << "six channels";
  Bytes midi = MidiNotes(10, 48);
  EXPECT_EQ(MeasureSoundCost(SoundUse::Music, midi, {44100, 4}).ConvertedBytes, 0u) << "music streams";
}

// A sound just at a bound goes, one a byte or frame past it does not. Measured for a device
// at 48 kHz, 16-bit stereo, where 360 s reach the 64 MiB bound.
TEST(SoundCost, ConvertedSizeAtTheBoundGoesAndAFrameOverDoesNot) {
  const OutputFormat at_48k{48000, 4};
  const struct {
    const char* what;
    uint32_t rate;
    uint32_t frames;
    uint64_t converted;  // bytes for the device; 0 when refused
  } rows[] = {
      {"converted to exactly the bound", 12000, 4194304, kMaxDecodedSoundBytes},
      {"a part of a frame under the bound, counted whole", 11025, 3853516, 16777213u * 4},
      // 16777216.4 frames: a part frame converts to a whole one, past the bound.
      {"a part of a frame over the bound", 11025, 3853517, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes wav = Sized(WavHead(1, 1, row.rate, 8, row.frames), 44 + uint64_t{row.frames});
    const SoundCost cost = MeasureSoundCost(SoundUse::Effect, wav, at_48k);
    EXPECT_EQ(cost.ConvertedBytes, row.converted);
    if (row.converted) {
      EXPECT_EQ(cost.Refusal, CostRefusal::None) << cost.Why;
    } else {
      EXPECT_EQ(cost.Why, "it takes 67108868 bytes once converted for the device, more than the 67108864 a sound "
                          "may take");
    }
  }
}

// A MIDI file in a RIFF wrapper is the same file to the synthesizer.
TEST(SoundCost, MidiInARiffWrapperIsCountedToo) {
  for (const uint32_t notes : {127u, 128u}) {
    const Bytes midi = MidiNotes(notes, 0);
    Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
    for (int i = 0; i < 4; ++i) riff.push_back(static_cast<uint8_t>(midi.size() >> (8 * i)));
    riff.insert(riff.end(), midi.begin(), midi.end());
    EXPECT_EQ(CheckSoundCost(SoundUse::Music, riff).empty(), notes == 127) << notes;
  }
}

// The decoder is handed only the frames counted: a tag, bytes between frames and a cut-off
// last frame go, so nothing uncounted is decoded.
TEST(SoundCost, AnMp3KeepsOnlyTheFramesCounted) {
  const Bytes frame = Mp3Frame();
  Bytes mp3 = Mp3Frames(0, 1000);
  for (int i = 0; i < 3; ++i) {
    mp3.insert(mp3.end(), {0xFF, 0xFB, 0x00, 'j', 'u', 'n', 'k'});  // a header of no bitrate
    mp3.insert(mp3.end(), frame.begin(), frame.end());
  }
  mp3.insert(mp3.end(), frame.begin(), frame.begin() + 100);
  ASSERT_EQ(CheckSoundCost(SoundUse::Mp3, mp3), "");
  EXPECT_EQ(mp3, Mp3Frames(3));
}

}  // namespace
}  // namespace velna::audio
