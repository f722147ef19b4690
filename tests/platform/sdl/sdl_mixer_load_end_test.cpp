// A termination signal that comes while a long sound is decoded ends the decode within a
// piece: the device asks between its pieces whether to stop, and the signal's handler says
// so. Run in a child process that the test signals; pipes tell the test that the decode has
// begun and the child that the signal was sent, so nothing waits on a clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/audio/sound_cost.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "platform/sys/termination_signals.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/sound_samples.h"
#include "tests/support/signal_defaults.h"

namespace velna::sdl {
namespace {

using Bytes = std::vector<uint8_t>;

struct LoadRow {
  const char* what;
  bool effect;
  Bytes bytes;
};

// What the child said: how its decode ended, and after how many looks at the signal.
std::string DecodeInAChildSignalledOnItsFirstLook(const LoadRow& row) {
  int started[2], go[2], said[2];
  if (::pipe(started) != 0 || ::pipe(go) != 0 || ::pipe(said) != 0) return "no pipes";
  const pid_t child = ::fork();
  if (child == 0) {
    testsupport::DefaultSignalDispositions();
    sys::TerminationSignals termination;
    int looks = 0;
    SdlMixerAudio audio([&] {
      if (++looks == 1) {
        char byte = 's';
        [[maybe_unused]] ssize_t n = ::write(started[1], &byte, 1);
        n = ::read(go[0], &byte, 1);  // returns once the signal was sent
      }
      return sys::TerminationSignals::Arrived();
    });
    std::string out;
    if (!audio.Open()) {
      out = "no mixer: " + audio.LastError();
    } else {
      try {
        std::string error;
        const audio::SoundFile file{"long", row.bytes};
        const bool played = row.effect ? audio.LoadEffect(file, error) >= 0 : audio.PlayMp3(file);
        out = played ? "decoded whole" : "refused";
      } catch (const sys::EndedDuringRead&) {
        out = "ended at look " + std::to_string(looks);
      }
    }
    [[maybe_unused]] const ssize_t n = ::write(said[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(started[1]);
  ::close(said[1]);
  char byte = 0;
  std::string out;
  if (::read(started[0], &byte, 1) == 1) {
    ::kill(child, SIGTERM);
    [[maybe_unused]] const ssize_t n = ::write(go[1], &byte, 1);
  }
  char buffer[256];
  for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int fd : {started[0], go[0], go[1], said[0]}) ::close(fd);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child did not end well)";
  return out;
}

TEST(SdlMixerLoadEnd, ASignalDuringADecodeEndsItAtTheNextLook) {
  testing::UseDummyDrivers();
  // Each within the bound, and seconds of work decoded whole on a loaded machine.
  const LoadRow rows[] = {
      {"a WAV effect at 8 kHz", true, testsupport::SilentWav(8000, audio::kMaxSoundSeconds)},
      {"an MP3", false, testsupport::Mp3Frames(13000)},
      {"a WAV as the MP3", false, testsupport::SilentWav(8000, audio::kMaxSoundSeconds)},
  };
  for (const LoadRow& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(DecodeInAChildSignalledOnItsFirstLook(row), "ended at look 1");
  }
}

// Unsignalled, the same decodes run whole, and the MP3 sounds beside MIDI music.
TEST(SdlMixerLoadEnd, UnsignalledTheyDecodeWholeBesideTheMusic) {
  testing::UseDummyDrivers();
  int looks = 0;
  SdlMixerAudio audio([&] {
    ++looks;
    return false;
  });
  ASSERT_TRUE(audio.Open()) << audio.LastError();
  const Bytes midi = testsupport::MidiNotes(64, 48);
  ASSERT_TRUE(audio.PlayMusic({"town.mid", midi})) << audio.LastError();
  std::string error;
  EXPECT_EQ(audio.LoadEffect({"type.wav", testsupport::SilentWav(8000, 20)}, error), 0) << error;
  EXPECT_GT(looks, 1) << "the conversion looked between its pieces";
  looks = 0;
  ASSERT_TRUE(audio.PlayMp3({"field.mp3", testsupport::Mp3Frames(2000)})) << audio.LastError();
  EXPECT_GT(looks, 1) << "the decoder read in pieces";
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_TRUE(Mix_Playing(0)) << "the MP3 has channel 0";
  EXPECT_FALSE(audio.TakeMp3Ended());
}

}  // namespace
}  // namespace velna::sdl
