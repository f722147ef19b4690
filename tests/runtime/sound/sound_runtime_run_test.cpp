// The real runtime on a copy of the demo game (SDL's dummy drivers) whose town music is a file
// the mixer cannot take: the game plays on silent, its log says why, and a termination signal
// ends it by its own way out. A WAV of 256 channels killed it with SIGFPE when the town's
// music started (the mixer's music reader kept the count in a byte and divided by it); a file
// the mixer refused was logged without the mixer's reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/midi_shapes.h"
#include "tests/support/process_end.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace velna::runtime {
namespace {

namespace stdfs = std::filesystem;

constexpr int kHangMs = 120'000;  // a bound against a hang only

// The runtime started in `game`, its log on a pipe.
struct RunningGame {
  pid_t pid = -1;
  int log = -1;
  std::string said;

  // Reads the log until it holds `text` at `from` or after, or the runtime ends it; where.
  size_t WaitFor(const std::string& text, size_t from = 0) {
    for (char buffer[4096];;) {
      if (const size_t at = said.find(text, from); at != std::string::npos) return at;
      pollfd in{log, POLLIN, 0};
      if (::poll(&in, 1, kHangMs) != 1) return std::string::npos;
      const ssize_t n = ::read(log, buffer, sizeof buffer);
      if (n <= 0) return std::string::npos;
      said.append(buffer, static_cast<size_t>(n));
    }
  }
  void ReadToEnd() {
    char buffer[4096];
    for (ssize_t n; (n = ::read(log, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    ::close(log);
  }
  // Sends SIGTERM; the wait status once it ended, -1 when it did not.
  int Terminate() {
    ::kill(pid, SIGTERM);
    const bool ended = testsupport::EndsWithin(pid, kHangMs);
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ReadToEnd();
    return ended ? status : -1;
  }
};

RunningGame StartGame(const stdfs::path& game) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return {};
  std::vector<std::string> env = {
      "HOME=" + game.string(),          "XDG_CONFIG_HOME=" + (game / "config").string(),
      "XDG_RUNTIME_DIR=" + game.string(), "SDL_VIDEODRIVER=dummy",
      "SDL_AUDIODRIVER=dummy",          "DISPLAY=",
      "WAYLAND_DISPLAY=",               "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
  };
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = (game / "velnarun").string();
  char* argv[] = {program.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(game.c_str()) != 0 || ::dup2(pipe_ends[1], STDERR_FILENO) < 0) ::_exit(120);
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(121);
  }
  ::close(pipe_ends[1]);
  return {pid, pipe_ends[0], {}};
}

std::vector<uint8_t> Rmid(const std::vector<uint8_t>& midi) {
  std::vector<uint8_t> r = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
  for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(midi.size() >> (8 * i)));
  r.insert(r.end(), midi.begin(), midi.end());
  for (int i = 0; i < 4; ++i) r[4 + static_cast<size_t>(i)] = static_cast<uint8_t>((r.size() - 8) >> (8 * i));
  return r;
}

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
      // The measure counts its events; the mixer refuses it, and its reason is kept.
      {"MIDI in a RIFF wrapper", Rmid(testsupport::MidiNotes(10, 48)), nullptr},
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

}  // namespace
}  // namespace velna::runtime
