// Each field of a WAV's header that the mixer's readers keep in a narrower type than the file's,
// at and past its bound, through the one road every slot and the editor's preview take: a
// count of 256 channels was a byte of 0 to the music reader, which divided by it; 257 played as
// one; a rate of 2^31 Hz was a negative one; 264 bits were 8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/measured_sound.h"
#include "platform/audio/sound_cost.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace velna::audio {
namespace wav_field_bounds {

// The refusal of what each use cannot read as any of its kinds (the MP3's slot looks for its
// frames in what is no WAV it reads).
constexpr const char* kNoKind = "no kind";

std::string NoKindIn(SoundUse use) {
  if (use == SoundUse::Mp3) return "it holds no MP3 frame";
  return std::string("it is no ") + (use == SoundUse::Effect ? "WAV" : "WAV, MP3 or MIDI") +
         " file whose cost can be measured before it is decoded";
}

TEST(WavFieldBounds, EachNarrowedFieldIsBoundedInEverySlot) {
  const struct {
    const char* what;
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t data_bytes;
    std::string why;  // "" when it goes
  } rows[] = {
      {"8 channels", 1, 8, 8000, 16, 1600, ""},
      {"9 channels", 1, 9, 8000, 16, 1800, "it has 9 channels, more than the 8 a sound may have"},
      {"255 channels", 1, 255, 8000, 16, 5100, "it has 255 channels, more than the 8 a sound may have"},
      {"256 channels", 1, 256, 44100, 16, 51200, "it has 256 channels, more than the 8 a sound may have"},
      {"257 channels", 1, 257, 8000, 16, 5140, "it has 257 channels, more than the 8 a sound may have"},
      {"512 channels", 1, 512, 8000, 8, 5120, "it has 512 channels, more than the 8 a sound may have"},
      {"65,535 channels", 1, 65535, 8000, 8, 65535, "it has 65535 channels, more than the 8 a sound may have"},
      {"256 channels of mu-law", 7, 256, 8000, 8, 5120, "it has 256 channels, more than the 8 a sound may have"},
      {"a rate of 100 Hz", 1, 1, 100, 8, 100, ""},
      {"a rate of 99 Hz", 1, 1, 99, 8, 99, "its rate of 99 Hz is outside the 100 to 200000 Hz a sound may have"},
      {"a rate of 200,000 Hz", 1, 2, 200'000, 16, 8000, ""},
      {"a rate of 200,001 Hz", 1, 2, 200'001, 16, 8000,
       "its rate of 200001 Hz is outside the 100 to 200000 Hz a sound may have"},
      {"a rate of 2^31 Hz", 1, 2, 0x8000'0000u, 16, 8000,
       "its rate of 2147483648 Hz is outside the 100 to 200000 Hz a sound may have"},
      {"32-bit PCM", 1, 2, 8000, 32, 8000, ""},
      {"264-bit PCM", 1, 2, 8000, 264, 8000, kNoKind},
      {"8-bit mu-law", 7, 2, 8000, 8, 8000, ""},
      {"16-bit mu-law", 7, 2, 8000, 16, 8000, kNoKind},
      {"264-bit A-law", 6, 1, 8000, 264, 8000, kNoKind},
      // The loader's output length is 32 bits wide; what a sound decodes to is held far below.
      {"ADPCM decoding to 64 MiB", 0x11, 8, 200'000, 4, 16u << 20, ""},
      {"ADPCM decoding past 64 MiB", 0x11, 8, 200'000, 4, (16u << 20) + 4,
       "it decodes to 67108880 bytes, more than the 67108864 a sound may take"},
  };
  testsupport::TempDir dir;
  const OutputFormat out;
  for (const auto& row : rows) {
    std::vector<uint8_t> file = testsupport::WavHead(row.tag, row.channels, row.rate, row.bits, row.data_bytes);
    file.resize(file.size() + row.data_bytes, 0x80);
    testsupport::WriteSoundFile(dir / "sound.wav", file);
    for (const SoundUse use : {SoundUse::Effect, SoundUse::Music, SoundUse::Mp3}) {
      SCOPED_TRACE(std::string(row.what) + ", use " + std::to_string(static_cast<int>(use)));
      const MeasuredSound sound = ReadMeasuredSound(dir / "sound.wav", use, out);
      EXPECT_EQ(sound.Why(), row.why == kNoKind ? NoKindIn(use) : row.why);
      EXPECT_EQ(sound.Ok(), row.why.empty());
      if (!row.why.empty() && row.why != kNoKind && row.why.find("decodes") == std::string::npos) {
        EXPECT_EQ(sound.Reason(), kUnreadableSoundFormat);
      }
    }
  }
}

}  // namespace wav_field_bounds
}  // namespace velna::audio
