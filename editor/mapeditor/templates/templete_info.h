#pragma once
#include <cstdint>
#include <span>

#include "gamedata/templates/templete_record.h"

namespace velna::editor {

class EditorContext;

enum class TempleteChange : uint8_t { Pattern, MirrorLeftRight, MirrorTopBottom };

// The chip tables the changes use: partners by chip number (element 0 unused), the number
// of registered chips and the number of chips on the map's sheet.
struct TempleteChipTables {
  std::span<const int16_t> EachX;
  std::span<const int16_t> EachY;
  int32_t ChipCount = 0;
  int32_t TilesNumber = 0;
};

// The current template changed: renumbered by +k or -k (Minus), or mirrored with each chip
// replaced by its partner. Empty cells stay empty. A chip without a partner (0 or beyond
// the tables) mirrors as itself; a result outside 1 .. TilesNumber keeps the old chip.
// The road/wall layer is only moved by a mirror. Every call starts from `current`.
TempleteRecord ChangedTemplete(const TempleteRecord& current, TempleteChange how, bool Minus, int32_t k,
                               const TempleteChipTables& tables);

// The Edit menu's "현재 템플릿 등록 정보": the properties dialogue on CurrentTemplete; OK
// replaces its layers with the changed ones.
void mnuTempleteAttr_Click(EditorContext& ctx);

}  // namespace velna::editor
