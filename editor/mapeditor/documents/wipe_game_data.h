#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace velna::editor {

// What a wipe removed and what it could not remove (each a path), in the order it met them.
struct WipeResult {
  std::vector<std::filesystem::path> Removed;
  std::vector<std::string> Failed;  // "<path>: <reason>"
  std::vector<std::filesystem::path> ReadOnly;  // kept, being read-only (among Failed too)
};

// Turns the game folder back into an almost empty game: removes, in this order,
// counters.dat, historys.dat, initchar.dat, skills.dat, items.dat, syscapt.dat, the files of
// `maps`, `saves` and `_mapbak`, trgg_err.log, func_err.log, public.evt and start.inf. Names
// match without regard to case (every spelling goes). Only files go: no folder is removed
// or entered beyond those three, a link is removed itself and never followed, a folder that
// is a link is not entered. An entry that cannot be removed is skipped, and so is a read-only
// file (fs::ReadOnlyFile), as every write skips it.
WipeResult WipeGameData(const std::filesystem::path& game_folder);

}  // namespace velna::editor
