#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/map/npc_record.h"
#include "gamedata/templates/area_record.h"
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

}  // namespace velna::editor
