#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "editor/distribution/staged_copy.h"

namespace velna::editor {

// The runtime a game disk ships, or why none: the kit's own, `velnarun` beside the running
// editor's program (its links followed: the build tree links it there), which must be a
// program (an executable 64-bit ELF file). A `velnarun` of the game folder is shipped only
// when it is that very file; anything else there (a link to another file, a FIFO, another
// program) refuses the build, for a game someone sent may name any file of the author's.
struct RuntimeChoice {
  std::optional<StagedSource> Runtime;
  std::string Refusal;  // the box's text when there is no runtime
};
RuntimeChoice ChooseShippedRuntime(const std::filesystem::path& kit_folder, const std::filesystem::path& game_folder);

// Copies the runtime for the game disk without what only a debugger reads: of a 64-bit ELF
// program only what its program headers load stays (the section table, symbols and debug
// information go); any other file is copied whole. Keeps the mode and the time. False, with
// the reason in `error`, when it cannot be read or written, or is no longer the file chosen.
bool CopyShippedRuntime(const StagedSource& from, const std::filesystem::path& to, std::string& error);

}  // namespace velna::editor
