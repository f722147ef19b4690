// The real runtime on a copy of the demo game (SDL's dummy drivers) whose town music is a file
// the mixer cannot take: the game plays on silent, its log says why, and a termination signal
// ends it by its own way out. A WAV of 256 channels killed it with SIGFPE when the town's
// music started (the mixer's music reader kept the count in a byte and divided by it); a file
// the mixer refused was logged without the mixer's reason. A WAV whose header misstates what the
// measure does not read keeps the runtime within the effects' bound in every slot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/sound_cost.h"
#include "tests/support/midi_shapes.h"
#include "tests/support/process_end.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"
#include "tests/runtime/running_game.h"

namespace velna::runtime {
namespace {

using testing::RunningGame;
using testing::StartGame;

namespace stdfs = std::filesystem;

// 51 KB of 16-bit PCM at 44.1 kHz in 256 channels, whose music plays in the town.
std::vector<uint8_t> WavOf256Channels() {
  std::vector<uint8_t> w = testsupport::WavHead(1, 256, 44100, 16, 51200);
  w.resize(w.size() + 51200, 0);
  return w;
}

TEST(SoundRuntimeRun, TownMusicTheMixerCannotTakeLeavesTheGameSilentAndSaysWhy) {
  const struct {
    const char* what;
    std::vector<uint8_t> town;
    const char* why;  // the measure's refusal; null: the mixer's, after its naming of the file
  } rows[] = {
      {"a WAV of 256 channels", WavOf256Channels(), "it has 256 channels, more than the 8 a sound may have"},
      // The measure lets it through; the music stream does not decode ADPCM, and its reason is kept.
      {"IMA ADPCM", testsupport::ImaAdpcmWav(10), nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::TempDir folder;
    const stdfs::path game = folder / "game";
    stdfs::copy(VELNA_DEMO_DIR, game, stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks);
    stdfs::create_directories(game / "config");
    testsupport::WriteSoundFile(game / "sounds/town.mid", row.town);
    const std::string town = (game / "sounds/town.mid").string();
    RunningGame run = StartGame(game);
    ASSERT_GT(run.pid, 0);
    // The line naming the music, whole.
    const size_t at = run.WaitFor("velnarun: music cannot be played: " + town);
    const size_t end = at == std::string::npos ? at : run.WaitFor("\n", at);
    const std::string line = end == std::string::npos ? "" : run.said.substr(at, end - at);
    const int status = run.Terminate();
    ASSERT_NE(status, -1) << "did not end";
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << run.said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << run.said;
    const std::string named = "velnarun: music cannot be played: " + town + ": ";
    if (row.why) {
      EXPECT_EQ(line, named + row.why) << run.said;
    } else {
      // The mixer's own words follow its naming of the file.
      EXPECT_TRUE(line.starts_with(named + "cannot play " + town + ": ")) << run.said;
      EXPECT_GT(line.size(), (named + "cannot play " + town + ": ").size()) << run.said;
    }
  }
}

// The demo copied into `folder`, its town's arrival playing `mp3` in the MP3's slot where it
// played the town's music, then naming music that is not there, which the log says: by then
// the MP3 was decoded, and every effect was loaded at the start.
stdfs::path GameHearing(const testsupport::TempDir& folder, const std::string& mp3) {
  const stdfs::path game = folder / "game";
  stdfs::copy(VELNA_DEMO_DIR, game, stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks);
  stdfs::create_directories(game / "config");
  const stdfs::path town = game / "maps/town.map";
  std::string map;
  {
    std::ifstream in(town, std::ios::binary);
    map.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string was = "PLAYMIDI town.mid\r\nWEATHERFX 0, ";
  const std::string now = "PLAYMP3 " + mp3 + "\r\nPLAYMIDI none";  // as long, for a name of 9
  const size_t at = map.find(was);
  if (at == std::string::npos || now.size() != was.size()) return {};
  map.replace(at, was.size(), now);
  std::ofstream(town, std::ios::binary | std::ios::trunc) << map;
  return game;
}

// The peak of the runtime on `game`, once its town's arrival was played; 0 when it failed.
uint64_t PeakOfTheTownsArrival(const stdfs::path& game) {
  RunningGame run = StartGame(game);
  if (run.pid <= 0) return 0;
  const bool arrived = run.WaitFor("velnarun: music not found: none") != std::string::npos;
  const int status = run.Terminate();
  EXPECT_TRUE(arrived) << "the town's arrival was not played\n" << run.said;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << run.said;
  return arrived ? run.peak_bytes : 0;
}

// 240 KB of 24-bit PCM in 8 channels at 100 Hz, 100 s, whose block align says 1 for frames of
// 24: the mixer's reader counted 24 times the frames by it, and the runtime held 423 MB more
// (an 800 KB one, 1.4 GB). Measured by its frames, it takes 17.6 MB once converted.
std::vector<uint8_t> WavOfABlockOfOneByte() {
  std::vector<uint8_t> w = testsupport::WavHead(1, 8, 100, 24, 240'000);
  w[32] = 1, w[33] = 0;  // the block align
  w.resize(w.size() + 240'000, 0);
  return w;
}

TEST(SoundRuntimeRun, AWavsBlockAlignKeepsTheRuntimeWithinTheEffectsBoundAsAnEffectAndAsTheMp3) {
  testsupport::TempDir plain_folder;
  const stdfs::path plain = GameHearing(plain_folder, "empty.mp3");
  ASSERT_FALSE(plain.empty()) << "the town's arrival was not found in the demo";
  const uint64_t without = PeakOfTheTownsArrival(plain);
  ASSERT_GT(without, 0u);
  for (const char* name : {"large.wav", "large.mp3"}) {
    SCOPED_TRACE(name);
    testsupport::TempDir folder;
    const stdfs::path game = GameHearing(folder, "large.mp3");
    ASSERT_FALSE(game.empty());
    testsupport::WriteSoundFile(game / "sounds" / name, WavOfABlockOfOneByte());
    const uint64_t with = PeakOfTheTownsArrival(game);
    ASSERT_GT(with, 0u);
    EXPECT_LE(with, without + audio::kMaxEffectsBytes)
        << "peaks of " << (with >> 20) << " MiB with it, " << (without >> 20) << " MiB without";
  }
}

}  // namespace
}  // namespace velna::runtime
