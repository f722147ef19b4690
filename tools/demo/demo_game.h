#pragma once
#include <string>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna::demo {

struct DemoGameResult {
  std::vector<std::string> Errors;  // one line per file that could not be made; empty: done
  size_t Files = 0;                 // files written besides the maps and data tables
  explicit operator bool() const { return Errors.empty(); }
};

// What the demo holds beyond its world. The game the maker writes for playing has the
// town's introduction; tests that walk the world without answering it leave it out.
struct DemoGameOptions {
  bool Introduction = false;
};

// Writes the whole demo game into `folder` (created when missing): pictures, sounds, data
// files, game.inf and maps. Every byte is made here; files already in the folder are
// replaced, others are left alone.
DemoGameResult MakeDemoGame(const fs::Path& folder, const DemoGameOptions& options = {});

}  // namespace velna::demo
