/*
 * Checks a sound device that plays nothing and keeps a record instead, which other tests can read.
 * Sounds do not run out with time here: a test calls EndEffect, EndMusic or EndMp3, then looks at
 * what still plays and, for music and MP3, takes the end once. Calls to play, stop, rewind or set
 * the volume leave a line in the log, while the End calls leave none. Failures to open, load, play
 * or set the volume are asked for beforehand.
 */
#include "platform/audio/silent_audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velna::audio {
namespace {

using Log = std::vector<std::string>;

class SilentAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(audio.Open());
    std::string error;
    boom = audio.LoadEffect({"/game/sounds/boom.wav", {}}, error);
    rain = audio.LoadEffect({"/game/sounds/rain.wav", {}}, error);
    // Ids count up from 0 in the order of loading, and the tests index Effects() by them. A fatal
    // failure here keeps the test body from running with the ids still at -1.
    ASSERT_EQ(boom, 0);
    ASSERT_EQ(rain, 1);
    // The tests compare the whole log, so it has to start empty after the setup's own calls.
    audio.ClearLog();
  }

  SilentAudio audio;
  EffectId boom = -1;
  EffectId rain = -1;
};

TEST_F(SilentAudioTest, EffectsPlayLoopAndStopAndEveryCallIsLogged) {
  audio.PlayEffect(boom, false);
  audio.PlayEffect(rain, true);
  EXPECT_TRUE(audio.EffectPlaying(boom));
  EXPECT_TRUE(audio.Effects()[1].looping);

  audio.EndEffect(boom);
  audio.EndEffect(rain);  // a loop never ends by itself
  EXPECT_FALSE(audio.EffectPlaying(boom));
  EXPECT_TRUE(audio.EffectPlaying(rain));

  audio.StopEffect(rain);
  audio.PlayEffect(7, false);  // no such effect: logged, nothing plays
  EXPECT_FALSE(audio.EffectPlaying(rain));
  EXPECT_FALSE(audio.EffectPlaying(7));
  EXPECT_FALSE(audio.EffectPlaying(-1));
  EXPECT_EQ(audio.Effects()[0].plays, 1);
  // An effect is logged by its file name without the folder, and an unknown id by its number.
  EXPECT_EQ(audio.Log(), (Log{"PlayEffect boom.wav", "PlayEffect rain.wav loop", "StopEffect rain.wav",
                              "PlayEffect #7"}));
}

TEST_F(SilentAudioTest, MusicEndsOnceWhenTheTestSaysAndAStopIsNoEnd) {
  ASSERT_TRUE(audio.PlayMusic({"/game/sounds/town.mid", {}}));
  EXPECT_EQ(audio.Music(), "/game/sounds/town.mid");
  EXPECT_FALSE(audio.TakeMusicEnded());

  audio.EndMusic();
  EXPECT_TRUE(audio.Music().empty());
  EXPECT_TRUE(audio.TakeMusicEnded());
  EXPECT_FALSE(audio.TakeMusicEnded()) << "reported once";

  // The path outlives the music's end, so a rewind starts it again and counts as a second start.
  audio.RewindMusic();
  EXPECT_EQ(audio.Music(), "/game/sounds/town.mid");
  EXPECT_EQ(audio.MusicStarts(), 2);

  audio.StopMusic();
  audio.EndMusic();  // nothing plays: nothing ends
  EXPECT_FALSE(audio.TakeMusicEnded());
  // The stop forgot the path, unlike the end above; the call is logged all the same.
  audio.RewindMusic();  // nothing to play again
  EXPECT_TRUE(audio.Music().empty());
  EXPECT_EQ(audio.Log(), (Log{"PlayMusic /game/sounds/town.mid", "RewindMusic", "StopMusic", "RewindMusic"}));
}

