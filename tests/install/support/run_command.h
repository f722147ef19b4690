#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace velna::install::testing {

struct CommandResult {
  int exit_code = -1;  // -1 when it did not end normally
  std::string out, err;
};

// Runs a program with its arguments (no shell) and extra environment entries ("NAME=value",
// each replacing an inherited one of that name),
// waiting for it to end. With `typed`, its standard input holds that text and then ends (as a
// terminal's when the player has typed it all), else it is the caller's.
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env = {},
                         const std::optional<std::string>& typed = std::nullopt);

// Starts a program as RunCommand does, without waiting for it: its standard input is empty,
// its output and errors are the caller's, and SIGTERM, SIGINT and SIGHUP are at their defaults
// (as a player's shell leaves them, whatever the test's starter ignores). Its process id, or -1
// when it could not be started.
pid_t StartCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// Whether `text` (a run's output, a recorded call) holds `part`.
bool Contains(const std::string& text, const std::string& part);

}  // namespace velna::install::testing
