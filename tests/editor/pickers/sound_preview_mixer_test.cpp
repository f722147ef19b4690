// The editor's previews on the real mixer (SDL's dummy audio driver): the wave previews hold
// only the wave heard last, however many an author listens to (each was kept while anything
// still played: twelve long ones held 771 MB).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/shell/pickers/sound_preview.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace velna::editor {
namespace {

TEST(SoundPreviewOnTheMixer, ManyWavePreviewsHoldOnlyTheWaveHeardLast) {
  sdl::testing::UseDummyDrivers();
  testsupport::TempDir dir;
  sdl::SdlMixerAudio mixer([] { return false; });
  SoundPreview preview(&mixer);
  const auto wav = [&](int n) { return dir / ("sound" + std::to_string(n) + ".wav"); };
  // Two seconds each: none ends while the next is loaded.
  for (int n = 0; n < 12; ++n) testsupport::WriteSoundFile(wav(n), testsupport::SilentWav(8000, 2 + n % 2));
  // What one wave of `seconds` takes converted; the resampler keeps back a few frames at its end.
  const auto one_wave = [&](uint64_t seconds) {
    return static_cast<double>(seconds * mixer.Output().Rate * mixer.Output().FrameBytes);
  };
  const double slack = 512.0 * 4;
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(preview.PlayWave(wav(n))) << preview.Error();
    EXPECT_NEAR(static_cast<double>(mixer.EffectBytes()), one_wave(2 + n % 2), slack);
  }
  // Heard again, the last is not loaded again; the first is, in place of the last.
  ASSERT_TRUE(preview.PlayWave(wav(11)));
  EXPECT_NEAR(static_cast<double>(mixer.EffectBytes()), one_wave(3), slack);
  ASSERT_TRUE(preview.PlayWave(wav(0)));
  EXPECT_NEAR(static_cast<double>(mixer.EffectBytes()), one_wave(2), slack);
  EXPECT_TRUE(preview.Watching()) << "it plays";
}

// Two waves of one size and one modification time are each heard as themselves: the wave held
// is known by its file, not only by when it was written (a wave kept by its time and size
// alone played the first for the second).
TEST(SoundPreviewOnTheMixer, TwoWavesOfOneTimeAndSizeArePreviewedAsThemselves) {
  sdl::testing::UseDummyDrivers();
  testsupport::TempDir dir;
  sdl::SdlMixerAudio mixer([] { return false; });
  SoundPreview preview(&mixer);
  // 16,000 bytes of samples each: two seconds of 8 bits, one of 16.
  testsupport::WriteSoundFile(dir / "two.wav", testsupport::SilentWav(8000, 2));
  std::vector<uint8_t> one = testsupport::WavHead(1, 1, 8000, 16, 16000);
  one.resize(one.size() + 16000, 0);
  testsupport::WriteSoundFile(dir / "one.wav", one);
  std::filesystem::last_write_time(dir / "one.wav", std::filesystem::last_write_time(dir / "two.wav"));
  ASSERT_EQ(std::filesystem::file_size(dir / "one.wav"), std::filesystem::file_size(dir / "two.wav"));
  const auto seconds = [&] {
    return static_cast<double>(mixer.EffectBytes()) / (mixer.Output().Rate * mixer.Output().FrameBytes);
  };
  for (const auto& [name, length] : {std::pair{"two.wav", 2.0}, {"one.wav", 1.0}, {"two.wav", 2.0}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(preview.PlayWave(dir / name)) << preview.Error();
    EXPECT_NEAR(seconds(), length, 0.05);
  }
}

}  // namespace
}  // namespace velna::editor
