// PLAYFX, PLAYMIDI, PLAYMP3 and VOLUME from scripts, on the silent audio device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/sound/volume.h"
#include "tests/runtime/interpreter/scene_fixture.h"
#include "tests/support/odd_files.h"
#include "tests/support/sound_samples.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::SceneFixture;
using Strings = std::vector<std::string>;

struct SoundCommands : ::testing::Test {
  SoundCommands() {
    f.h.WriteFile("sounds/bell.wav", testsupport::AsText(testsupport::WavHead(1, 1, 8000, 8, 0)));
    f.h.WriteFile("sounds/rain.WAV", testsupport::AsText(testsupport::WavHead(1, 1, 8000, 8, 0)));
    f.h.WriteFile("sounds/theme.mid", testsupport::AsText(testsupport::MidiNotes(1, 48)));
    f.h.WriteFile("sounds/Song.mp3", testsupport::Mp3Text(2));
    f.h.WriteFile("song2.mp3", testsupport::Mp3Text(2));
    InitDirectSound(ctx());
    InitMixer(ctx());
    LoadSoundList(ctx());
    f.h.audio.ClearLog();
  }
  RuntimeContext& ctx() { return f.ctx(); }
  std::string Sound(const std::string& name) { return (f.h.game.Path() / "sounds" / name).string(); }
  SceneFixture f;
};

TEST_F(SoundCommands, PlayFxPlaysLoopsAndStops) {
  f.RunLines({"PLAYFX BELL.wav"});
  f.RunLines({"PLAYFX rain.wav, TRUE"});
  EXPECT_EQ(testing::Texts(ctx().Sound.PlayingSounds), Strings{"rain.WAV"}) << "the file's own name";
  // The fourth flag leaves a sounding loop alone.
  f.RunLines({"PLAYFX rain.wav, TRUE, FALSE, TRUE"});
  f.RunLines({"PLAYFX rain.wav, FALSE, TRUE"});
  EXPECT_EQ(testing::Texts(ctx().Sound.PlayingSounds), Strings{""});
  EXPECT_EQ(f.h.audio.Log(), (Strings{"PlayEffect bell.wav", "PlayEffect rain.WAV loop", "StopEffect rain.WAV"}));
}

TEST_F(SoundCommands, PlayMidiAndPlayMp3TakeOneFileNameOfTheSoundsFolder) {
  const struct {
    const char* line;
    const char* music;  // the file playing on the music stream after, "" none
    const char* bgm;    // CurrentBgm
  } midi[] = {
      {"PLAYMIDI THEME.MID", "theme.mid", "THEME.MID"},
      {"PLAYMIDI none.mid", "", "none.mid"},
      {"PLAYMIDI ..\\sounds\\theme.mid", "", ""},
      {"PLAYMIDI x/theme.mid", "", ""},
      {"PLAYMIDI theme.mid", "theme.mid", "theme.mid"},
  };
  for (const auto& k : midi) {
    SCOPED_TRACE(k.line);
    f.RunLines({"PLAYMIDI theme.mid"});
    f.RunLines({k.line});
    EXPECT_EQ(f.h.audio.Music(), std::string(k.music).empty() ? fs::Path() : fs::Path(Sound(k.music)));
    EXPECT_EQ(ctx().Sound.CurrentBgm, k.bgm);
    EXPECT_FALSE(ctx().Sound.BgmStopped);
  }
  const struct {
    const char* line;
    const char* mp3;
  } mp3[] = {
      {"PLAYMP3 song.MP3", "Song.mp3"},
      {"PLAYMP3 none.mp3", ""},
      {"PLAYMP3 ..\\song2.mp3", ""},
      {"PLAYMP3 *.mp3", ""},
  };
  for (const auto& k : mp3) {
    SCOPED_TRACE(k.line);
    f.RunLines({"PLAYMP3 Song.mp3"});
    f.RunLines({k.line});
    const bool playing = std::string(k.mp3).size() > 0;
    EXPECT_EQ(f.h.audio.Mp3(), playing ? fs::Path(Sound(k.mp3)) : fs::Path());
    EXPECT_EQ(ctx().Sound.CurrentMp3, playing ? std::string("song.MP3") : std::string());
  }
}

// Music named by a script that is a folder, a FIFO or a device node never reaches the device
// (a decoder crashed on a folder, read a device without end, a FIFO's open waited for ever):
// each is logged and skipped, an MP3 stopped, and the script goes on.
TEST_F(SoundCommands, MusicThatIsNoFileIsSkippedAndTheGameGoesOn) {
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    for (const char* name : {"odd.mid", "odd.mp3"}) {
      SCOPED_TRACE(std::string(odd.what) + " as " + name);
      ASSERT_TRUE(testsupport::MakeOddFile(Sound(name), odd.kind));
      testsupport::FifoWaitBreaker breaker(Sound(name));
      f.RunLines({"PLAYMIDI theme.mid"});
      f.h.log.str("");
      const bool midi = std::string(name).ends_with(".mid");
      ASSERT_TRUE(f.RunLines({midi ? "PLAYMIDI odd.mid" : "PLAYMP3 odd.mp3", "PLAYFX bell.wav"}));
      EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
      EXPECT_EQ(f.h.audio.Music(), midi ? fs::Path() : fs::Path(Sound("theme.mid")));
      EXPECT_EQ(f.h.audio.Mp3(), fs::Path());
      // Each is named in the log, the MP3 as the music.
      const std::string said = std::string(midi ? "music" : "MP3") + " cannot be played: " + Sound(name);
      EXPECT_NE(f.h.log.str().find(said), std::string::npos) << f.h.log.str();
      EXPECT_EQ(f.h.audio.Log().back(), "PlayEffect bell.wav") << "the script went on";
    }
  }
}

TEST_F(SoundCommands, VolumeFadesAndWaitsUnlessTold) {
  constexpr int32_t kHalf = audio::kVolumeMax / 2;
  const struct {
    const char* line;
    int frames;        // frames the script waited
    int32_t volume;    // volume when the script goes on
    int16_t fade_step; // the fade still running then
  } cases[] = {
      // 524 a step from the maximum to half of it: 63 steps, two a frame (the wait's and
      // the drawn frame's).
      {"VOLUME 500", 32, kHalf, 0},
      {"VOLUME 500, 0", 0, kHalf, 0},
      {"VOLUME 500, 8, TRUE", 0, audio::kVolumeMax, 8},
      {"VOLUME 1500, 0", 0, audio::kVolumeMax, 0},
      // Four steps; the wait sees the end in the frame after the drawn frame reached it.
      {"VOLUME 0, 255", 3, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    SetVolumeTarget(ctx(), 1000, 0);
    const int frames = f.frames;
    f.RunLines({k.line});
    EXPECT_EQ(f.frames - frames, k.frames);
    EXPECT_EQ(f.h.audio.GetVolume(), k.volume);
    EXPECT_EQ(ctx().Sound.FadeStep, k.fade_step);
  }
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.RunLines({"VOLUME 500, 256"});
  EXPECT_NE(f.h.boxes.Shown().back().text.find("6 - Overflow"), std::string::npos);
}

}  // namespace
}  // namespace velna::runtime
