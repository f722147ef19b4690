// What the device is handed is what was measured: a WAV as its measured data chunk alone under
// a format chunk the kit wrote from the measure, in a RIFF WAVE of its own (the mixer read a
// second format chunk after the data, and loop points that crashed it); an MP3 only when it starts as the mixer's loaders
// take an MP3 to start, in every use, so layer II frames never reach the tracker decoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/measured_sound.h"
#include "platform/audio/sound_cost.h"
#include "platform/audio/wav_header.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace velna::audio {
namespace sound_handover {

using Bytes = std::vector<uint8_t>;
using namespace velna::testsupport;

Bytes Joined(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr SoundUse kWavUses[] = {SoundUse::Effect, SoundUse::Music, SoundUse::Mp3};

TEST(SoundHandover, AWavIsHandedOverAsItsMeasuredChunksAlone) {
  const Bytes fmt = PcmFormat(1, 22050, 8);
  const Bytes odd_data = Silence(2205);
  const Bytes other_fmt = PcmFormat(2, 11025, 16);
  const Bytes other_data = Silence(1000);
  // 16-bit PCM named in its sub-format, after the size of the extension, the valid bits and
  // the speakers.
  Bytes extensible = PcmFormat(2, 22050, 16);
  extensible[0] = 0xFE, extensible[1] = 0xFF;
  extensible.insert(extensible.end(), {22, 0, 16, 0, 3, 0, 0, 0, 1, 0});
  extensible.resize(40, 0x5A);
  const struct {
    const char* what;
    Bytes file;
    Bytes handed;
  } rows[] = {
      {"a second format chunk after the data", WavWithSecondFormat(), WavOfTheirFirstChunks()},
      {"loop points after the data", WavWithSamplerLoops(), WavOfTheirFirstChunks()},
      {"chunks before the format, the data before the format",
       RiffWave({{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"data", odd_data}, {"fact", {1, 0, 0, 0}}, {"fmt ", fmt}}),
       RiffWave({{"fmt ", fmt}, {"data", odd_data}})},
      {"a format chunk too short to be read, then the one read",
       RiffWave({{"fmt ", Bytes(14, 1)}, {"fmt ", fmt}, {"data", odd_data}}),
       RiffWave({{"fmt ", fmt}, {"data", odd_data}})},
      {"a second data chunk", RiffWave({{"fmt ", fmt}, {"data", odd_data}, {"data", Silence(999'999)}}),
       RiffWave({{"fmt ", fmt}, {"data", odd_data}})},
      // The first of each, whichever comes first of the two kinds.
      {"two format chunks, then two data chunks",
       RiffWave({{"fmt ", fmt}, {"fmt ", other_fmt}, {"data", odd_data}, {"data", other_data}}),
       RiffWave({{"fmt ", fmt}, {"data", odd_data}})},
      {"two data chunks, then two format chunks",
       RiffWave({{"data", odd_data}, {"data", other_data}, {"fmt ", fmt}, {"fmt ", other_fmt}}),
       RiffWave({{"fmt ", fmt}, {"data", odd_data}})},
      // Declared longer than the file: what the file holds of it, as the measure counted.
      {"data declared past the file's end",
       [] {
         Bytes b = WavHead(1, 1, 22050, 8, 1'000'000);
         b.resize(b.size() + 2206, 0x80);
         return b;
       }(),
       WavOfTheirFirstChunks()},
      // The kit's own WAVs are the two chunks already: handed over byte for byte.
      {"a plain WAV of an even length", SilentWav(8000, 2), SilentWav(8000, 2)},
      // The pad byte of an odd one is a byte the music stream's reader does not skip.
      {"a format chunk of odd length loses its last byte",
       RiffWave({{"fmt ", Joined(fmt, {0})}, {"data", odd_data}}), RiffWave({{"fmt ", fmt}, {"data", odd_data}})},
      {"a plain WAV of an odd length", RiffWave({{"fmt ", fmt}, {"data", odd_data}}),
       RiffWave({{"fmt ", fmt}, {"data", odd_data}})},
      // The header is the kit's own: an extensible format's other fields never reach the mixer.
      {"an extensible format is handed over as the plain format it names",
       RiffWave({{"fmt ", extensible}, {"data", Silence(400)}, {"smpl", SamplerLoops(3)}}),
       RiffWave({{"fmt ", PcmFormat(2, 22050, 16)}, {"data", Silence(400)}})},
  };
  for (const auto& row : rows) {
    for (const SoundUse use : kWavUses) {
      SCOPED_TRACE(std::string(row.what) + ", use " + std::to_string(static_cast<int>(use)));
      Bytes bytes = row.file;
      ASSERT_EQ(CheckSoundCost(use, bytes), "");
      EXPECT_EQ(bytes, row.handed);
    }
  }
}

// What the rebuilt WAV says is what the measure read of the file, and a rebuilt one is kept as
// it is: nothing measured is lost, nothing is read twice otherwise.
TEST(SoundHandover, KeepingTheMeasuredChunksChangesNoMeasureAndLeavesOtherBytesAlone) {
  for (const Bytes& file : {WavWithSecondFormat(), WavWithSamplerLoops(), SilentWav(100, 3)}) {
    const std::optional<WavLength> before = MeasureWav(file);
    ASSERT_TRUE(before);
    Bytes kept = file;
    ASSERT_TRUE(KeepMeasuredWav(kept));
    const std::optional<WavLength> after = MeasureWav(kept);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Frames, before->Frames);
    EXPECT_EQ(after->Rate, before->Rate);
    EXPECT_EQ(after->DecodedBytes, before->DecodedBytes);
    Bytes again = kept;
    ASSERT_TRUE(KeepMeasuredWav(again));
    EXPECT_EQ(again, kept);
  }
  // A WAV of a sample format the mixer does not decode (12-bit PCM) is no WAV the measure read.
  const Bytes unread_wav = RiffWave({{"fmt ", PcmFormat(1, 22050, 12)}, {"data", Silence(300)}, {"smpl", SamplerLoops(1)}});
  for (Bytes no_wav : {SilentAiff(8000, 100), Mp3Frames(3), Bytes{'R', 'I', 'F', 'F'}, unread_wav}) {
    const Bytes was = no_wav;
    EXPECT_FALSE(KeepMeasuredWav(no_wav));
    EXPECT_EQ(no_wav, was);
  }
}

constexpr const char* kNoMp3 = "it is no WAV or MP3 file whose cost can be measured before it is decoded";
constexpr const char* kNoMusic = "it is no WAV, MP3 or MIDI file whose cost can be measured before it is decoded";

// One first-bytes rule in every use: an MP3 starts with a layer III frame, or an ID3 tag and
// then one; the frames kept are what the decoder is handed.
TEST(SoundHandover, AnMp3StartsWithALayerThreeFrameOrATagAndOneInEveryUse) {
  const struct {
    const char* what;
    SoundUse use;
    Bytes file;
    std::string refusal;  // "" when it goes
    Bytes handed;         // when it goes
  } rows[] = {
      {"layer II frames in the MP3's place", SoundUse::Mp3, Layer2Frames(4), kNoMp3, {}},
      {"an ID3 tag and layer II frames in the MP3's place", SoundUse::Mp3, Joined(Mp3Frames(0, 200), Layer2Frames(4)),
       kNoMp3, {}},
      {"bytes before the first frame in the MP3's place", SoundUse::Mp3, Joined(Bytes(7, 'j'), Mp3Frames(4)), kNoMp3,
       {}},
      {"layer II frames as music", SoundUse::Music, Layer2Frames(4), kNoMusic, {}},
      {"layer II frames as an effect", SoundUse::Effect, Layer2Frames(4),
       "it is no WAV file whose cost can be measured before it is decoded", {}},
      {"an ID3 tag and layer III frames in the MP3's place", SoundUse::Mp3, Mp3Frames(4, 300), "", Mp3Frames(4)},
      {"an ID3 tag and layer III frames as music", SoundUse::Music, Mp3Frames(4, 300), "", Mp3Frames(4)},
      {"layer III frames and then layer II ones", SoundUse::Mp3, Joined(Mp3Frames(2), Layer2Frames(2)), "",
       Joined(Mp3Frames(2), Layer2Frames(2))},
      {"layer III frames in the MP3's place", SoundUse::Mp3, Mp3Frames(4), "", Mp3Frames(4)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes bytes = row.file;
    EXPECT_EQ(CheckSoundCost(row.use, bytes), row.refusal);
    if (row.refusal.empty()) {
      EXPECT_EQ(bytes, row.handed);
    }
  }
}

// The one road from a file to a device: the read's failure or the measure's refusal, in words
// for the log and in a sentence for whoever chose the file; the bytes as they may be handed.
TEST(SoundHandover, AReadAndMeasuredSoundSaysWhyItMayNotGo) {
  testsupport::TempDir dir;
  dir.Write("loops.wav", AsText(WavWithSamplerLoops()));
  dir.Write("slow.wav", AsText(SilentWav(1, 3)));
  dir.Write("long.wav", AsText(SilentWav(100, 2500)));
  dir.Write("layer2.mp3", AsText(Layer2Frames(4)));
  const OutputFormat out;
  const struct {
    const char* name;
    SoundUse use;
    std::string why, reason;
  } rows[] = {
      {"loops.wav", SoundUse::Music, "", ""},
      {"slow.wav", SoundUse::Effect, "its rate of 1 Hz is outside the 100 to 200000 Hz a sound may have",
       std::string(kUnreadableSoundFormat)},
      {"long.wav", SoundUse::Effect, "it lasts 2500 s, longer than the 360 s a sound may last",
       "이 사운드는 너무 길어서 읽을 수 없습니다 (최대 360초). 이 파일을 줄이거나 삭제하십시오."},
      {"layer2.mp3", SoundUse::Mp3, kNoMp3, std::string(kUnreadableSoundFormat)},
      {"missing.mid", SoundUse::Music, "the file does not exist", "이 파일이 없습니다."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const MeasuredSound sound = ReadMeasuredSound(dir / row.name, row.use, out);
    EXPECT_EQ(sound.Ok(), row.why.empty());
    EXPECT_EQ(sound.Why(), row.why);
    EXPECT_EQ(sound.Reason(), row.reason);
    EXPECT_EQ(sound.File.Path, dir / row.name);
  }
  EXPECT_EQ(ReadMeasuredSound(dir / "loops.wav", SoundUse::Music, out).File.Bytes, WavOfTheirFirstChunks());
}

}  // namespace sound_handover
}  // namespace velna::audio
