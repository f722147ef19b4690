/*
 * Keeps the fine grid's record of which character stands on which cell. Binding a list of
 * characters marks the box of each visible one, and a move clears the old box and then marks the
 * new one. A character's place in the bound list decides its mark, so the list's order has to
 * match the indexes callers pass.
 */
#include "engine/layer5/cls_layer5.h"

namespace velna {

void clsLayer5::SetCharPos(int16_t CharIndex, int32_t OldPosX, int32_t OldPosY, int32_t NewPosX,
                           int32_t NewPosY, int16_t /*Width*/, int16_t /*Height*/, bool ClearOnly,
                           bool PreserveAlready) {
  VELNA_EXPECTS(CharIndex >= 0 && static_cast<size_t>(CharIndex) < BoundCharacters_.size());
  if (CharIndex < 0 || static_cast<size_t>(CharIndex) >= BoundCharacters_.size()) return;
  const GridOccupant* c = BoundCharacters_[static_cast<size_t>(CharIndex)];
  if (!c) return;
  // The size comes from the bound character; the width and height arguments are ignored.
  const int32_t w = c->WidthArea();
  const int32_t h = c->HeightArea();
  // Shifted by one because 0 means an empty cell: character 0 marks its cells with 1.
  const auto mark = static_cast<int16_t>(CharIndex + 1);

  // The box clipped to the grid: positions come from map files and scripts, and a box
  // that hangs over the edge marks only its cells on the map.
  auto for_box = [&](int32_t px, int32_t py, auto&& fn) {
    // A box 4 cells wide at px = -2 covers columns 0 and 1. The far edge is summed in 64 bits so
    // that a huge position cannot wrap.
    const int32_t x0 = std::max(px, 0);
    const int32_t y0 = std::max(py, 0);
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{px} + w, FineWidth_));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{py} + h, FineHeight_));
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) fn(x, y);
  };

  // Clearing comes first: where the old and new boxes overlap, the reverse order would wipe fresh
  // marks. With PreserveAlready, other characters' marks are neither cleared here nor overwritten
  // below.
  for_box(OldPosX, OldPosY, [&](int32_t x, int32_t y) {
    if (!PreserveAlready || Fine_.Occupant(x, y) == mark) Fine_.SetOccupant(x, y, 0);
  });
  if (ClearOnly) return;
  for_box(NewPosX, NewPosY, [&](int32_t x, int32_t y) {
    if (!PreserveAlready || Fine_.Occupant(x, y) == 0) Fine_.SetOccupant(x, y, mark);
  });
}

void clsLayer5::BindCharacters(std::vector<GridOccupant*> characters) {
  BoundCharacters_ = std::move(characters);
  BoundCount_ = static_cast<int32_t>(BoundCharacters_.size());
  for (size_t i = 0; i < BoundCharacters_.size(); ++i) {
    const GridOccupant* c = BoundCharacters_[i];
    // A null entry is skipped but keeps its slot, so later characters keep their indexes.
    if (!c || !c->Visible()) continue;
    SetCharPos(static_cast<int16_t>(i), c->X(), c->Y(), c->X(), c->Y(), c->WidthArea(),
               c->HeightArea());
  }
}

}  // namespace velna
