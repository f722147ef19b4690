#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velna::sys {

// The first executable file named `name` in the folders of PATH; nullopt when none is.
std::optional<std::string> FindOnPath(std::string_view name);

// What a program that was run said back.
struct ProgramOutput {
  int exit_code = -1;  // -1 when it was ended by a signal
  std::string out;     // its standard output, bounded
};

// Runs `program` with `args` (argv[1..]; argv[0] is the program's file name) and waits for
// it. No shell sees the arguments; standard input is /dev/null, standard error is the
// program's own; its environment is the process's with `env` ("NAME=value") put over it.
// Started by fork, so a child guard of the process applies to it. nullopt when it could not
// be started.
std::optional<ProgramOutput> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::vector<std::string>& env = {}, size_t max_out = 64 * 1024);

}  // namespace velna::sys
