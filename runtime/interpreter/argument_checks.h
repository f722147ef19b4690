#pragma once
#include <cstdint>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// Checks the commands make before they act. A failed check writes one line to the command
// log (except where said) and answers false; the command then skips its action. A text that
// must be a number and is none is a fault.

// A file of that name exists in the game folder. Quiet: fail without a log line. The name
// "pals\" (no palette given) fails without one too.
bool CheckFileExists(RuntimeContext& ctx, std::string_view FileName, bool Quiet);
// A layer number 1 to 4; "5" is refused, as is anything outside 1 to 5.
bool CheckLayerNumber(RuntimeContext& ctx, std::string_view Text);
// A cell of layer 5 inside the map's border.
bool CheckLayer5Position(RuntimeContext& ctx, std::string_view X, std::string_view Y);
// The index of the item of that name, or -1 (logged).
int32_t CheckItemExists(RuntimeContext& ctx, std::string_view ItemName);
// A character sheet of that name is loaded.
bool CheckCharImageExists(RuntimeContext& ctx, std::string_view ImageName);
// A whole number from 0 to 255.
bool CheckByteRange(RuntimeContext& ctx, std::string_view Text);
// Tile checks of SETTILE: they make no test and never pass, so SETTILE never acts.
bool CheckTilePosition(RuntimeContext& ctx, std::string_view X, std::string_view Y, bool Flag);
bool CheckTileValue(RuntimeContext& ctx, std::string_view Text);

}  // namespace velna::runtime
