// Sound effects are listed and played by name as the game folder finds files: "x.wav." is a
// sound, and of two spellings on disk the exact one plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/sound/volume.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/sound_samples.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

struct Rig {
  // The harness's Boom.wav and loop.WAV, with `more` beside them.
  explicit Rig(const std::vector<std::string>& more) {
    for (const std::string& name : more)
      h.WriteFile("sounds/" + name, testsupport::AsText(testsupport::WavHead(1, 1, 8000, 8, 0)));
    h.ctx->Run.GamePath = h.game.Path();
    InitDirectSound(*h.ctx);
    InitMixer(*h.ctx);
    LoadSoundList(*h.ctx);
  }
  // The file of the effect that sounds now; empty when none does.
  std::string Playing() const {
    std::string playing;
    for (const auto& e : h.audio.Effects())
      if (e.playing) playing = e.file.filename().string();
    return playing;
  }
  RuntimeHarness h;
};

TEST(SoundNames, AWavNameIsASoundAsTheFolderKeepsIt) {
  Rig r({"drip.wav.", "Wind.WAV ", "notes.wav.txt", ".wav"});
  std::vector<std::string> listed;
  for (const auto& p : r.h.ctx->Sound.SoundFiles) listed.push_back(p.filename().string());
  EXPECT_EQ(listed, (std::vector<std::string>{"Boom.wav", "Wind.WAV ", "drip.wav.", "loop.WAV"}));
}

TEST(SoundNames, ASoundPlaysUnderEverySpellingItsExactOneFirst) {
  Rig r({"drip.wav.", "boom.wav"});  // boom.wav: a second spelling of Boom.wav on disk
  struct Case {
    const char* asked;
    const char* plays;
  };
  const Case cases[] = {
      {"Boom.wav", "Boom.wav"}, {"boom.wav", "boom.wav"},     {"BOOM.WAV", "Boom.wav"},
      {"boom.wav.", "Boom.wav"}, {"drip.wav", "drip.wav."}, {"DRIP.WAV  ", "drip.wav."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    PlaySound(*r.h.ctx, c.asked);
    EXPECT_EQ(r.Playing(), c.plays);
    PlaySound(*r.h.ctx, c.asked, false, true);
    EXPECT_EQ(r.Playing(), "");
  }
  EXPECT_TRUE(r.h.boxes.Shown().empty());
}

}  // namespace
}  // namespace velna::runtime
