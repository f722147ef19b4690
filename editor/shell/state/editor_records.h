#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/map/npc_record.h"
#include "records/location_record.h"

namespace velna::editor {

// A palette bookmark: the palette's selected column and row when it was set.
struct BookmarkRecord {
  int32_t X = 0;
  int32_t Y = 0;
  std::array<uint8_t, 8> Reserved{};
  bool operator==(const BookmarkRecord&) const = default;
};

// An entry of a recent list: what the menu shows and the map it belongs to.
struct HistoryRecord {
  std::string Label;
  std::string MapFileName;
  bool operator==(const HistoryRecord&) const = default;
};

// Where the map view was scrolled to when a map was last left.
struct RecentPositionRecord {
  int32_t X = 0;
  int32_t Y = 0;
  std::string MapFileName;
  bool operator==(const RecentPositionRecord&) const = default;
};

inline constexpr size_t kTipLines = 7;

// A tip of the day.
struct TipRecord {
  std::string Title;
  std::string Author;
  std::string Category;
  std::string Rating;
  uint8_t LinkCommand = 0;  // 0 none, 1 .. 18 a menu command the tip offers
  std::array<std::string, kTipLines> Lines;
  bool operator==(const TipRecord&) const = default;
};

// An area of the map lifted, copied or recorded for undo. The map document resets the
// parts named here; the area and undo work completes the record.
struct AreaRecord {
  int32_t X = -1;  // -1: no area
  int32_t Y = -1;
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t UndoKind = 0;
  std::vector<NPCRecord> AreaNPCs = std::vector<NPCRecord>(1);
  std::vector<LocationRecord> AreaLocations = std::vector<LocationRecord>(1);
};

}  // namespace velna::editor
