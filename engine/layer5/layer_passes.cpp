/*
 * Draws a view's floor, ceiling and mark passes onto its visible surface, with BltToTiles choosing
 * the pass. The floor pass also puts the layer 2B and 2C objects on the draw list, because they
 * are drawn later, in depth order with the characters. When its pixels depend on nothing but the
 * tiles, the floor can be restored from a kept copy instead of being drawn again. The passes share
 * the scroll position and clip to the grid through ForEachDrawnTile.
 */
#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/base_tiles_cache.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {
namespace {

// Visits the drawn tiles that lie on the map: column c and row r of the visible surface,
// tile X, Y of the map. WidthNumber and HeightNumber can be let by the host, so the grid
// size bounds what is visited.
template <class Visit>
void ForEachDrawnTile(int32_t draw_x, int32_t draw_y, int32_t cols, int32_t rows, int32_t map_w,
                      int32_t map_h, Visit&& visit) {
  // Clips on the right and bottom only, so the scroll position must not be negative. With 20
  // columns drawn from column 90 of a map 100 wide, last_c is 10; a view scrolled past the edge
  // gives zero or less and visits nothing.
  const int32_t last_c = std::min(cols, map_w - draw_x);
  const int32_t last_r = std::min(rows, map_h - draw_y);
  for (int32_t r = 0; r < last_r; ++r)
    for (int32_t c = 0; c < last_c; ++c) visit(c, r, draw_x + c, draw_y + r);
}

}  // namespace

// Type 1 has no tile pass here and, like any unlisted value, draws nothing.
void clsLayer5::BltToTiles(uint8_t& SrcType, bool vTransparent, bool /*ToDrawObjects*/) {
  switch (SrcType) {
    case 0: BltBaseTiles(vTransparent); break;
    case 2: BltMarkTiles(); break;
    case 3: BltCeilingTiles(vTransparent); break;
    default: break;
  }
}

void clsLayer5::BltBaseTiles(bool vTransparent) {
  clsDirectDraw& surface = GetVisibleSurface();
  const clsDirectDraw& sheet = GetTileImageSurface();
  const int32_t tw = TileWidth_;
  const int32_t map_w = std::min<int32_t>(WidthNumber_, GridWidth_), map_h = std::min<int32_t>(HeightNumber_, GridHeight_);
  auto add_objects = [&](int32_t c, int32_t r, int32_t X, int32_t Y, const TileRecord& t) {
    if (t.Layer2B != 0)
      AddDrawnObject(t.Layer2B, static_cast<int16_t>(c), static_cast<int16_t>(r), static_cast<int16_t>(X),
                     static_cast<int16_t>(Y), 0);
    // The offset of 32 sorts a 2C object one 32-pixel tile lower than a 2B object in the same cell
    // and negates its number. In row 3 the sort lines are 160 and 128.
    if (t.Layer2C != 0)
      AddDrawnObject(t.Layer2C, static_cast<int16_t>(c), static_cast<int16_t>(r), static_cast<int16_t>(X),
                     static_cast<int16_t>(Y), 32);
  };

  // Opaque tiles over no background draw the same pixels from the same tiles.
  BaseTilesCache::Inputs in;
  // A transparent blit or a background picture would let earlier pixels show through, and those
  // are not part of the cache key.
  const bool keepable = !vTransparent && MapBackImage_.empty() && surface.PlainTarget() && surface.Surface() &&
                        sheet.Surface();
  if (keepable) {
    // Same clipping as ForEachDrawnTile, held at zero so the reserve size below cannot come from a
    // negative count.
    const int32_t cols = std::max(0, std::min<int32_t>(DrawWidth_, map_w - DrawX_));
    const int32_t rows = std::max(0, std::min<int32_t>(DrawHeight_, map_h - DrawY_));
    in.target = surface.Surface();
    in.sheet = sheet.Surface();
    in.width = static_cast<int32_t>(std::min<int64_t>(int64_t{cols} * tw, surface.Surface()->Width()));
    in.height = static_cast<int32_t>(std::min<int64_t>(int64_t{rows} * tw, surface.Surface()->Height()));
    // The key starts with tile size, columns and rows, so equal position lists from differently
    // shaped views do not match. Four numbers per tile follow: 20 x 15 tiles make 1203 entries.
    in.places = {tw, cols, rows};
    in.places.reserve(static_cast<size_t>(cols) * static_cast<size_t>(rows) * 4 + 3);
    ForEachDrawnTile(DrawX_, DrawY_, DrawWidth_, DrawHeight_, map_w, map_h, [&](int32_t, int32_t, int32_t X, int32_t Y) {
      const TileRecord& t = Tile(X, Y);
      const bool fill = SkipLayer1_ || t.Layer1 == 0;
      // Sheet positions are compared rather than tile numbers, as they decide which pixels are
      // copied. The pair -1, -1 stands for a black fill in layer 1 and for no tile in layer 2A.
      in.places.push_back(fill ? -1 : GetTileImageX(t.Layer1));
      in.places.push_back(fill ? -1 : GetTileImageY(t.Layer1));
      in.places.push_back(t.Layer2A == 0 ? -1 : GetTileImageX(t.Layer2A));
      in.places.push_back(t.Layer2A == 0 ? -1 : GetTileImageY(t.Layer2A));
    });
    if (BaseTiles_.Restore(*surface.Surface(), in)) {
      // Restoring brings back floor pixels only. The objects must still be listed, or they would
      // be missing from this frame.
      ForEachDrawnTile(DrawX_, DrawY_, DrawWidth_, DrawHeight_, map_w, map_h,
                       [&](int32_t c, int32_t r, int32_t X, int32_t Y) { add_objects(c, r, X, Y, Tile(X, Y)); });
      return;
    }
  }

  ForEachDrawnTile(DrawX_, DrawY_, DrawWidth_, DrawHeight_, map_w, map_h, [&](int32_t c, int32_t r, int32_t X, int32_t Y) {
    const int32_t px = c * tw, py = r * tw;
    const TileRecord& t = Tile(X, Y);
    if (SkipLayer1_ || (t.Layer1 == 0 && MapBackImage_.empty())) {
      surface.BltColorFill(px, py, tw, tw, 0);
    } else if (t.Layer1 != 0) {
      // Tile 0 has no sheet position: the background drawn before shows through.
      surface.BLTFast(sheet, px, py, tw, tw, GetTileImageX(t.Layer1), GetTileImageY(t.Layer1), vTransparent);
    }
    // Drawn with transparency whatever the caller asked for, so layer 1 shows around the overlay.
    if (t.Layer2A != 0)
      surface.BLTFast(sheet, px, py, tw, tw, GetTileImageX(t.Layer2A), GetTileImageY(t.Layer2A), true);
    add_objects(c, r, X, Y, t);
  });
  if (keepable)
    BaseTiles_.Keep(std::move(in));
  else
    BaseTiles_.Forget();
}

