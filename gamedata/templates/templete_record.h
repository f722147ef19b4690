#pragma once
#include <cstdint>
#include <string>

#include "gamedata/templates/area_record.h"

namespace velna::editor {

// The kind tag of a template taken from the map, and of one made from map chips.
inline constexpr std::string_view kMapTempleteKind = "(!##189)타일템플릿(682##!)";
inline constexpr std::string_view kChipTempleteKind = "(!##189)맵칩템플릿(682##!)";

// A tile template: five tile layers and the road/wall layer of a W × H rectangle.
struct TempleteRecord {
  std::string Kind;
  std::string Description;  // its name
  std::string Author;
  std::string LastModified;
  int32_t Width = 0;
  int32_t Height = 0;
  AreaGrid<int32_t> Layer1;
  AreaGrid<int32_t> Layer2A;
  AreaGrid<int32_t> Layer2B;
  AreaGrid<int32_t> Layer2C;
  AreaGrid<int32_t> Layer3;
  AreaGrid<uint8_t> Layer5;  // 2·Width by 2·Height
  bool operator==(const TempleteRecord&) const = default;
};

}  // namespace velna::editor
