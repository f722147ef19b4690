/*
 * Runs the game program as a child process and collects what it writes to standard error through a
 * pipe. StartGame forks the child and hands back its process id and the pipe's read end. WaitFor
 * adds output to `said` until a text turns up. Wait, which Terminate also goes through, reaps the
 * child, notes its peak memory, then drains and closes the pipe, so it comes last and once for a
 * started game.
 */
#include "tests/runtime/running_game.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "tests/support/process_end.h"
#include "tests/support/program_in_folder.h"
#include "tests/support/signal_defaults.h"

namespace velna::runtime::testing {

size_t RunningGame::WaitFor(const std::string& text, size_t from) {
  for (char buffer[4096];;) {
    if (const size_t at = said.find(text, from); at != std::string::npos) return at;
    pollfd in{log, POLLIN, 0};
    // The bound applies to one silence, not to the whole search: output that keeps coming starts
    // it anew.
    if (::poll(&in, 1, kHangMs) != 1) return std::string::npos;
    const ssize_t n = ::read(log, buffer, sizeof buffer);
    if (n <= 0) return std::string::npos;
    said.append(buffer, static_cast<size_t>(n));
  }
}

void RunningGame::ReadToEnd() {
  char buffer[4096];
  for (ssize_t n; (n = ::read(log, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  ::close(log);
}

int RunningGame::Wait(int bound_ms) {
  const bool ended = testsupport::EndsWithin(pid, bound_ms);
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  // Linux reports ru_maxrss in kilobytes: 2048 becomes 2097152 bytes.
  peak_bytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
  ReadToEnd();
  return ended ? status : -1;
}

int RunningGame::Terminate() {
  ::kill(pid, SIGTERM);
  return Wait();
}

RunningGame StartGame(const std::filesystem::path& game, const std::vector<std::string>& extra,
                      const std::vector<std::string>& arguments) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return {};
  std::vector<std::string> env = {
      "HOME=" + game.string(),          "XDG_CONFIG_HOME=" + (game / "config").string(),
      "XDG_RUNTIME_DIR=" + game.string(), "SDL_VIDEODRIVER=dummy",
      "SDL_AUDIODRIVER=dummy",          "DISPLAY=",
      "WAYLAND_DISPLAY=",               "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
  };
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  testsupport::OverEnvironment(env, extra);
  // These pointers lead into the strings of `env`, so the overrides have to be in place first.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = (game / "velnarun").string();
  std::vector<std::string> words = arguments;
  std::vector<char*> argv = {program.data()};
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The copy dup2 makes has no close-on-exec flag, so the log outlives execve while both
    // original pipe ends close.
    if (::chdir(game.c_str()) != 0 || ::dup2(pipe_ends[1], STDERR_FILENO) < 0) ::_exit(120);
    testsupport::DefaultSignalDispositions();
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(121);
  }
  ::close(pipe_ends[1]);
  return {pid, pipe_ends[0], {}};
}

}  // namespace velna::runtime::testing
