#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace velna::editor {

class EditorContext;

// The tile sheets the game's maps name besides "mapchips.bmp": each a file of the game
// folder, found without regard to case as the runtime finds it.
struct MapSheets {
  std::vector<std::filesystem::path> Found;  // in the game folder, one each, in map order
  // "map: sheet" for each named sheet the game folder lacks.
  std::vector<std::string> Missing;
};

// Reads the sheet name of every map file in maps\ (a damaged map is left to the runtime's
// own check). A name that is not one file of the game folder stands for "mapchips.bmp", as
// the runtime takes it, and so does the default itself.
MapSheets FindMapSheets(EditorContext& ctx);

}  // namespace velna::editor
