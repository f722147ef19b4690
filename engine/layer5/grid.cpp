/*
 * Builds a view's grids and holds the setters through which its cells change. MakeGrids sizes the
 * tile records, the fine grid and the map's pixel size together, and both the empty map and the
 * tile picker are made through it, then refresh the print position and the visible surface. The
 * setters for layers 1 to 3 clamp the tile number and then report to the host, while layer 5 and
 * tags go straight into the fine grid without a report.
 */
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {

namespace {
// The one view whose cells the editor's navigator must not follow.
constexpr std::string_view kTemplateViewID = "템플릿";
}  // namespace

void clsLayer5::MakeGrids(int32_t width, int32_t height, bool with_fine_grid,
                          std::vector<TileRecord>* tiles) {
  WidthNumber_ = static_cast<int16_t>(width);
  HeightNumber_ = static_cast<int16_t>(height);
  GridWidth_ = width;
  GridHeight_ = height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The caller's records are taken over only when their count fits the new grid; otherwise they
  // are left alone and the map starts blank.
  if (tiles && tiles->size() == count) {
    Tiles_ = std::move(*tiles);
  } else {
    Tiles_.assign(count, TileRecord{});
  }
  // The old grid goes before the new one is made: a big map is not held twice.
  Fine_ = FineGrid();
  if (with_fine_grid) {
    FineWidth_ = 4 * width;
    FineHeight_ = 4 * height;
    Fine_ = FineGrid(FineWidth_, FineHeight_);
  } else {
    FineWidth_ = FineHeight_ = 0;
  }
  // The path search's table belongs to the old grid.
  PathWords_ = {};
  PathRowsY0_ = 0;
  PathRowsY1_ = -1;
  MapPixelWidth_ = TileWidth_ * width;
  MapPixelHeight_ = TileWidth_ * height;
}

void clsLayer5::MakeEmptyTiles(int16_t vWidth, int16_t vHeight, int32_t FillIndex) {
  VELNA_EXPECTS(vWidth >= 0 && vHeight >= 0);
  MakeGrids(std::max<int32_t>(vWidth, 0), std::max<int32_t>(vHeight, 0), true);
  if (FillIndex != 0) {
    // Written straight into the records: the fill number is not clamped and the host hears nothing
    // of it.
    for (TileRecord& t : Tiles_) t.Layer1 = static_cast<int16_t>(FillIndex);
  }
  RefreshPrintXY();
  ResizeVisibleSurface();
  // A lone -1 is the form AppendInteger treats as an empty list: the first value replaces it
  // instead of being added behind it.
  BltedCharacters_.assign(1, -1);
}

void clsLayer5::MakeMapchip() {
  const int32_t tw = TileSide();
  const int32_t w = TileSheet_ ? TileSheet_->Width() / tw : 0;
  const int32_t h = TileSheet_ ? TileSheet_->Height() / tw : 0;
  TilesNumber_ = w * h;
  DragWidth(1);
  DragHeight(1);
  // A picker has no fine grid: nothing stands or is tagged on it.
  MakeGrids(w, h, false);
  // Numbers the sheet's tiles row by row from 1, since 0 means no tile. On a sheet 8 tiles wide,
  // cell (3, 1) gets 8 * 1 + 3 + 1 = 12, the number SelectedIndex returns for that cell.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) TileRef(x, y).Layer1 = static_cast<int16_t>(w * y + x + 1);
  RefreshPrintXY();
  ResizeVisibleSurface();
}

void clsLayer5::SetRadius(clsDirectDraw* vSurface, uint8_t vIndex) {
  RadiusSurface_ = vSurface;
  RadiusIndex_ = vIndex;
}

// Brings a tile number into the range of the image position table, from 0 to its last entry. With
// an empty table every number becomes 0.
int16_t clsLayer5::ClampTileIndex(int16_t value) const {
  const auto last = static_cast<int32_t>(TileImageX_.size()) - 1;
  return static_cast<int16_t>(std::clamp<int32_t>(value, 0, std::max(last, 0)));
}

void clsLayer5::CellChanged(uint8_t layer, int32_t X, int32_t Y, bool SkipRefresh) {
  if (vID_ == kTemplateViewID || !host_.OnLayerCellChanged) return;
  host_.OnLayerCellChanged(layer, static_cast<int16_t>(X), static_cast<int16_t>(Y), SkipRefresh, 0);
}

void clsLayer5::SetLayer1(int32_t X, int32_t Y, int16_t NewValue, bool SkipRefresh) {
  TileRef(X, Y).Layer1 = ClampTileIndex(NewValue);
  CellChanged(1, X, Y, SkipRefresh);
}

void clsLayer5::SetLayer2(int32_t X, int32_t Y, int16_t NewValue, uint8_t BltType,
                          bool SkipRefresh, bool SkipTerrain) {
  const int16_t v = ClampTileIndex(NewValue);
  switch (BltType) {
    case 0: TileRef(X, Y).Layer2A = v; break;
    case 1: TileRef(X, Y).Layer2B = v; break;
    case 2: TileRef(X, Y).Layer2C = v; break;
    default: break;  // sets nothing, but the hook still runs
  }
  // SkipTerrain silences the host altogether, whereas SkipRefresh is only passed on to it.
  if (!SkipTerrain) CellChanged(2, X, Y, SkipRefresh);
}

void clsLayer5::SetLayer3(int32_t X, int32_t Y, int16_t NewValue, bool SkipRefresh) {
  TileRef(X, Y).Layer3 = ClampTileIndex(NewValue);
  CellChanged(3, X, Y, SkipRefresh);
}

// A coordinate of -1 stands for the current selection, each axis on its own. In a view 8 wide, (3,
// 1) gives 12, or 11 when StartZero is set.
int32_t clsLayer5::SelectedIndex(bool StartZero, int32_t SpecX, int32_t SpecY) const {
  const int32_t x = SpecX == -1 ? SelectedX_ : SpecX;
  const int32_t y = SpecY == -1 ? SelectedY_ : SpecY;
  const int32_t index = WidthNumber_ * y + x + 1;
  return StartZero ? index - 1 : index;
}

void clsLayer5::SetLayer5(int32_t X, int32_t Y, uint8_t NewValue) {
  InFineGrid(2 * X + 1, 2 * Y + 1);
  Fine_.SetHalfLayer5(X, Y, NewValue);
}

void clsLayer5::SetTileTag(int32_t X, int32_t Y, int16_t NewValue) {
  // Compared in half-tile cells: a far-off position from a map file must not overflow.
  if (X < 0 || Y < 0 || X >= FineWidth_ / 2 || Y >= FineHeight_ / 2) return;
  Fine_.SetHalfTag(X, Y, NewValue);
}

size_t clsLayer5::MapBytes() const {
  return Tiles_.capacity() * sizeof(TileRecord) + Fine_.Bytes() + PathWords_.capacity() * sizeof(PathWord);
}

}  // namespace velna
