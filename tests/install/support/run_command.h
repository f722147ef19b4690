#pragma once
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

// Whether `text` (a run's output, a recorded call) holds `part`.
bool Contains(const std::string& text, const std::string& part);

}  // namespace velna::install::testing