TEST_F(SilentAudioTest, Mp3PlaysBesideTheMusicAndEndsOnItsOwn) {
  ASSERT_TRUE(audio.PlayMusic({"/game/sounds/town.mid", {}}));
  ASSERT_TRUE(audio.PlayMp3({"/game/sounds/song.mp3", {}}));
  EXPECT_EQ(audio.Music(), "/game/sounds/town.mid");
  EXPECT_EQ(audio.Mp3(), "/game/sounds/song.mp3");

  audio.EndMp3();
  EXPECT_TRUE(audio.TakeMp3Ended());
  EXPECT_FALSE(audio.TakeMusicEnded());
  EXPECT_EQ(audio.Music(), "/game/sounds/town.mid");

  ASSERT_TRUE(audio.PlayMp3({"/game/sounds/song.mp3", {}}));
  audio.StopMp3();
  // A stopped MP3 leaves no end to take, just as with music.
  EXPECT_FALSE(audio.TakeMp3Ended());
  EXPECT_TRUE(audio.Mp3().empty());
  EXPECT_EQ(audio.Mp3Starts(), 2);
}

TEST_F(SilentAudioTest, ReplacingTheMusicForgetsAnUntakenEnd) {
  ASSERT_TRUE(audio.PlayMusic({"/game/sounds/a.mid", {}}));
  audio.EndMusic();
  ASSERT_TRUE(audio.PlayMusic({"/game/sounds/b.mid", {}}));
  EXPECT_FALSE(audio.TakeMusicEnded()) << "the end belonged to the music before";
}

TEST(SilentAudio, FailuresTheTestAsksFor) {
  SilentAudio audio;
  std::string error;
  EXPECT_EQ(audio.LoadEffect({"/s/a.wav", {}}, error), -1) << "not open yet";
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(audio.PlayMusic({"/s/a.mid", {}}));

  audio.FailOpen(true);
  EXPECT_FALSE(audio.Open());
  audio.FailOpen(false);
  ASSERT_TRUE(audio.Open());

  audio.FailFile("/s/bad.wav");
  audio.FailFile("/s/bad.mid");
  error.clear();
  EXPECT_EQ(audio.LoadEffect({"/s/bad.wav", {}}, error), -1);
  EXPECT_NE(error.find("/s/bad.wav"), std::string::npos);
  // The refused file used up no id, so the first effect that loads still gets 0.
  EXPECT_EQ(audio.LoadEffect({"/s/good.wav", {}}, error), 0);

  ASSERT_TRUE(audio.PlayMusic({"/s/good.mid", {}}));
  EXPECT_FALSE(audio.PlayMusic({"/s/bad.mid", {}}));
  EXPECT_TRUE(audio.Music().empty()) << "starting replaces what played, even when it fails";
  // Only the start of good.mid counts; the failed one adds nothing.
  EXPECT_EQ(audio.MusicStarts(), 1);
}

TEST(SilentAudio, VolumeKeepsTheValueSetAndRefusesWhatIsOutOfRange) {
  SilentAudio audio;
  EXPECT_EQ(audio.VolumeMax(), 65535);
  EXPECT_EQ(audio.GetVolume(), 65535) << "starts at full";
  EXPECT_TRUE(audio.SetVolume(65));
  EXPECT_EQ(audio.GetVolume(), 65);
  EXPECT_FALSE(audio.SetVolume(-65));
  EXPECT_FALSE(audio.SetVolume(65536));
  audio.RefuseVolume(true);
  // 0 is within the range, so only the refusal asked for can turn it down.
  EXPECT_FALSE(audio.SetVolume(0));
  EXPECT_EQ(audio.GetVolume(), 65);
  // Of the four values tried only 65 was accepted and kept here, while the log below holds all
  // four attempts.
  EXPECT_EQ(audio.VolumeSets(), (std::vector<int32_t>{65}));
  EXPECT_EQ(audio.Log(), (Log{"SetVolume 65", "SetVolume -65", "SetVolume 65536", "SetVolume 0"}));
}

}  // namespace
}  // namespace velna::audio
