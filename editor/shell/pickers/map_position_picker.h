#pragma once
#include <cstdint>
#include <string>

namespace velna {
class MapFileIn;
}  // namespace velna

namespace velna::editor {

class EditorContext;
class Form;

// What the picker points at.
enum PickerMode : int32_t {
  kPickTile = 0,       // a tile cell
  kPickRoadWall = 1,   // a road/wall (half-tile) cell
  kPickCharPos = 2,    // a character position
  kPickMapChip = 3,    // a chip of the current tile sheet (OutX = chip from 1, OutY = -1)
  kPickCharacter = 4,  // a character standing on the current map (OutX = OutY = its index)
};

// Lets the author point at a place on a map. Asks for a registered map first unless
// SkipMapChoice (or Mode 3). True with OutX, OutY after a pick; false when cancelled
// (OutX = OutY = -1) or when no map was chosen or the map is damaged (OutX, OutY then -1 too
// for a damaged map, untouched when none was chosen). ViewX, ViewY: the scroll position to
// open at (-1: the map's remembered one), and the one at closing.
bool SelectMapPosition(EditorContext& ctx, Form* OwnerForm, std::string& MapName, int32_t& OutX, int32_t& OutY,
                       int32_t Mode, bool SkipMapChoice, int32_t& ViewX, int32_t& ViewY);

// Reads the object part that follows the layer part of an open map file and gives the
// map's sheet, normalised ("mapchips.bmp" for a name without ".BMP"). Empty when the part is
// damaged.
std::string ReadMapTail(MapFileIn& file);

}  // namespace velna::editor
