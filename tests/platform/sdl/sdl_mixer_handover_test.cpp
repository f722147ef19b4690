// The mixer gets only what was measured: a WAV's other chunks never reach its readers (a
// second format chunk after the data made the music stream convert at 1 Hz; loop points
// claiming 2^31-1 loops crashed it), and what does not start as an MP3 never reaches the
// chunk loader, which would hand layer II frames to its tracker decoder.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/measured_sound.h"
#include "platform/sdl/sdl_chunk_decoder.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace velna::sdl {
namespace mixer_handover {

using Bytes = std::vector<uint8_t>;

class SdlMixerHandover : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::UseDummyDrivers(); }
  void SetUp() override { ASSERT_TRUE(audio.Open()) << audio.LastError(); }

  // The file as the runtime and the editor hand it over: read and measured for this device.
  audio::SoundFile Measured(const char* name, const Bytes& bytes, audio::SoundUse use) {
    dir.Write(name, bytes);
    audio::MeasuredSound sound = audio::ReadMeasuredSound(dir / name, use, audio.Output());
    EXPECT_TRUE(sound.Ok()) << sound.Why();
    return std::move(sound.File);
  }

  velna::testsupport::TempDir dir;
  SdlMixerAudio audio{[] { return false; }};
};

// The music stream's own reader sees the measured format alone: a tenth of a second at
// 22050 Hz, where the file's last format chunk makes it 2206 s at 1 Hz.
TEST_F(SdlMixerHandover, TheMusicStreamReadsTheMeasuredFormatOnly) {
  const auto duration = [](const Bytes& bytes) {
    std::unique_ptr<Mix_Music, MixDeleter> music(
        Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    return music ? Mix_MusicDuration(music.get()) : -1.0;
  };
  const Bytes file = testsupport::WavWithSecondFormat();
  ASSERT_NEAR(duration(file), 2206.0, 1.0) << "the fixture shows the fault";
  const audio::SoundFile handed = Measured("town.mid", file, audio::SoundUse::Music);
  EXPECT_NEAR(duration(handed.Bytes), 0.1, 0.001);
  ASSERT_TRUE(audio.PlayMusic(handed)) << audio.LastError();
  EXPECT_TRUE(Mix_PlayingMusic());
}

// Loop points that crashed the mixer's reader never reach it: the WAV plays in every slot.
// Thirty seconds long, it still plays when looked at on a loaded machine (a tenth of a second
// had ended there once before the look).
TEST_F(SdlMixerHandover, AWavWithLoopPointsPlaysInEverySlotWithoutThem) {
  const Bytes file = testsupport::WavWithSamplerLoops(30 * 22050);
  ASSERT_TRUE(audio.PlayMusic(Measured("town.mid", file, audio::SoundUse::Music))) << audio.LastError();
  EXPECT_TRUE(Mix_PlayingMusic());
  ASSERT_TRUE(audio.PlayMp3(Measured("field.mp3", file, audio::SoundUse::Mp3))) << audio.LastError();
  std::string error;
  EXPECT_EQ(audio.LoadEffect(Measured("loops.wav", file, audio::SoundUse::Effect), error), 0) << error;
}

// The type the music stream opened the current music as; MUS_NONE when it did not open it.
Mix_MusicType OpenedAs(const Bytes& bytes) {
  std::unique_ptr<Mix_Music, MixDeleter> music(
      Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
  return music ? Mix_GetMusicType(music.get()) : MUS_NONE;
}

void Le32(Bytes& out, size_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// MIDI in a RIFF RMID wrapper whose first chunk holds a tracker module's head.
Bytes RmidBehindAModule(const Bytes& midi) {
  const Bytes module = testsupport::ModuleHead();
  Bytes r = {'R', 'I', 'F', 'F'};
  Le32(r, 4 + 8 + module.size() + 8 + midi.size());
  r.insert(r.end(), {'R', 'M', 'I', 'D', 'm', 'o', 'd', 'l'});
  Le32(r, module.size());
  r.insert(r.end(), module.begin(), module.end());
  r.insert(r.end(), {'d', 'a', 't', 'a'});
  Le32(r, midi.size());
  r.insert(r.end(), midi.begin(), midi.end());
  return r;
}

// The music stream opens each file as the kind the measure read it as: MIDI in a RIFF wrapper
// went to it whole, which it hands to its tracker decoder (a module in an earlier chunk would
// play unmeasured); it gets the standard MIDI file measured, and what follows its tracks stays
// behind too.
TEST_F(SdlMixerHandover, TheMusicStreamOpensEachFileAsTheKindMeasured) {
  const Bytes midi = testsupport::MidiNotes(200, 48);
  Bytes midi_and_module = midi;
  for (const uint8_t b : testsupport::ModuleHead()) midi_and_module.push_back(b);
  const Bytes rmid = RmidBehindAModule(midi);
  ASSERT_NE(OpenedAs(rmid), MUS_MID) << "the fixture shows the fault";
  const struct {
    const char* what;
    Bytes file;
    Mix_MusicType kind;
    Bytes handed;  // when it is not the file as it is
  } rows[] = {
      {"a WAV", testsupport::SilentWav(8000, 30), MUS_WAV, {}},
      {"an MP3", testsupport::Mp3Frames(400), MUS_MP3, {}},
      {"MIDI", midi, MUS_MID, {}},
      {"MIDI in a RIFF wrapper behind a module", rmid, MUS_MID, midi},
      {"MIDI followed by a module", midi_and_module, MUS_MID, midi},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const audio::SoundFile handed = Measured("town.mid", row.file, audio::SoundUse::Music);
    EXPECT_EQ(handed.Bytes, row.handed.empty() ? row.file : row.handed);
    ASSERT_TRUE(audio.PlayMusic(handed)) << audio.LastError();
    EXPECT_EQ(Mix_GetMusicType(nullptr), row.kind);
    audio.StopMusic();
  }
}

// Handed layer II frames (or any bytes that start as no MP3), the MP3 slot refuses them in
// words; an ID3 tag and layer III frames still play.
TEST_F(SdlMixerHandover, TheMp3SlotRefusesWhatDoesNotStartAsAnMp3) {
  for (const Bytes& bytes : {testsupport::Layer2Frames(4), testsupport::ModuleHead()}) {
    EXPECT_FALSE(audio.PlayMp3({"field.mp3", bytes}));
    EXPECT_EQ(audio.LastError(), "cannot read field.mp3: it is no WAV file and does not start as an MP3 does");
    EXPECT_FALSE(Mix_Playing(0));
  }
  EXPECT_TRUE(audio.PlayMp3({"field.mp3", testsupport::Mp3Frames(40, 300)})) << audio.LastError();
  EXPECT_TRUE(Mix_Playing(0));
}

}  // namespace mixer_handover
}  // namespace velna::sdl
