#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velna::testsupport {

// Starts one of the kit's programs as a user starts it from a game folder: through a link of
// its name in `folder`, from there, headless (SDL's dummy drivers, Qt offscreen), with the
// user's folders (home, settings, runtime) inside `folder` and the entries of `env` added (one
// of a default's name, a user folder elsewhere say, replaces it). With `error_file`, its
// standard error goes there.
// Its process id, or -1 when it could not be started.
pid_t StartInFolder(const std::filesystem::path& program, const std::filesystem::path& folder,
                    const std::vector<std::string>& env = {}, const std::filesystem::path& error_file = {});

// Each entry of `over` ("NAME=value") takes the place of the entry of its name in `env`, or is
// added; a bare "NAME" takes its entry away.
void OverEnvironment(std::vector<std::string>& env, const std::vector<std::string>& over);

// A program started as above, typed at a terminal: a shell leads a session of its own whose
// controlling terminal is a pseudo-terminal, and runs the program in its foreground.
struct TerminalRun {
  pid_t shell = -1;
  int terminal = -1;  // the terminal's own side: closing it hangs the terminal up
};
TerminalRun StartInTerminal(const std::filesystem::path& program, const std::filesystem::path& folder,
                            const std::vector<std::string>& env = {});

// The process id of the first child of `parent` (a shell's program), or -1 when it has none.
pid_t FirstChild(pid_t parent);

}  // namespace velna::testsupport