void clsLayer5::BltCeilingTiles(bool vTransparent) {
  clsDirectDraw& surface = GetVisibleSurface();
  const clsDirectDraw& sheet = GetTileImageSurface();
  const int32_t tw = TileWidth_;
  ForEachDrawnTile(DrawX_, DrawY_, DrawWidth_, DrawHeight_, std::min<int32_t>(WidthNumber_, GridWidth_),
                   std::min<int32_t>(HeightNumber_, GridHeight_), [&](int32_t c, int32_t r, int32_t X, int32_t Y) {
    const int16_t tile = Tile(X, Y).Layer3;
    if (tile != 0)
      surface.BLTFast(sheet, c * tw, r * tw, tw, tw, GetTileImageX(tile), GetTileImageY(tile), vTransparent);
  });
}

// Marks half-tile cells with 16-pixel pieces from the interface sheet, showing either tags or
// layer 5, not both. A view without a fine grid, such as the tile picker, leaves before any cell
// is read.
void clsLayer5::BltMarkTiles() {
  if (!InterfaceSheet_ || Fine_.Empty()) return;
  clsDirectDraw& surface = GetVisibleSurface();
  const clsDirectDraw& marks = *InterfaceSheet_;
  const int32_t tw = TileWidth_;
  const int32_t map_w = std::min<int32_t>(WidthNumber_, GridWidth_);
  const int32_t map_h = std::min<int32_t>(HeightNumber_, GridHeight_);
  // The half-tile cells of a tile, upper left to lower right, as fine-cell offsets and
  // pixel offsets (16 pixels: every map view has 32-pixel tiles).
  static constexpr int32_t kFine[4][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
  static constexpr int32_t kPixel[4][2] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}};
  // Tag marks leave out the last drawn column and row.
  const int32_t rows = VisibleTileTag_ ? DrawHeight_ - 1 : DrawHeight_;
  const int32_t cols = VisibleTileTag_ ? DrawWidth_ - 1 : DrawWidth_;
  ForEachDrawnTile(DrawX_, DrawY_, cols, rows, map_w, map_h, [&](int32_t c, int32_t r, int32_t X, int32_t Y) {
    const int32_t px = c * tw, py = r * tw;
    for (int q = 0; q < 4; ++q) {
      // One fine cell answers for its half-tile cell, since tag and layer 5 read the same in all
      // four. For tile (3, 2) the lower right quarter reads fine cell (14, 10) and is drawn 16
      // pixels right and down.
      const FineCell cell = Fine(4 * X + kFine[q][0], 4 * Y + kFine[q][1]);
      int32_t src_x = -1;
      if (VisibleTileTag_) {
        if (cell.TileTag != 0) src_x = 16;
      } else if (cell.Layer5 == 1) {
        src_x = 0;
      } else if (cell.Layer5 == 2) {
        src_x = 72;
      }
      // src_x is still -1 for an untagged cell, or for a layer 5 value other than 1 and 2, and
      // nothing is drawn.
      if (src_x >= 0) surface.BLTFast(marks, px + kPixel[q][0], py + kPixel[q][1], 16, 16, src_x, 0, true);
    }
  });
}

}  // namespace velna
