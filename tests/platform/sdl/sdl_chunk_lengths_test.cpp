// A WAV decoded for the mixer lasts as long as its file says: every frame is converted to the
// mixer's rate, the last piece and what the resampler holds back at the end included, and an
// empty one plays a frame of silence rather than failing.
#include "platform/sdl/sdl_chunk_decoder.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/sound_cost.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/sound_samples.h"

namespace velna::sdl {
namespace chunk_lengths {

TEST(SdlChunkLengths, AWavDecodesToItsWholeLengthAtTheMixersRate) {
  testing::UseDummyDrivers();
  SdlMixerAudio audio([] { return false; });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  int mixer_rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&mixer_rate, &format, &channels), 0);
  const uint64_t frame_bytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<uint64_t>(channels);
  const struct {
    const char* what;
    uint32_t rate;
    uint32_t frames;
  } rows[] = {
      // A last piece of 64 KiB and a few bytes more.
      {"at the mixer's rate, pieces and a rest", static_cast<uint32_t>(mixer_rate), 65536 * 2 + 3001},
      // Held back by the resampler until the end of the input is told.
      {"a short one at 8 kHz, resampled", 8000, 100},
      // Many pieces through the resampler: its held-back rest is taken at the end.
      {"a long one at 8 kHz, resampled", 8000, 24017},
      {"a long one at 11025 Hz, resampled", 11025, 70001},
      {"one at the lowest rate, resampled", 100, 2001},
      {"one frame", static_cast<uint32_t>(mixer_rate), 1},
      // The resampler drops what it holds from a put of more than 512 frames: each piece of a
      // resampled sound stays within that, the first and the last.
      {"a put's most frames and one, at 8 kHz", 8000, 513},
      {"two puts of a frame more each, at 11025 Hz", 11025, 1026},
      {"under one piece of output, at 8 kHz", 8000, 2900},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<uint8_t> wav = testsupport::WavHead(1, 1, row.rate, 8, row.frames);
    wav.resize(wav.size() + row.frames, 0x80);
    std::string error;
    const auto decoded = DecodeChunk({"sound.wav", wav}, true, [] { return false; }, error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->Samples.size() % frame_bytes, 0u);
    const double want = static_cast<double>(row.frames) * mixer_rate / row.rate;
    // The resampler's filter keeps up to 4 input frames of the very end (under 0.5 ms).
    const double slack = row.rate == static_cast<uint32_t>(mixer_rate) ? 2.0 : 2.0 + 4.0 * mixer_rate / row.rate;
    EXPECT_NEAR(static_cast<double>(decoded->Samples.size() / frame_bytes), want, slack);
  }
  // An empty WAV plays one frame of silence.
  const std::vector<uint8_t> empty = testsupport::WavHead(1, 1, 8000, 8, 0);
  std::string error;
  const auto decoded = DecodeChunk({"empty.wav", empty}, true, [] { return false; }, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->Samples.size(), frame_bytes);
  ASSERT_TRUE(decoded->Chunk);
  EXPECT_EQ(decoded->Chunk->alen, frame_bytes);
}

// What the measure says an effect takes is what the mixer's decoder makes of it: the bound is
// on what the device really holds, in its own frames of all its channels.
TEST(SdlChunkLengths, AnEffectTakesWhatItsMeasureSays) {
  testing::UseDummyDrivers();
  SdlMixerAudio audio([] { return false; });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  const audio::OutputFormat out = audio.Output();
  for (const uint32_t rate : {out.Rate, 22050u, 8000u}) {
    SCOPED_TRACE(rate);
    std::vector<uint8_t> wav = testsupport::SilentWav(rate, 2);
    const audio::SoundCost cost = audio::MeasureSoundCost(audio::SoundUse::Effect, wav, out);
    std::string error;
    const auto decoded = DecodeChunk({"type.wav", wav}, true, [] { return false; }, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(cost.ConvertedBytes, uint64_t{2} * out.Rate * out.FrameBytes);
    // The resampler's filter keeps up to 4 input frames of the very end.
    EXPECT_NEAR(static_cast<double>(decoded->Samples.size()), static_cast<double>(cost.ConvertedBytes),
                (2.0 + 4.0 * out.Rate / rate) * out.FrameBytes);
  }
}

// A low rate converts in as many pieces of output as a high one, each between two looks at
// stop(): the pieces were of input, and a few bytes at 100 Hz became megabytes at once. A rate
// whose converter would cost hundreds of megabytes is refused, named.
TEST(SdlChunkLengths, ALowRateConvertsInPiecesOfOutput) {
  testing::UseDummyDrivers();
  SdlMixerAudio audio([] { return false; });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  const audio::OutputFormat out = audio.Output();
  std::vector<uint8_t> wav = testsupport::SilentWav(100, 20);
  int looks = 0;
  std::string error;
  const auto decoded = DecodeChunk({"low.wav", wav}, true, [&] { return ++looks, false; }, error);
  ASSERT_TRUE(decoded) << error;
  const uint64_t pieces = decoded->Samples.size() / (64 * 1024);
  EXPECT_GE(static_cast<uint64_t>(looks), pieces) << decoded->Samples.size() << " bytes, 20 s at " << out.Rate;
  wav = testsupport::SilentWav(1, 359);
  looks = 0;
  EXPECT_FALSE(DecodeChunk({"slow.wav", wav}, true, [&] { return ++looks, false; }, error));
  EXPECT_EQ(error, "cannot read slow.wav: its rate of 1 Hz is outside what a sound may have");
  EXPECT_EQ(looks, 0);
}

// Bytes no decoder takes are refused, named, whatever the slot: never a chunk of nothing.
TEST(SdlChunkLengths, BytesNoDecoderTakesAreRefusedNamed) {
  testing::UseDummyDrivers();
  SdlMixerAudio audio([] { return false; });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  const std::vector<uint8_t> junk(4096, 'j');
  for (const bool wav_only : {false, true}) {
    SCOPED_TRACE(wav_only ? "an effect" : "the MP3");
    std::string error;
    EXPECT_FALSE(DecodeChunk({"junk.snd", junk}, wav_only, [] { return false; }, error));
    EXPECT_EQ(error.rfind("cannot read junk.snd: ", 0), 0u) << error;
  }
}

}  // namespace chunk_lengths
}  // namespace velna::sdl
