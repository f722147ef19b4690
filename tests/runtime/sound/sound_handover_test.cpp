// The device gets only what was measured, in every slot: a WAV's format and data chunks alone
// (a second format chunk or loop points after the data never reach the mixer), an MP3 only
// when it starts as one; and the demo's own sounds go as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/measured_sound.h"
#include "platform/fs/bounded_read.h"
#include "runtime/sound/music.h"
#include "runtime/sound/sound_effects.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/sound_samples.h"

namespace velna::runtime {
namespace sound_handover {

using testing::RuntimeHarness;
using Bytes = std::vector<uint8_t>;

void Write(const std::filesystem::path& path, const Bytes& bytes) { testsupport::WriteSoundFile(path, bytes); }

struct Handover : ::testing::Test {
  Handover() { h.ctx->Run.GamePath = h.game.Path(); }
  RuntimeHarness h{false};
};

TEST_F(Handover, AWavReachesTheDeviceAsItsMeasuredChunksInEverySlot) {
  const Bytes first_chunks = testsupport::WavOfTheirFirstChunks();
  Write(h.game / "sounds/loops.wav", testsupport::WavWithSamplerLoops());
  Write(h.game / "sounds/town.mid", testsupport::WavWithSecondFormat());
  Write(h.game / "sounds/field.mp3", testsupport::WavWithSamplerLoops());
  InitDirectSound(*h.ctx);
  LoadSoundList(*h.ctx);
  PlayBgm(*h.ctx, "town.mid");
  PlayMp3(*h.ctx, "field.mp3");
  ASSERT_EQ(h.audio.Effects().size(), 1u);
  EXPECT_EQ(h.audio.Effects()[0].bytes, first_chunks);
  EXPECT_EQ(h.audio.Music(), h.game / "sounds/town.mid");
  EXPECT_EQ(h.audio.MusicBytes(), first_chunks);
  EXPECT_EQ(h.audio.Mp3(), h.game / "sounds/field.mp3");
  EXPECT_EQ(h.audio.Mp3Bytes(), first_chunks);
  EXPECT_TRUE(h.boxes.Shown().empty());
}

// PLAYMP3 of layer II frames (the decoder's loader took them for a tracker module of
// gigabytes) is named in the log and plays nothing, as music of them is.
TEST_F(Handover, LayerTwoFramesAreRefusedInWordsInTheMp3SlotAndAsMusic) {
  const Bytes layer2 = testsupport::Layer2Frames(4);
  Write(h.game / "sounds/field.mp3", layer2);
  Write(h.game / "sounds/town.mid", layer2);
  InitDirectSound(*h.ctx);
  PlayMp3(*h.ctx, "field.mp3");
  PlayBgm(*h.ctx, "town.mid");
  EXPECT_TRUE(h.audio.Mp3().empty());
  EXPECT_TRUE(h.audio.Music().empty());
  const std::string log = h.log.str();
  EXPECT_NE(log.find("MP3 cannot be played: " + (h.game / "sounds/field.mp3").string() +
                     ": it is no WAV or MP3 file whose cost can be measured before it is decoded"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("music cannot be played: " + (h.game / "sounds/town.mid").string() +
                     ": it is no WAV, MP3 or MIDI file whose cost can be measured before it is decoded"),
            std::string::npos)
      << log;
}

// The demo's sounds, made by the demo's tools, go to the device byte for byte.
TEST(DemoSounds, GoToTheDeviceAsTheyAre) {
  const std::filesystem::path sounds = std::filesystem::path(VELNA_DEMO_DIR) / "sounds";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
    const std::string ext = entry.path().extension().string();
    const audio::SoundUse use = ext == ".mp3"   ? audio::SoundUse::Mp3
                                : ext == ".mid" ? audio::SoundUse::Music
                                                : audio::SoundUse::Effect;
    SCOPED_TRACE(entry.path().string());
    const audio::MeasuredSound sound = audio::ReadMeasuredSound(entry.path(), use, audio::OutputFormat{});
    ASSERT_TRUE(sound.Ok()) << sound.Why();
    fs::FileBytes file = fs::ReadFileAtMost(entry.path(), 64 << 20);
    EXPECT_EQ(sound.File.Bytes, file.Bytes);
    ++seen;
  }
  EXPECT_GE(seen, 3);
}

}  // namespace sound_handover
}  // namespace velna::runtime
