#pragma once
#include <filesystem>
#include <string>

#include "editor/distribution/staged_copy.h"

namespace velna::editor {

// Copies the runtime for the game disk without what only a debugger reads: of a 64-bit ELF
// program only what its program headers load stays (the section table, symbols and debug
// information go); any other file is copied whole. Keeps the mode and the time. False, with
// the reason in `error`, when it cannot be read or written, or is no longer the file chosen.
bool CopyShippedRuntime(const StagedSource& from, const std::filesystem::path& to, std::string& error);

}  // namespace velna::editor
