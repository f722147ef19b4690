#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velna::testsupport {

// Starts one of the kit's programs as a user starts it from a game folder: through a link of
// its name in `folder`, from there, headless (SDL's dummy drivers, Qt offscreen), with the
// user's folders (home, settings, runtime) inside `folder` and the entries of `env` added (one
// of a default's name, a user folder elsewhere say, replaces it).
// Its process id, or -1 when it could not be started.
pid_t StartInFolder(const std::filesystem::path& program, const std::filesystem::path& folder,
                    const std::vector<std::string>& env = {});

}  // namespace velna::testsupport
