// Whether the music and the MP3 still play is read without waiting on the mixer: a mix that
// takes long (a synthesizer flooded with notes) never holds the game's thread. Music the
// synthesizer refuses stops before any of it sounds, and is told apart from an end, which the
// runtime would start again each time.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/platform/sdl/mixer_mixes.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/platform/sdl/sound_files.h"
#include "tests/support/sound_samples.h"

namespace velna::sdl {
namespace mixer_streams {

using Bytes = std::vector<uint8_t>;

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A mix that does not end until the test lets it (or 10 s pass): the mixer holds its lock.
struct HeldMix {
  std::mutex m;
  std::condition_variable cv;
  bool holding = false;
  bool let_go = false;
  std::atomic<bool> ended{false};
};

TEST(SdlMixerStreams, TheirStateIsReadWhileAMixHoldsTheMixer) {
  testing::UseDummyDrivers();
  SdlMixerAudio audio([] { return false; });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  ASSERT_TRUE(audio.PlayMusic({"tune.mid", Of(testing::Midi(120))})) << audio.LastError();
  ASSERT_TRUE(audio.PlayMp3({"song.wav", testsupport::SilentWav(8000, 20)})) << audio.LastError();
  ASSERT_TRUE(testing::WaitForWholeMix());
  HeldMix held;
  static constexpr Mix_EffectFunc_t kHold = [](int, void*, int, void* data) {
    auto& h = *static_cast<HeldMix*>(data);
    std::unique_lock<std::mutex> lock(h.m);
    if (h.let_go) return;
    h.holding = true;
    h.cv.notify_all();
    h.cv.wait_for(lock, std::chrono::seconds(10), [&] { return h.let_go; });
    h.ended = true;
  };
  Mix_RegisterEffect(MIX_CHANNEL_POST, kHold, nullptr, &held);
  {
    std::unique_lock<std::mutex> lock(held.m);
    ASSERT_TRUE(held.cv.wait_for(lock, std::chrono::seconds(10), [&] { return held.holding; }));
  }
  // Asked while the mix holds the mixer; each answer comes before the mix was let go.
  EXPECT_FALSE(audio.TakeMusicEnded());
  EXPECT_FALSE(audio.TakeMusicRefused());
  EXPECT_FALSE(audio.TakeMp3Ended());
  EXPECT_FALSE(held.ended) << "the game's thread waited for the mix";
  {
    std::lock_guard<std::mutex> lock(held.m);
    held.let_go = true;
  }
  held.cv.notify_all();
  Mix_UnregisterEffect(MIX_CHANNEL_POST, kHold);
}

// A standard MIDI file of one track of `events` after a header of `header_length` (`head`
// the header's own bytes past its six).
Bytes MidiWith(const std::string& events, uint32_t header_length = 6) {
  std::string m = "MThd";
  testing::PutBe(m, header_length, 4);
  testing::PutBe(m, 0, 2);
  testing::PutBe(m, 1, 2);
  testing::PutBe(m, 96, 2);
  const std::string track = events + std::string("\x00\xFF\x2F\x00", 4);
  m += "MTrk";
  testing::PutBe(m, static_cast<uint32_t>(track.size()), 4);
  return Of(m + track);
}

TEST(SdlMixerStreams, MusicTheSynthesizerRefusesStopsBeforeItSoundsAndWakesTheGame) {
  testing::UseDummyDrivers();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SdlMixerAudio audio([] { return false; });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  const std::string note("\x00\x90\x3C\x40\x83\x60\x80\x3C\x40", 9);  // held a beat
  const struct {
    const char* what;
    Bytes bytes;
    bool refused;
  } rows[] = {
      {"a tune", Of(testing::Midi(120)), false},
      {"a header length of 0", MidiWith(note, 0), true},
      {"a tempo of two bytes", MidiWith(std::string("\x00\xFF\x51\x02\x07\xA1", 6) + note), true},
      {"an undefined status byte", MidiWith(note + std::string("\x00\xF4", 2) + note), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    audio.StopMusic();
    ASSERT_TRUE(testing::WaitForWholeMix());
    SDL_FlushEvent(SDL_USEREVENT);
    ASSERT_TRUE(audio.PlayMusic({"town.mid", row.bytes})) << "the synthesizer reads the file as it plays";
    ASSERT_TRUE(testing::WaitForWholeMix());
    SDL_Event e[8];
    const int wakes = SDL_PeepEvents(e, 8, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT);
    EXPECT_EQ(audio.TakeMusicRefused(), row.refused);
    EXPECT_FALSE(audio.TakeMusicRefused()) << "once";
    EXPECT_FALSE(audio.TakeMusicEnded()) << "no end to start again";
    EXPECT_EQ(wakes, row.refused ? 1 : 0) << "the game's thread is woken once it can be told";
  }
  audio.StopMusic();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Music that a single mix plays out whole (a WAV of 10 ms named town.mid) sounded: its stop is
// an end, which starts it again, every time, never a refusal.
TEST(SdlMixerStreams, MusicPlayedOutWithinOneMixEndsAndPlaysAgain) {
  testing::UseDummyDrivers();
  SdlMixerAudio audio([] { return false; });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  ASSERT_TRUE(audio.PlayMusic({"town.mid", Of(testing::Wav(80))})) << audio.LastError();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(testing::WaitForWholeMix());
    EXPECT_FALSE(audio.TakeMusicRefused()) << "a mix played it";
    EXPECT_TRUE(audio.TakeMusicEnded());
    EXPECT_FALSE(audio.TakeMusicEnded()) << "once";
    audio.RewindMusic();
  }
  audio.StopMusic();
}

}  // namespace mixer_streams
}  // namespace velna::sdl
