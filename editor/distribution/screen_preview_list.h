#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "records/screen_component_record.h"

namespace velna {
class clsDirectDraw;
class clsLayer5;
namespace gfx {
class FontSystem;
}
}  // namespace velna

namespace velna::editor {

// Where a sample list is drawn: the surface, the group's origin and the icon sheet.
struct SampleListCanvas {
  clsDirectDraw& Dest;
  float OriginX;
  float OriginY;
  clsLayer5& Icons;
};

// The two sample rows: their names and their right-column texts.
struct SampleListRows {
  std::array<std::string, 2> Names;
  std::array<std::string, 2> Right;
};

// The rows' names: the first two of a table, or the placeholder twice when it holds fewer.
template <typename Table>
std::array<std::string, 2> SampleNames(const Table& Records, int32_t Count, const std::string& Placeholder) {
  if (Count < 2 || Records.size() < 2) return {Placeholder, Placeholder};
  return {Records[0].Name, Records[1].Name};
}

// The highlight bar under row 1 (BarColor a raw pixel value) and the icons of both rows.
void DrawSampleListBar(const SampleListCanvas& Canvas, const ScreenComponentRecord& List, uint32_t BarColor);

// The rows' names in the 10-point list font and their right-column texts in the 9-point one,
// ending at the list's right edge. The list's FontSize is left at -1, not applicable.
void DrawSampleListTexts(const SampleListCanvas& Canvas, ScreenComponentRecord& List, const SampleListRows& Rows,
                         gfx::FontSystem& Fonts);

// The game shows whole rows of 20 pixels: any other height is worth a warning.
bool SampleListHeightWarns(const ScreenComponentRecord& List);

}  // namespace velna::editor
