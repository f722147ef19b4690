#include "platform/sdl/sdl_mixer_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_cost.h"
#include "platform/audio/sound_file.h"
#include "tests/platform/sdl/mixer_mixes.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/platform/sdl/sound_files.h"
#include "tests/support/odd_files.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace velna::sdl {
namespace {

using testing::Midi;
using testing::Wav;

// A sound file as the runtime hands it to the device: read once, within its bound.
audio::SoundFile Read(const std::filesystem::path& path) {
  fs::FileBytes read;
  return audio::ReadSoundFile(path, read);
}

// Sounds long enough that none ends by itself while a test looks at it (the dummy driver
// plays in real time).
class SdlMixerAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::UseDummyDrivers(); }
  void SetUp() override {
    dir.Write("long.wav", Wav(8000 * 20));
    dir.Write("song.wav", Wav(8000 * 20));
    dir.Write("tune.mid", Midi(120));
    dir.Write("noise.wav", std::string("RIFF but not a sound"));
    ASSERT_TRUE(audio.Open()) << audio.LastError();
  }

  velna::testsupport::TempDir dir;
  SdlMixerAudio audio;
};

TEST_F(SdlMixerAudioTest, EffectsPlayLoopAndStopEachOnItsOwnChannel) {
  std::string error;
  const audio::EffectId a = audio.LoadEffect(Read(dir / "long.wav"), error);
  const audio::EffectId b = audio.LoadEffect(Read(dir / "long.wav"), error);
  ASSERT_EQ(a, 0) << error;
  ASSERT_EQ(b, 1) << error;
  EXPECT_FALSE(audio.EffectPlaying(a));

  audio.PlayEffect(a, false);
  audio.PlayEffect(b, true);
  EXPECT_TRUE(audio.EffectPlaying(a));
  EXPECT_TRUE(audio.EffectPlaying(b));
  audio.PlayEffect(a, false);  // again: restarts only itself
  EXPECT_TRUE(audio.EffectPlaying(a));
  EXPECT_TRUE(audio.EffectPlaying(b));

  audio.StopEffect(a);
  EXPECT_FALSE(audio.EffectPlaying(a));
  EXPECT_TRUE(audio.EffectPlaying(b));

  for (audio::EffectId bad : {-1, 2, 1000}) {
    audio.PlayEffect(bad, false);
    audio.StopEffect(bad);
    EXPECT_FALSE(audio.EffectPlaying(bad)) << bad;
  }
}

TEST_F(SdlMixerAudioTest, FilesThatCannotBeReadAreRefusedWithTheirName) {
  std::string error;
  EXPECT_EQ(audio.LoadEffect(Read(dir / "missing.wav"), error), -1);
  EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(audio.LoadEffect(Read(dir / "noise.wav"), error), -1);
  EXPECT_NE(error.find("noise.wav"), std::string::npos) << error;
  EXPECT_FALSE(audio.PlayMusic(Read(dir / "missing.mid")));
  EXPECT_FALSE(audio.PlayMp3(Read(dir / "missing.mp3")));
  EXPECT_NE(audio.LastError().find("missing.mp3"), std::string::npos);
  EXPECT_FALSE(audio.TakeMusicEnded());
  EXPECT_FALSE(audio.TakeMp3Ended());
}

