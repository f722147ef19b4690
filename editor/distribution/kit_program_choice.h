#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "editor/distribution/staged_copy.h"
#include "platform/fs/checked_open.h"

namespace velna::editor {

// One of the kit's programs the game disk uses, or why none. The kit's own is the one beside
// the running editor's program (its links followed: the build tree links it there), which must
// be a whole program; where the editor's folder is the game folder, it must be a file of that
// folder, not a link leading out of it. The game folder's file of the same place is used only
// when it is that very file: anything else there (a link to another file, a FIFO, another
// program, a script) refuses the build before anything runs, for a game someone sent may name
// any file of the author's. The install builder must also carry the mark of the editor's own
// build (read from the file chosen): where the editor stands in the game folder, a game
// someone sent may hold any program in its place. The refusal names the game's files by their
// place.
struct KitProgramChoice {
  std::optional<StagedSource> Chosen;  // the file itself
  std::filesystem::path Found;         // where the kit folder has it: the path to start it by
  std::string Refusal;                 // the box's text when there is none
  // The chosen file open as it was checked: a start from it runs the very file checked.
  fs::FileHandle Checked;
};

// `velnarun`, shipped under the game's name.
KitProgramChoice ChooseShippedRuntime(const std::filesystem::path& kit_folder, const std::filesystem::path& game_folder);

// `velnarun` again, chosen the same way for a run of the game (지금 실행): the refusals say the
// game was not run.
KitProgramChoice ChooseRuntimeToRun(const std::filesystem::path& kit_folder, const std::filesystem::path& game_folder);

// `packager/packager`, the install builder. Its folder holds the settings it reads.
KitProgramChoice ChooseInstallBuilder(const std::filesystem::path& kit_folder, const std::filesystem::path& game_folder);

}  // namespace velna::editor
