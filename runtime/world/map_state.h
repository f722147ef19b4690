#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_event_header_record.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/map/npc_record.h"
#include "gamedata/map/start_position_record.h"
#include "records/event_record.h"
#include "runtime/core/script_texts.h"

namespace velna::runtime {

// The map being played, as map entry leaves it.
struct CurrentMapState {
  std::unique_ptr<clsLayer5> MapLayer;  // the map view; the engine host points at it
  std::string CurrentMapName;
  std::string CurrentMapTitle;
  std::string MapChipFile = "mapchips.bmp";  // the tile sheet the map uses
  bool MapHasHostiles = false;
  bool AllKilledEventDone = false;
  // Characters drawn in the last frame; -1 alone when none.
  std::vector<int16_t> BltedCharacters{-1};
  int16_t FocusedCharacter = -1;  // the character the camera follows; -1 none

  // The map's object part: NPC n is character n + 8.
  int32_t NPCCount = 0;
  std::vector<NPCRecord> NPCs = std::vector<NPCRecord>(1);
  int32_t BackupLocalEventCount = 0;
  std::vector<EventRecord> BackupLocalEvents = std::vector<EventRecord>(1);
  MapEventHeaderRecord MapEventHeader;
  StartPositionRecord MapStartPosition;  // where a single-map run begins
  uint8_t MapOption = 0;
  std::array<KeptText, kLocalCounterCount> LocalCounters{};  // script L0 to L31
};

}  // namespace velna::runtime