// What the measure lets through and the mixer still refuses fails in the mixer's own words,
// which the runtime's log keeps: ADPCM as music, which the music stream does not decode, and
// an MS ADPCM WAV whose blocks name a coefficient its header does not hold.
TEST_F(SdlMixerAudioTest, MusicAndAnMp3TheMixerRefusesFailInItsOwnWords) {
  const struct {
    const char* name;
    audio::SoundUse use;
    std::vector<uint8_t> bytes;
    const char* said;  // before the file's name
  } rows[] = {
      {"adpcm.mid", audio::SoundUse::Music, testsupport::ImaAdpcmWav(10), "cannot play "},
      {"predictor.mp3", audio::SoundUse::Mp3, testsupport::MsAdpcmWav(10, 9), "cannot read "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    audio::SoundFile file{dir / row.name, row.bytes};
    ASSERT_EQ(audio::CheckSoundCost(row.use, file.Bytes), "");
    const bool played = row.use == audio::SoundUse::Music ? audio.PlayMusic(file) : audio.PlayMp3(file);
    EXPECT_FALSE(played);
    const std::string mixer_said = Mix_GetError();
    EXPECT_FALSE(mixer_said.empty());
    EXPECT_EQ(audio.LastError(), row.said + (dir / row.name).string() + ": " + mixer_said);
  }
}

// A folder, a FIFO or a device node never reaches a decoder (one crashed on a folder and read a
// device without end; a FIFO's open waited for a writer): the read refuses each at once, the
// device refuses what it was handed, named, and what played before is still playing.
TEST_F(SdlMixerAudioTest, WhatIsNoRegularFileIsRefusedBeforeADecoderSeesIt) {
  ASSERT_TRUE(audio.PlayMusic(Read(dir / "tune.mid"))) << audio.LastError();
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    SCOPED_TRACE(odd.what);
    for (const char* name : {"odd.mid", "odd.mp3", "odd.wav"}) {
      ASSERT_TRUE(testsupport::MakeOddFile(dir / name, odd.kind));
      testsupport::FifoWaitBreaker breaker(dir / name);
      fs::FileBytes read;
      const audio::SoundFile sound = audio::ReadSoundFile(dir / name, read);
      EXPECT_EQ(read.Status, fs::ReadStatus::Unreadable) << name;
      EXPECT_TRUE(sound.Bytes.empty());
      std::string error;
      if (std::string(name) == "odd.mid") {
        EXPECT_FALSE(audio.PlayMusic(sound));
        error = audio.LastError();
        ASSERT_TRUE(audio.PlayMusic(Read(dir / "tune.mid"))) << audio.LastError();
      } else if (std::string(name) == "odd.mp3") {
        EXPECT_FALSE(audio.PlayMp3(sound));
        error = audio.LastError();
      } else {
        EXPECT_EQ(audio.LoadEffect(sound, error), -1);
      }
      EXPECT_FALSE(breaker.Waited()) << name << ": the open waited for a writer";
      EXPECT_NE(error.find((dir / name).string()), std::string::npos) << error;
    }
  }
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(SdlMixerAudioTest, MidiAndTheMp3StreamSoundTogetherBesideEffects) {
  std::string error;
  const audio::EffectId fx = audio.LoadEffect(Read(dir / "long.wav"), error);
  ASSERT_TRUE(audio.PlayMusic(Read(dir / "tune.mid"))) << audio.LastError();
  ASSERT_TRUE(audio.PlayMp3(Read(dir / "song.wav"))) << audio.LastError();
  audio.PlayEffect(fx, false);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_TRUE(Mix_Playing(0)) << "the MP3 has channel 0";
  EXPECT_TRUE(audio.EffectPlaying(fx));
  EXPECT_FALSE(audio.TakeMusicEnded());
  EXPECT_FALSE(audio.TakeMp3Ended());

  audio.StopEffect(fx);
  EXPECT_TRUE(Mix_Playing(0)) << "stopping an effect leaves the MP3";
  audio.StopMp3();
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_FALSE(audio.TakeMp3Ended()) << "a stop is no end";
  audio.StopMusic();
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_FALSE(audio.TakeMusicEnded());
}

// Without a font the synthesizer plays MIDI as silence and says nothing.
TEST_F(SdlMixerAudioTest, MidiHasASoundFontAndMp3ADecoder) {
  const char* fonts = Mix_GetSoundFonts();
  ASSERT_NE(fonts, nullptr);
  const std::string first = std::string(fonts).substr(0, std::string(fonts).find(';'));
  EXPECT_TRUE(std::filesystem::is_regular_file(first)) << first;
  EXPECT_TRUE(Mix_HasMusicDecoder("FLUIDSYNTH"));
  EXPECT_TRUE(Mix_HasChunkDecoder("MP3")) << "an MP3 is decoded whole into a chunk";
}

// The mixer halting a stream on its own is what its end looks like from here. The ends are
// read from what the mixer's thread saw at the end of a mix, so a mix is let pass after each
// change.
TEST_F(SdlMixerAudioTest, EndsAreReportedOnceAndTheMusicPlaysAgain) {
  ASSERT_TRUE(audio.PlayMusic(Read(dir / "tune.mid"))) << audio.LastError();
  ASSERT_TRUE(audio.PlayMp3(Read(dir / "song.wav")));
  ASSERT_TRUE(testing::WaitForWholeMix());
  Mix_HaltMusic();
  Mix_HaltChannel(0);
  ASSERT_TRUE(testing::WaitForWholeMix());
  EXPECT_TRUE(audio.TakeMusicEnded());
  EXPECT_FALSE(audio.TakeMusicEnded());
  EXPECT_FALSE(audio.TakeMusicRefused()) << "it sounded before its end";
  EXPECT_TRUE(audio.TakeMp3Ended());
  EXPECT_FALSE(audio.TakeMp3Ended());

  audio.RewindMusic();
  EXPECT_TRUE(Mix_PlayingMusic());
  audio.RewindMp3();
  EXPECT_TRUE(Mix_Playing(0)) << "played again without its bytes";
  EXPECT_FALSE(audio.TakeMusicEnded()) << "the end before is not this start's";
  EXPECT_FALSE(audio.TakeMp3Ended());
}

TEST_F(SdlMixerAudioTest, VolumeIsTheApplicationsOwnKeptWhole) {
  EXPECT_EQ(audio.VolumeMax(), 65535);
  EXPECT_EQ(audio.GetVolume(), 65535);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);

  ASSERT_TRUE(audio.SetVolume(32768));
  EXPECT_EQ(Mix_MasterVolume(-1), 64);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  ASSERT_TRUE(audio.SetVolume(65));
  EXPECT_EQ(audio.GetVolume(), 65) << "finer than the mixer's steps, so a slow fade moves";
  EXPECT_FALSE(audio.SetVolume(-1));
  EXPECT_FALSE(audio.SetVolume(65536));
  EXPECT_EQ(audio.GetVolume(), 65);
  ASSERT_TRUE(audio.SetVolume(0));
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST_F(SdlMixerAudioTest, OneMixerAProcess) {
  SdlMixerAudio second;
  EXPECT_FALSE(second.Open());
  EXPECT_FALSE(second.LastError().empty());
  std::string error;
  EXPECT_EQ(second.LoadEffect(Read(dir / "long.wav"), error), -1);
  EXPECT_FALSE(second.PlayMusic(Read(dir / "tune.mid")));
}

// Closed, the device stops what plays, lets go of the mixer and of SDL's sound (its thread
// ends), keeps the volume, and opens again.
TEST_F(SdlMixerAudioTest, ClosedItLetsTheSoundSystemGoAndOpensAgain) {
  std::string error;
  const audio::EffectId a = audio.LoadEffect(Read(dir / "long.wav"), error);
  ASSERT_EQ(a, 0) << error;
  audio.PlayEffect(a, true);
  ASSERT_TRUE(audio.PlayMusic(Read(dir / "tune.mid")));
  ASSERT_TRUE(audio.SetVolume(1000));
  audio.Close();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no sound thread left";
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  EXPECT_FALSE(audio.EffectPlaying(a)) << "its effects went with it";
  EXPECT_FALSE(audio.TakeMusicEnded()) << "closing is no end of the music";
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  EXPECT_EQ(audio.GetVolume(), 1000);
  EXPECT_EQ(audio.LoadEffect(Read(dir / "long.wav"), error), 0) << error;
}

// What played before a close is over: once open again, the mixes that see nothing playing
// report no end and no refusal of it.
TEST_F(SdlMixerAudioTest, StreamsPlayingAtACloseAreNotReadAsEndedAfterIt) {
  ASSERT_TRUE(audio.PlayMusic(Read(dir / "tune.mid"))) << audio.LastError();
  ASSERT_TRUE(audio.PlayMp3(Read(dir / "song.wav"))) << audio.LastError();
  ASSERT_TRUE(testing::WaitForWholeMix());
  audio.Close();
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  ASSERT_TRUE(testing::WaitForWholeMix());
  EXPECT_FALSE(audio.TakeMusicEnded());
  EXPECT_FALSE(audio.TakeMusicRefused());
  EXPECT_FALSE(audio.TakeMp3Ended());
}

// A closed device leaves nothing of itself in the mixer: destroyed, and the mixer opened
// again by another, no mix reaches its memory (the sanitizer build reports a use after free).
TEST(SdlMixerAudio, ClosedAndDestroyedItLeavesNoHookInTheMixer) {
  testing::UseDummyDrivers();
  auto first = std::make_unique<SdlMixerAudio>([] { return false; });
  ASSERT_TRUE(first->Open()) << first->LastError();
  ASSERT_TRUE(first->PlayMusic({"tune.mid", [] {
                                  const std::string m = Midi(120);
                                  return std::vector<uint8_t>(m.begin(), m.end());
                                }()}));
  ASSERT_TRUE(testing::WaitForWholeMix());
  first->Close();
  first.reset();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048), 0) << Mix_GetError();
  EXPECT_TRUE(testing::WaitForWholeMix());
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SdlMixerAudio second([] { return false; });
  EXPECT_TRUE(second.Open()) << second.LastError();
}

TEST(SdlMixerAudio, NothingPlaysBeforeOpen) {
  testing::UseDummyDrivers();
  SdlMixerAudio audio;
  velna::testsupport::TempDir dir;
  dir.Write("a.wav", Wav(100));
  std::string error;
  EXPECT_EQ(audio.LoadEffect(Read(dir / "a.wav"), error), -1);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(audio.SetVolume(100)) << "kept for when it opens";
  EXPECT_EQ(audio.GetVolume(), 100);
}

}  // namespace
}  // namespace velna::sdl
