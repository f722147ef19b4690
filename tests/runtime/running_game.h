#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velna::runtime::testing {

// The real runtime started in a game folder (its `velnarun` link), headless, its log on a pipe.
struct RunningGame {
  static constexpr int kHangMs = 120'000;  // a bound against a hang only

  pid_t pid = -1;
  int log = -1;
  std::string said;
  uint64_t peak_bytes = 0;  // the most memory it held at once, once it ended

  // Reads the log until it holds `text` at `from` or after, or the runtime ends it; where.
  size_t WaitFor(const std::string& text, size_t from = 0);
  // The wait status once it ended, -1 when it did not within `bound_ms` (it is then killed).
  int Wait(int bound_ms = kHangMs);
  // Sends SIGTERM, then waits as above.
  int Terminate();

 private:
  void ReadToEnd();
};

// Started headless (SDL's dummy drivers, no display) with `arguments`; the entries of `env`
// take the place of those of their names.
RunningGame StartGame(const std::filesystem::path& game, const std::vector<std::string>& env = {},
                      const std::vector<std::string>& arguments = {});

}  // namespace velna::runtime::testing
