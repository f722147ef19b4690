// What a sound's own bytes say it costs, format by format: each WAV format the mixer decodes,
// each MPEG version and layer, and MIDI files of more than one track or of time code. A file
// cut short or of no sound is measured as nothing, never read past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/audio/midi_events.h"
#include "platform/audio/mp3_frames.h"
#include "platform/audio/wav_header.h"

namespace velna::audio {
namespace sound_measures {

using Bytes = std::vector<uint8_t>;

void PutLe(Bytes& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutBe(Bytes& b, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A RIFF WAVE file: `before` (whole chunks) ahead of its format chunk, whose body is
// `tag, channels, rate, bits` padded to `fmt_length` (40 for an extensible one, whose
// sub-format names `sub_tag`), then `data_bytes` of data.
Bytes Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t data_bytes,
          uint32_t fmt_length = 16, uint16_t sub_tag = 0, const Bytes& before = {}) {
  Bytes w;
  PutTag(w, "RIFF");
  PutLe(w, 0, 4);
  PutTag(w, "WAVE");
  w.insert(w.end(), before.begin(), before.end());
  PutTag(w, "fmt ");
  PutLe(w, fmt_length, 4);
  const size_t body = w.size();
  PutLe(w, tag, 2);
  PutLe(w, channels, 2);
  PutLe(w, rate, 4);
  PutLe(w, rate * channels * bits / 8, 4);
  PutLe(w, channels * bits / 8, 2);
  PutLe(w, bits, 2);
  w.resize(body + fmt_length, 0);
  if (fmt_length >= 40) {
    w[body + 24] = static_cast<uint8_t>(sub_tag);
    w[body + 25] = static_cast<uint8_t>(sub_tag >> 8);
  }
  PutTag(w, "data");
  PutLe(w, data_bytes, 4);
  w.resize(w.size() + data_bytes, 0);
  return w;
}

Bytes OddChunk() {
  Bytes c;
  PutTag(c, "LIST");
  PutLe(c, 3, 4);
  c.insert(c.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  return c;
}

TEST(SoundMeasures, EachWavFormatTheMixerDecodesIsMeasured) {
  const struct {
    const char* what;
    Bytes bytes;
    std::optional<WavLength> length;  // nullopt: not measured
  } rows[] = {
      {"16-bit PCM stereo", Wav(1, 2, 1000, 16, 8000), WavLength{2000, 1000, 8000}},
      {"32-bit float stereo", Wav(3, 2, 1000, 32, 8000), WavLength{1000, 1000, 8000}},
      {"64-bit float", Wav(3, 1, 1000, 64, 8000), std::nullopt},
      {"A-law decodes to 16 bits", Wav(6, 1, 8000, 8, 8000), WavLength{8000, 8000, 16000}},
      {"mu-law decodes to 16 bits", Wav(7, 2, 8000, 8, 8000), WavLength{4000, 8000, 16000}},
      {"extensible, naming 24-bit PCM", Wav(0xFFFE, 2, 1000, 24, 6000, 40, 1), WavLength{1000, 1000, 8000}},
      {"extensible, naming float", Wav(0xFFFE, 1, 1000, 32, 4000, 40, 3), WavLength{1000, 1000, 4000}},
      {"behind a chunk of odd length", Wav(1, 1, 1000, 8, 3000, 16, 0, OddChunk()), WavLength{3000, 1000, 3000}},
      {"no channels", Wav(1, 0, 1000, 16, 8000), std::nullopt},
      {"no rate", Wav(1, 1, 0, 16, 8000), std::nullopt},
      {"a format chunk too short", Wav(1, 1, 1000, 16, 8000, 14), std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<WavLength> got = MeasureWav(row.bytes);
    ASSERT_EQ(got.has_value(), row.length.has_value());
    if (!got) continue;
    EXPECT_EQ(got->Frames, row.length->Frames);
    EXPECT_EQ(got->Rate, row.length->Rate);
    EXPECT_EQ(got->DecodedBytes, row.length->DecodedBytes);
  }
}

// The bytes are exactly as long as each head: a look past the end is a read out of bounds.
TEST(SoundMeasures, AHeadCutShortIsNoSound) {
  const Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'};
  EXPECT_FALSE(MeasureWav(riff));
  Bytes id3 = {'I', 'D', '3'};
  EXPECT_EQ(KeepMp3Frames(id3).Frames, 0u);
  Bytes mthd;
  PutTag(mthd, "MThd");
  PutBe(mthd, 6, 4);
  PutBe(mthd, 0, 2);
  PutBe(mthd, 1, 2);
  mthd.push_back(0);  // the division's first byte only
  EXPECT_FALSE(MeasureMidi(mthd, 100, 50));
}

// One frame: its four header bytes and zeros to its length.
Bytes Frame(std::initializer_list<uint8_t> header, size_t length) {
  Bytes f(header);
  f.resize(length, 0);
  return f;
}

TEST(SoundMeasures, EachMpegVersionAndLayerIsMeasured) {
  const struct {
    const char* what;
    Bytes frame;  // one whole frame
    uint64_t frames;
    double seconds;  // of one frame
  } rows[] = {
      {"MPEG-1 layer III, 128 kbit/s, 44.1 kHz", Frame({0xFF, 0xFB, 0x90, 0xC0}, 417), 1, 1152.0 / 44100},
      {"MPEG-1 layer III, 48 kHz", Frame({0xFF, 0xFB, 0x94, 0xC0}, 384), 1, 1152.0 / 48000},
      {"MPEG-1 layer II, 128 kbit/s, 44.1 kHz", Frame({0xFF, 0xFD, 0x80, 0xC0}, 417), 1, 1152.0 / 44100},
      {"MPEG-1 layer I, 128 kbit/s, 44.1 kHz", Frame({0xFF, 0xFF, 0x40, 0xC0}, 136), 1, 384.0 / 44100},
      {"MPEG-2 layer III, 64 kbit/s, 22.05 kHz", Frame({0xFF, 0xF3, 0x80, 0xC0}, 208), 1, 576.0 / 22050},
      {"MPEG-2.5 layer III, 32 kbit/s, 11.025 kHz", Frame({0xFF, 0xE3, 0x40, 0xC0}, 208), 1, 576.0 / 11025},
      {"a reserved version", Frame({0xFF, 0xEB, 0x90, 0xC0}, 417), 0, 0},
      {"a bitrate index of none", Frame({0xFF, 0xFB, 0xF0, 0xC0}, 417), 0, 0},
      {"a reserved rate", Frame({0xFF, 0xFB, 0x9C, 0xC0}, 417), 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), row.frame.begin(), row.frame.end());
    const Mp3Length got = KeepMp3Frames(three);
    EXPECT_EQ(got.Frames, 3 * row.frames);
    EXPECT_NEAR(got.Seconds, 3 * row.seconds, 1e-9);
    EXPECT_EQ(three.size(), row.frames ? 3 * row.frame.size() : 0u);
  }
}

// A standard MIDI file of the tracks given (each its events, without the track's end), at
// `division`; `ended`: each track closed by its end event, else cut where its bytes stop.
Bytes Midi(std::initializer_list<Bytes> tracks, uint16_t division = 96, bool ended = true) {
  Bytes m;
  PutTag(m, "MThd");
  PutBe(m, 6, 4);
  PutBe(m, tracks.size() > 1 ? 1 : 0, 2);
  PutBe(m, static_cast<uint32_t>(tracks.size()), 2);
  PutBe(m, division, 2);
  for (Bytes track : tracks) {
    if (ended) track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    PutTag(m, "MTrk");
    PutBe(m, static_cast<uint32_t>(track.size()), 4);
    m.insert(m.end(), track.begin(), track.end());
  }
  return m;
}

// `count` note-ons `apart` ticks apart (running status).
Bytes NoteOns(int count, uint8_t apart) {
  Bytes t = {0x00, 0x90, 0x3C, 0x40};
  for (int i = 1; i < count; ++i) t.insert(t.end(), {apart, 0x3C, 0x40});
  return t;
}

TEST(SoundMeasures, MidiEventsAreCountedAndTimedAsTheSynthesizerGetsThem) {
  // At 96 ticks a quarter note and the default tempo, 50 ms are 9 ticks.
  Bytes pressure;
  for (int i = 0; i < 5; ++i) pressure.insert(pressure.end(), {0x00, 0xD0, 0x40});
  const struct {
    const char* what;
    Bytes bytes;
    uint64_t events, at_once;
  } rows[] = {
      {"notes 9 ticks apart fall within one burst", Midi({NoteOns(3, 9)}), 4, 3},
      {"notes 10 ticks apart do not", Midi({NoteOns(3, 10)}), 4, 2},
      {"two tracks sound together", Midi({NoteOns(4, 100), NoteOns(4, 100)}), 10, 4},
      {"channel pressure takes one data byte", Midi({pressure}), 6, 6},
      {"a delta time of four bytes", Midi({{0x00, 0x90, 0x3C, 0x40, 0x8F, 0xFF, 0xFF, 0x7F, 0x3C, 0x40}}), 3, 2},
      // 25 frames a second of 40 ticks: 1000 ticks a second, 50 within a burst.
      {"time code", Midi({NoteOns(10, 10)}, 0xE728), 11, 7},
      // 50 ms are 48 ticks at 480 ticks a quarter note and 1638 at 16384 (bit 14 is no time code).
      {"480 ticks a beat, notes 48 ticks apart", Midi({NoteOns(3, 48)}, 480), 4, 3},
      {"480 ticks a beat, notes 49 ticks apart", Midi({NoteOns(3, 49)}, 480), 4, 2},
      {"16384 ticks a beat, notes 100 ticks apart", Midi({NoteOns(20, 100)}, 0x4000), 21, 18},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<MidiLoad> got = MeasureMidi(row.bytes, 1000, 50);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Events, row.events);
    EXPECT_EQ(got->AtOnce, row.at_once);
  }
}

// A track whose last event is cut at the file's end ends there: nothing past it is read.
TEST(SoundMeasures, AMidiTrackCutAtTheFilesEndIsReadNoFurther) {
  for (const Bytes& cut : {Bytes{0x00, 0x90, 0x3C, 0x40, 0x81}, Bytes{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x51}}) {
    Bytes m = Midi({cut}, 96, false);
    m.shrink_to_fit();
    const std::optional<MidiLoad> got = MeasureMidi(m, 1000, 50);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Events, 1u);
  }
}

}  // namespace sound_measures
}  // namespace velna::audio
