/*
 * Moves a rectangle of the map into an AreaRecord, or empties it in place. Both jobs clip the
 * rectangle to the map first, then walk its tiles and handle NPCs separately, by their recorded
 * position. Three grids are in play: tiles, half-tile cells (two a side) for road/wall values and
 * location tags, and fine cells (four a side) for NPCs. Tags and NPC numbers are list index + 1,
 * so zero or less means nothing there. Copying leaves the map's tiles and lists alone but, like
 * clearing, resets the NPC selection.
 */
#include "editor/mapeditor/areas/area_capture.h"

#include <algorithm>
#include <vector>

#include "editor/shell/editor_context.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/templates/area_record.h"

namespace velna::editor {

namespace {

// The numbers (index + 1) of the NPCs whose body has a fine cell in the tiles [x0, x1) ×
// [y0, y1), in list order. Taken from the records, not from the view's cell marks: the view
// marks only shown characters, and the NPCs are hidden outside the character tab.
std::vector<int16_t> NPCsIn(const EditorState& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  std::vector<int16_t> numbers;
  // Tiles become fine cells at four a side: tiles [2, 4) are cells [8, 16). Widened to 64 bits so
  // that the product cannot overflow.
  const int64_t fx0 = int64_t{4} * x0, fy0 = int64_t{4} * y0, fx1 = int64_t{4} * x1, fy1 = int64_t{4} * y1;
  for (int32_t i = 0; i < s.NPCCount && static_cast<size_t>(i) < s.NPCs.size(); ++i) {
    const NPCRecord& n = s.NPCs[static_cast<size_t>(i)];
    const int64_t bx0 = n.X, by0 = n.Y;
    // A body without a size still takes one cell, so an NPC of width 0 at X 15 counts as [15, 16)
    // and is inside [8, 16), while one at 16 is not.
    const int64_t bx1 = bx0 + std::max<int64_t>(n.WidthArea, 1), by1 = by0 + std::max<int64_t>(n.HeightArea, 1);
    if (bx1 > fx0 && bx0 < fx1 && by1 > fy0 && by0 < fy1) numbers.push_back(static_cast<int16_t>(i + 1));
  }
  return numbers;
}

// The part of a W × H rectangle at (X, Y) that lies on the map, as tile ranges [x0, x1) [y0, y1).
struct OnMap {
  int32_t x0, y0, x1, y1;
};
// With X = -2 and W = 5 the range is [0, 3). A rectangle wholly off the map gives an end at or
// before its start, so the callers' tile loops do not run.
OnMap Clip(const clsLayer5& map, int32_t X, int32_t Y, int32_t W, int32_t H) {
  return {std::max(X, 0), std::max(Y, 0), std::min<int32_t>(X + std::max(W, 0), map.WidthNumber()),
          std::min<int32_t>(Y + std::max(H, 0), map.HeightNumber())};
}

}  // namespace

void CopyLocationToBuffer(EditorContext& ctx, AreaRecord& Rec, int32_t X, int32_t Y, int32_t RelX, int32_t RelY) {
  EditorState& s = ctx.State;
  const int16_t t = s.MapLayer().GetTileTag(X, Y, 2);
  // The tag is checked against both the count and the list's real length, since it is used as an
  // index just below.
  if (t <= 0 || t > s.LocationCount || static_cast<size_t>(t) > s.Engine.Locations.size()) return;
  // An area without locations holds one placeholder entry. The first real location overwrites it
  // and later ones are appended; back() is the new entry either way, as long as the placeholder
  // stood alone.
  if (Rec.HasLocations() || Rec.AreaLocations.empty())
    Rec.AreaLocations.push_back(s.Engine.Locations[static_cast<size_t>(t - 1)]);
  else
    Rec.AreaLocations.front() = s.Engine.Locations[static_cast<size_t>(t - 1)];
  Rec.AreaLocations.back().X = RelX;
  Rec.AreaLocations.back().Y = RelY;
}

void CopyAreaToBuffer(EditorContext& ctx, AreaRecord& Rec, int32_t X, int32_t Y, int32_t W, int32_t H) {
  EditorState& s = ctx.State;
  const clsLayer5& map = s.MapLayer();
  W = std::max(W, 0);
  H = std::max(H, 0);
  Rec.Width = W;
  Rec.Height = H;
  for (auto* g : {&Rec.Layer1, &Rec.Layer2A, &Rec.Layer2B, &Rec.Layer2C, &Rec.Layer3}) g->Dim(W, H);
  Rec.Layer5.Dim(2 * W, 2 * H);
  Rec.AreaLocations.assign(1, AreaRecord::NoAreaLocation());
  ctx.Calls.ClearNPCSelection(ctx);

  auto l1 = Rec.Layer1.MutableCells();
  auto l2a = Rec.Layer2A.MutableCells();
  auto l2b = Rec.Layer2B.MutableCells();
  auto l2c = Rec.Layer2C.MutableCells();
  auto l3 = Rec.Layer3.MutableCells();
  auto l5 = Rec.Layer5.MutableCells();
  const OnMap on = Clip(map, X, Y, W, H);
  for (int32_t y = on.y0; y < on.y1; ++y) {
    for (int32_t x = on.x0; x < on.x1; ++x) {
      const int32_t i = x - X, j = y - Y;
      // The index counts from the rectangle's own corner, not from the clipped one: with X = -2
      // and W = 5, map column 0 lands in column 2, and columns 0 and 1 keep what Dim left there.
      const size_t k = static_cast<size_t>(j) * static_cast<size_t>(W) + static_cast<size_t>(i);
      l1[k] = map.GetLayer1(x, y);
      l2a[k] = map.GetLayer2A(x, y);
      l2b[k] = map.GetLayer2B(x, y);
      l2c[k] = map.GetLayer2C(x, y);
      l3[k] = map.GetLayer3(x, y);
      // The road/wall grid is 2 * W wide. With W = 5, tile (1, 0) fills cells 2 and 3 of the first
      // row and 12 and 13 of the flat list.
      for (int32_t b = 0; b < 2; ++b)
        for (int32_t a = 0; a < 2; ++a)
          l5[static_cast<size_t>(2 * j + b) * static_cast<size_t>(2 * W) + static_cast<size_t>(2 * i + a)] =
              map.GetLayer5(2 * x + a, 2 * y + b);
      for (int32_t hy = 2 * y; hy <= 2 * y + 1; ++hy)
        for (int32_t hx = 2 * x; hx <= 2 * x + 1; ++hx) CopyLocationToBuffer(ctx, Rec, hx, hy, hx - 2 * X, hy - 2 * Y);
    }
  }

  Rec.AreaNPCs.clear();
  for (int16_t n : NPCsIn(s, on.x0, on.y0, on.x1, on.y1)) {
    if (static_cast<size_t>(n) > s.NPCs.size()) continue;
    NPCRecord npc = s.NPCs[static_cast<size_t>(n - 1)];
    // May go negative: an NPC at 7 with width 3 reaches into an area starting at tile 2 (fine cell
    // 8) and is stored at -1.
    npc.X -= 4 * X;
    npc.Y -= 4 * Y;
    Rec.AreaNPCs.push_back(std::move(npc));
  }
  // The list is left with a placeholder rather than empty, as the location list is.
  if (Rec.AreaNPCs.empty()) Rec.AreaNPCs.assign(1, AreaRecord::NoAreaNPC());
  s.SelectedNPCs.assign(1, -1);
}

void ClearMapArea(EditorContext& ctx, int32_t X, int32_t Y, int32_t W, int32_t H) {
  EditorState& s = ctx.State;
  clsLayer5& map = s.MapLayer();
  ctx.Calls.ClearNPCSelection(ctx);
  const OnMap on = Clip(map, X, Y, W, H);
  // Found before anything is removed and handed over in one call at the end, because the numbers
  // are positions in the NPC list and hold only while that list is unchanged.
  const std::vector<int16_t> found = NPCsIn(s, on.x0, on.y0, on.x1, on.y1);
  for (int32_t y = on.y0; y < on.y1; ++y) {
    for (int32_t x = on.x0; x < on.x1; ++x) {
      map.SetLayer1(x, y, 0, true);
      for (uint8_t b = 0; b < 3; ++b) map.SetLayer2(x, y, 0, b, true, false);
      map.SetLayer3(x, y, 0, true);
      map.SetLayer5(2 * x, 2 * y, 0);
      map.SetLayer5(2 * x + 1, 2 * y, 0);
      map.SetLayer5(2 * x, 2 * y + 1, 0);
      map.SetLayer5(2 * x + 1, 2 * y + 1, 0);
      for (int32_t hy = 2 * y; hy <= 2 * y + 1; ++hy)
        for (int32_t hx = 2 * x; hx <= 2 * x + 1; ++hx) {
          // Removing a location re-tags the later ones at once, so each cell is read afresh.
          const int16_t t = map.GetTileTag(hx, hy, 2);
          // The tag is index + 1, RemoveLocation takes the index.
          if (t > 0) ctx.Calls.RemoveLocation(ctx, t - 1);
        }
    }
  }
  if (!found.empty()) ctx.Calls.RemoveMapCharacters(ctx, found);
  ctx.Calls.RedrawNavigator(ctx);
  s.SelectedNPCs.assign(1, -1);
}

}  // namespace velna::editor
