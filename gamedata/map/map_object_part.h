#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/map/map_event_header_record.h"
#include "gamedata/map/npc_record.h"
#include "gamedata/map/start_position_record.h"
#include "records/event_record.h"
#include "records/location_record.h"
#include "records/record_writer.h"

namespace velna {

class clsLayer5;
class MapFileIn;

inline constexpr int kLocalCounterCount = 32;
inline constexpr size_t kMapChipFileBytes = 255;

// The object part of a map file, which follows the layer part: events, NPCs, locations,
// event header, local counter names, start position, options and the map-chip sheet. Each
// table holds max(count, 1) records; the one behind a count of 0 is not used.
struct MapObjectPart {
  int32_t LocalEventCount = 0;
  std::vector<EventRecord> LocalEvents = std::vector<EventRecord>(1);
  int32_t NPCCount = 0;
  std::vector<NPCRecord> NPCs = std::vector<NPCRecord>(1);  // NPC i is character i + 1 in the editor
  int32_t LocationCount = 0;
  std::vector<LocationRecord> Locations = std::vector<LocationRecord>(1);
  MapEventHeaderRecord MapEventHeader;
  std::array<std::string, kLocalCounterCount> LocalCounterNames;
  StartPositionRecord StartPosition;
  uint8_t MapOption = 0;    // map_option bits
  std::string MapChipFile;  // the sheet the tiles index, e.g. "mapchips.bmp"

  bool operator==(const MapObjectPart&) const = default;
};

// The one reader of the object part, for the editor's opener, its sheet-name reader and the
// runtime's map entry alike. Reads on from the open map file (LoadMap with SkipClose left it
// at the object part) and closes it. Counts and string lengths must fit the file. Positions
// are kept as stored, also outside the map: the engine keeps such a character off its grid
// and out of the view. A damaged part is refused: false, `out` as it was, and *error says
// why.
bool ReadMapObjectPart(MapFileIn& file, MapObjectPart& out, std::string* error = nullptr);

// Appends the object part in the reader's order. False when a count does not match its
// table or a text cannot be encoded (the writer then holds the fault too).
bool WriteMapObjectPart(records::RecordWriter& w, const MapObjectPart& objects);

// Tags each location's half-tile cell with its index + 1 (a later location on the same cell
// wins). A location outside the map is not tagged.
void TagLocations(clsLayer5& view, std::span<const LocationRecord> locations, int32_t count);

// "3번 카운터" for counter 3: the editor's name for a local counter that has none.
std::string DefaultLocalCounterName(int index);
void FillEmptyLocalCounterNames(std::array<std::string, kLocalCounterCount>& names);

// The sheet a MapChipFile names: "mapchips.bmp" unless it holds ".BMP" (in any case); else
// the name up to that dot followed by "bmp".
std::string NormalizeMapChipFile(std::string_view name);

}  // namespace velna
