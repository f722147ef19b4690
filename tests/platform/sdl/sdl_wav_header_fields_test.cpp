// The mixer reads a WAV under the header the kit wrote from what it measured: no field of the
// file's own header that the measure does not read reaches a decoder. A block align of one
// byte for frames of 24 made the chunk loader decode 24 times the frames (a 240 KB file of
// 8 channels at 100 Hz held 423 MB once converted); a block align above one frame was refused
// as a size it does not take; ADPCM's samples a block decided how much a block decodes to.
// Each row goes the one measured road and is then held by the real mixer in every slot.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/measured_sound.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace velna::sdl {
namespace wav_header_fields {

using Bytes = std::vector<uint8_t>;

void Le(Bytes& out, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A format chunk of every field given, then `extension` (a size of it first, where given).
Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byte_rate, uint16_t block, uint16_t bits,
             const Bytes& extension = {}) {
  Bytes f;
  Le(f, tag, 2);
  Le(f, channels, 2);
  Le(f, rate, 4);
  Le(f, byte_rate, 4);
  Le(f, block, 2);
  Le(f, bits, 2);
  f.insert(f.end(), extension.begin(), extension.end());
  return f;
}

// An extensible format's extension: its size, valid bits, speakers and a sub-format of `tag`
// whose other fourteen bytes are `tail`.
Bytes Extensible(uint16_t tag, uint16_t valid_bits, uint32_t speakers, uint8_t tail) {
  Bytes e;
  Le(e, 22, 2);
  Le(e, valid_bits, 2);
  Le(e, speakers, 4);
  Le(e, tag, 2);
  e.resize(e.size() + 14, tail);
  return e;
}

constexpr uint32_t kRate = 8000;
// Ten seconds at that rate, and as many ADPCM blocks of 256 bytes: each still plays when the
// slot holding it is looked at.
constexpr uint32_t kFrames = 80'000;
constexpr uint32_t kBlocks = 160;
// MS ADPCM's seven standard coefficient pairs, after their count.
const Bytes kCoefficients = {7, 0, 0, 1, 0, 0, 0, 2, 0, 0xFF, 0, 0, 0, 0, 0xC0, 0, 0x40, 0,
                             0xF0, 0, 0, 0, 0xCC, 1, 0x30, 0xFF, 0x88, 1, 0x18, 0xFF};

Bytes AdpcmExtension(uint16_t samples_per_block, const Bytes& more = {}) {
  Bytes e;
  Le(e, static_cast<uint32_t>(2 + more.size()), 2);
  Le(e, samples_per_block, 2);
  e.insert(e.end(), more.begin(), more.end());
  return e;
}

struct Row {
  std::string what;
  Bytes fmt;
  uint32_t data_bytes;
  uint64_t frames;          // what the mixer holds: frames in the file's own rate
  uint32_t channels;
  uint32_t sample_bytes;    // a sample's bytes once the chunk loader decoded it
  bool music = true;        // whether the music stream decodes the format (not ADPCM)
  std::string refusal = {};  // the measure's, in every slot; "" when it goes
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  // Block align below, at and above one frame, for every sample size.
  const struct {
    const char* kind;
    uint16_t tag, bits;
    uint32_t sample_bytes;
  } sizes[] = {{"8-bit PCM", 1, 8, 1}, {"16-bit PCM", 1, 16, 2}, {"24-bit PCM", 1, 24, 4},
               {"32-bit PCM", 1, 32, 4}, {"float", 3, 32, 4},     {"A-law", 6, 8, 2},
               {"mu-law", 7, 8, 2}};
  for (const auto& size : sizes) {
    const uint16_t frame = static_cast<uint16_t>(2 * size.bits / 8);
    for (const uint16_t block : {uint16_t{1}, frame, static_cast<uint16_t>(2 * frame)}) {
      rows.push_back({std::string(size.kind) + " in 2 channels, a block of " + std::to_string(block) +
                          " for a frame of " + std::to_string(frame),
                      Format(size.tag, 2, kRate, kRate * block, block, size.bits), frame * kFrames + 1, kFrames,
                      2, size.sample_bytes});
    }
  }
  rows.push_back({"24-bit PCM in 8 channels at 100 Hz, a block of 1 for a frame of 24",
                  Format(1, 8, 100, 100, 1, 24), 24 * 1000, 1000, 8, 4});
  // The other fields the measure does not read.
  const auto stereo16 = [&](const char* what, Bytes fmt) { rows.push_back({what, fmt, 4 * kFrames, kFrames, 2, 2}); };
  stereo16("a byte rate of 1", Format(1, 2, kRate, 1, 4, 16));
  stereo16("a byte rate of 2^32-1", Format(1, 2, kRate, 0xFFFFFFFF, 4, 16));
  stereo16("PCM with an extension size of 22 and none", Format(1, 2, kRate, 4 * kRate, 4, 16, {22, 0}));
  stereo16("extensible PCM of 12 valid bits in 16",
           Format(0xFFFE, 2, kRate, 4 * kRate, 4, 16, Extensible(1, 12, 3, 0)));
  stereo16("extensible PCM of 32 valid bits in 16, no speakers and another sub-format's tail",
           Format(0xFFFE, 2, kRate, 4 * kRate, 4, 16, Extensible(1, 32, 0, 0x5A)));
  rows.push_back({"float with an extension size of 65535", Format(3, 1, kRate, 4 * kRate, 4, 32, {0xFF, 0xFF}),
                  4 * kFrames, kFrames, 1, 4});
  rows.push_back({"extensible float naming 8 speakers for 2 channels, a block of 1",
                  Format(0xFFFE, 2, kRate, kRate, 1, 32, Extensible(3, 32, 0xFF, 0)), 8 * kFrames, kFrames, 2, 4});
  // ADPCM, mono: a block of 256 bytes holds 505 IMA samples or 500 MS ones. The music stream
  // does not decode it.
  const auto adpcm = [&](const char* what, Bytes fmt, uint64_t frames_a_block, std::string refusal = {}) {
    rows.push_back({what, fmt, 256 * kBlocks, refusal.empty() ? frames_a_block * kBlocks : 0, 1, 2, false, refusal});
  };
  adpcm("IMA ADPCM saying no samples a block", Format(0x11, 1, kRate, 4055, 256, 4), 505);
  adpcm("IMA ADPCM saying 505 samples a block", Format(0x11, 1, kRate, 1, 256, 4, AdpcmExtension(505)), 505);
  adpcm("IMA ADPCM saying 16 samples a block", Format(0x11, 1, kRate, 4055, 256, 4, AdpcmExtension(16)), 0,
        "its ADPCM blocks say 16 samples each, where a block of 256 bytes holds 505");
  adpcm("IMA ADPCM saying 32767 samples a block", Format(0x11, 1, kRate, 4055, 256, 4, AdpcmExtension(32767)), 0,
        "its ADPCM blocks say 32767 samples each, where a block of 256 bytes holds 505");
  adpcm("IMA ADPCM of 3 bits", Format(0x11, 1, kRate, 4055, 256, 3), 0,
        "its ADPCM samples are of 3 bits, where the mixer decodes 4");
  adpcm("IMA ADPCM of blocks smaller than their header, in 2 channels", Format(0x11, 2, kRate, 4055, 7, 4), 0,
        "its ADPCM blocks of 7 bytes cannot hold their header of 8");
  adpcm("MS ADPCM saying no samples a block", Format(2, 1, kRate, 1, 256, 4, AdpcmExtension(0, kCoefficients)), 500);
  adpcm("MS ADPCM saying 500 samples a block",
        Format(2, 1, kRate, 4096, 256, 4, AdpcmExtension(500, kCoefficients)), 500);
  adpcm("MS ADPCM saying 10 samples a block", Format(2, 1, kRate, 4096, 256, 4, AdpcmExtension(10, kCoefficients)),
        0, "its ADPCM blocks say 10 samples each, where a block of 256 bytes holds 500");
  adpcm("MS ADPCM without its coefficients", Format(2, 1, kRate, 4096, 256, 4, AdpcmExtension(500)), 0,
        "its MS ADPCM format does not hold the seven standard coefficients");
  return rows;
}

class SdlWavHeaderFields : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::UseDummyDrivers(); }
  void SetUp() override { ASSERT_TRUE(audio.Open()) << audio.LastError(); }

  audio::MeasuredSound Measured(const Bytes& bytes, audio::SoundUse use) {
    dir.Write("sound.wav", bytes);
    return audio::ReadMeasuredSound(dir / "sound.wav", use, audio.Output());
  }

  velna::testsupport::TempDir dir;
  SdlMixerAudio audio{[] { return false; }};
};

