/*
 * Changes a map's size in place and puts the view's state back to a valid start. ModifyScale moves
 * the old grids aside, has new ones built, copies back the top-left corner that both sizes share,
 * and then calls ResetViewState, which zeroes the selection and the view position.
 */
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"

namespace velna {

bool clsLayer5::ModifyScale(int32_t Width, int32_t Height) {
  if (Width < 1 || Height < 1 || Width > kMaxMapSide || Height > kMaxMapSide) return false;
  // Going from 20 by 20 tiles to 30 by 10 keeps 20 by 10.
  const int32_t kept_w = std::min(Width, GridWidth_);
  const int32_t kept_h = std::min(Height, GridHeight_);

  std::vector<TileRecord> old_tiles = std::move(Tiles_);
  FineGrid old_fine = std::move(Fine_);
  // The old width is still needed as the row stride of old_tiles once the grid has its new size.
  const int32_t old_w = GridWidth_;

  MakeGrids(Width, Height, true);
  for (int32_t y = 0; y < kept_h; ++y) {
    const TileRecord* src = old_tiles.data() + static_cast<size_t>(y) * static_cast<size_t>(old_w);
    std::copy(src, src + kept_w, &TileRef(0, y));
  }
  // Tags, walls and occupants of the kept area stay where they were.
  Fine_.CopyCorner(old_fine, 4 * kept_w, 4 * kept_h);

  ResetViewState(true);
  RefreshPrintXY();
  ResizeVisibleSurface();
  return true;
}

void clsLayer5::ResetViewState(bool Clamp) {
  DrawnObjectCount_ = 0;
  PrintX_ = PrintY_ = 0;
  SelectedX_ = SelectedY_ = 0;
  L5SelectedX_ = L5SelectedY_ = 0;
  CenterX_ = CenterY_ = 0;
  CharCursorChar_ = -1;
  // Only the upper end is limited: at a width of 10 tiles the last columns are 9, 19 and 39 on the
  // tile, half-tile and fine grids.
  if (Clamp) {
    CursorOnX_ = static_cast<int16_t>(std::min<int32_t>(CursorOnX_, WidthNumber_ - 1));
    CursorOnY_ = static_cast<int16_t>(std::min<int32_t>(CursorOnY_, HeightNumber_ - 1));
    L5CursorOnX_ = std::min<int32_t>(L5CursorOnX_, 2 * WidthNumber_ - 1);
    L5CursorOnY_ = std::min<int32_t>(L5CursorOnY_, 2 * HeightNumber_ - 1);
    CharCursorX_ = std::min<int32_t>(CharCursorX_, 4 * WidthNumber_ - 1);
    CharCursorY_ = std::min<int32_t>(CharCursorY_, 4 * HeightNumber_ - 1);
  } else {
    CursorOnX_ = CursorOnY_ = 0;
    L5CursorOnX_ = L5CursorOnY_ = 0;
    CharCursorX_ = CharCursorY_ = 0;
  }
  ChangedOnTile_ = false;
}

}  // namespace velna