// The bytes the chunk loader decodes the handed WAV to.
int64_t LoadedBytes(const Bytes& wav) {
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec, &raw, &length))
    return -1;
  SDL_FreeWAV(raw);
  return length;
}

TEST_F(SdlWavHeaderFields, TheMixerHoldsWhatWasMeasuredWhateverTheFieldsTheMeasureDoesNotRead) {
  const audio::OutputFormat out = audio.Output();
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    Bytes file = testsupport::RiffWave({{"fmt ", row.fmt}, {"data", Bytes(row.data_bytes, 0)}});
    const uint32_t rate = file[24] | file[25] << 8 | file[26] << 16 | uint32_t{file[27]} << 24;
    // What the slots decoded whole hold, converted; the resampler keeps back a few frames.
    const uint64_t converted = row.frames * out.Rate / rate * out.FrameBytes;
    const uint64_t slack = 512 * out.FrameBytes;
    for (const audio::SoundUse use : {audio::SoundUse::Effect, audio::SoundUse::Mp3, audio::SoundUse::Music}) {
      SCOPED_TRACE("use " + std::to_string(static_cast<int>(use)));
      audio::MeasuredSound sound = Measured(file, use);
      EXPECT_EQ(sound.Why(), row.refusal);
      if (!row.refusal.empty()) continue;
      EXPECT_EQ(LoadedBytes(sound.File.Bytes), static_cast<int64_t>(row.frames * row.channels * row.sample_bytes));
      if (use == audio::SoundUse::Effect) {
        std::string error;
        const audio::EffectId id = audio.LoadEffect(sound.File, error);
        ASSERT_GE(id, 0) << error;
        EXPECT_LE(audio.EffectBytes(), sound.Cost.ConvertedBytes);
        EXPECT_GE(audio.EffectBytes() + slack, converted);
        audio.FreeEffect(id);
      } else if (use == audio::SoundUse::Mp3) {
        ASSERT_TRUE(audio.PlayMp3(sound.File)) << audio.LastError();
        const Mix_Chunk* held = Mix_GetChunk(0);
        ASSERT_NE(held, nullptr);
        EXPECT_LE(held->alen, sound.Cost.ConvertedBytes);
        EXPECT_GE(held->alen + slack, converted);
        audio.StopMp3();
      } else if (row.music) {
        const Bytes handed = sound.File.Bytes;
        ASSERT_TRUE(audio.PlayMusic(std::move(sound.File))) << audio.LastError();
        audio.StopMusic();
        // The stream the music stream makes of the same bytes.
        std::unique_ptr<Mix_Music, MixDeleter> music(
            Mix_LoadMUS_RW(SDL_RWFromConstMem(handed.data(), static_cast<int>(handed.size())), 1));
        ASSERT_TRUE(music) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music.get()), MUS_WAV);
        EXPECT_NEAR(Mix_MusicDuration(music.get()), static_cast<double>(row.frames) / rate, 0.001);
      }
    }
  }
}

}  // namespace wav_header_fields
}  // namespace velna::sdl
