/*
 * Paints the map's tile sheet from plain shapes. Every painter finds a tile's corner from its
 * 1-based number through TileX and TileY and draws straight onto the shared canvas, which starts
 * out filled with the key colour. The floor painter runs twice, once with outdoor colours and once
 * with cave colours on a one-row canvas that is then pasted into place. Within a tile the order of
 * calls matters, because later shapes cover earlier ones.
 */
#include "tools/demo/tile_art.h"

#include "tools/demo/demo_palette.h"

namespace velna::demo {
namespace {

using namespace colour;

// The colours the floor painter needs, so that outdoor and cave floors share their shapes.
// FloorsOf fills the fields by position: a change of order here must be made in both of its lists.
struct Floors {
  uint8_t grass, grass_dark, grass_light, dirt, dirt_dark, stone, stone_dark, water, water_light,
      sand, wood, wood_dark;
};

Floors FloorsOf(bool cave) {
  if (cave) {
    return {Grey(6), Grey(3), Grey(9), Cube(2, 1, 1), Cube(1, 1, 0), Grey(8), Grey(4),
            Cube(0, 1, 2), Cube(0, 2, 3), Cube(2, 2, 1), kWoodDark, Cube(1, 0, 0)};
  }
  return {colour::kGrass, kGrassDark, kGrassLight, kDirt, kDirtDark, kStone, kStoneDark,
          colour::kWater, kWaterLight, Cube(5, 4, 3), kWood, kWoodDark};
}

// Top-left corner of tile k (1-based) on the sheet.
int32_t TileX(int16_t k) { return ((k - 1) % kSheetColumns) * kTileSide; }
// Numbers run along the rows: tile kSheetColumns is the last of the first row, and kSheetColumns +
// 1 starts the second at y = kTileSide.
int32_t TileY(int16_t k) { return ((k - 1) / kSheetColumns) * kTileSide; }

// Counts on the floor tiles lying in the sheet's first row: many details below use y without
// TileY, and the cave canvas is just one row high.
void DrawFloors(Canvas& c, const Floors& f) {
  // The fill covers the whole tile, so base has to come before a tile's details.
  auto base = [&](int16_t k, uint8_t fill, uint8_t speck, uint32_t seed) {
    c.Fill(TileX(k), TileY(k), kTileSide, kTileSide, fill);
    c.Speckle(TileX(k), TileY(k), kTileSide, kTileSide, speck, 90, seed);
  };
  base(tile::kGrass, f.grass, f.grass_dark, 1);
  c.Speckle(TileX(tile::kGrass), 0, kTileSide, kTileSide, f.grass_light, 40, 2);
  base(tile::kFlowerGrass, f.grass, f.grass_dark, 3);
  // An offset is at most 4 + 23 = 27, so the white dot at x + 1 stays inside the tile.
  for (int i = 0; i < 5; ++i) {
    int32_t x = TileX(tile::kFlowerGrass) + 4 + static_cast<int32_t>(Scatter(i, 0, 7) % 24);
    int32_t y = 4 + static_cast<int32_t>(Scatter(i, 1, 7) % 24);
    c.Dot(x, y, i % 2 ? kYellow : kPink);
    c.Dot(x + 1, y, kWhite);
  }
  base(tile::kPath, f.dirt, f.dirt_dark, 4);
  base(tile::kCobble, f.stone, f.stone_dark, 5);
  // Courses are 8 pixels high with joints 16 apart, shifted by half a stone from one to the next:
  // 12 and 28 in the first course, 4 and 20 in the second.
  for (int32_t y = 0; y < kTileSide; y += 8) {
    c.Line(TileX(tile::kCobble), TileY(tile::kCobble) + y, TileX(tile::kCobble) + 31,
           TileY(tile::kCobble) + y, f.stone_dark);
    int32_t shift = (y / 8) % 2 ? 4 : 12;
    for (int32_t x = shift; x < kTileSide; x += 16)
      c.Line(TileX(tile::kCobble) + x, y, TileX(tile::kCobble) + x, y + 7, f.stone_dark);
  }
  base(tile::kWater, f.water, f.water_light, 6);
  for (int32_t y = 6; y < kTileSide; y += 10)
    c.Line(TileX(tile::kWater) + 4, y, TileX(tile::kWater) + 14, y, f.water_light);
  base(tile::kSand, f.sand, f.dirt, 8);
  base(tile::kPlanks, f.wood, f.wood_dark, 9);
  // Seams at 7, 15, 23 and 31 close each board at its lower edge, so the last one falls on the
  // tile's bottom row and stacked tiles keep the spacing.
  for (int32_t y = 7; y < kTileSide; y += 8)
    c.Line(TileX(tile::kPlanks), y, TileX(tile::kPlanks) + 31, y, f.wood_dark);
  // The grass colours change places here: the dark one is the ground, the normal one the specks.
  base(tile::kDarkGrass, f.grass_dark, f.grass, 10);
}

// These tiles get no ground fill; what the shapes leave uncovered stays in the key colour.
void DrawObjects(Canvas& c) {
  auto at = [&](int16_t k, int32_t dx, int32_t dy) { return std::pair{TileX(k) + dx, TileY(k) + dy}; };
  // Flat: flowers and pebbles.
  for (int i = 0; i < 6; ++i) {
    auto [x, y] = at(tile::kFlowers, 4 + static_cast<int32_t>(Scatter(i, 2, 11) % 22),
                     4 + static_cast<int32_t>(Scatter(i, 3, 11) % 22));
    // Six flowers share three colours by i % 3: 0 and 3 are red, 1 and 4 yellow, 2 and 5 pink.
    c.Ellipse(x, y, 2, 2, i % 3 == 0 ? kRed : (i % 3 == 1 ? kYellow : kPink));
    c.Dot(x, y, kWhite);
  }
  for (int i = 0; i < 5; ++i) {
    auto [x, y] = at(tile::kPebbles, 4 + static_cast<int32_t>(Scatter(i, 4, 12) % 22),
                     4 + static_cast<int32_t>(Scatter(i, 5, 12) % 22));
    c.Ellipse(x, y, 2, 1, kStoneDark);
  }
  // Standing: bush, trunk, rock, fence, barrel, crate.
  {
    auto [x, y] = at(tile::kBush, 16, 18);
    // The lighter ellipse is smaller and moved up and left, which leaves a dark rim as shade at
    // the lower right. The rock is built the same way.
    c.Ellipse(x, y, 14, 11, kLeafDark);
    c.Ellipse(x - 2, y - 2, 11, 8, kLeaf);
    c.Speckle(x - 10, y - 8, 20, 14, kGrassLight, 60, 13);
  }
  {
    auto [x, y] = at(tile::kTrunk, 11, 0);
    // The trunk starts at the tile's top edge because its crown is on separate tiles, drawn in
    // DrawCeilings.
    c.Fill(x, y, 10, 30, kWoodDark);
    c.Fill(x + 2, y, 3, 30, kWood);
    c.Ellipse(x + 5, y + 29, 9, 3, kWoodDark);
  }
  {
    auto [x, y] = at(tile::kRock, 16, 19);
    c.Ellipse(x, y, 13, 11, kStoneDark);
    c.Ellipse(x - 3, y - 3, 8, 6, kStone);
  }
  {
    auto [x, y] = at(tile::kFence, 0, 0);
    // The rails run the full 32 pixels so that fence tiles side by side join up; the posts keep 3
    // pixels from either edge.
    c.Fill(x, y + 10, 32, 4, kWood);
    c.Fill(x, y + 20, 32, 4, kWood);
    c.Fill(x + 3, y + 6, 5, 24, kWoodDark);
    c.Fill(x + 24, y + 6, 5, 24, kWoodDark);
  }
  {
    auto [x, y] = at(tile::kBarrel, 16, 16);
    c.Ellipse(x, y, 11, 14, kWood);
    c.Fill(x - 11, y - 6, 23, 2, kWoodDark);
    c.Fill(x - 11, y + 6, 23, 2, kWoodDark);
  }
  {
    auto [x, y] = at(tile::kCrate, 3, 5);
    c.Fill(x, y, 26, 24, kWood);
    c.Frame(x, y, 26, 24, kWoodDark);
    // The diagonals end at + 25 and + 23, the last pixels of a 26 x 24 box.
    c.Line(x, y, x + 25, y + 23, kWoodDark);
    c.Line(x + 25, y, x, y + 23, kWoodDark);
  }
}

// The sizes here are literals for a 32-pixel tile and do not follow kTileSide.
void DrawBuildings(Canvas& c) {
  auto wall = [&](int16_t k) {
    int32_t x = TileX(k), y = TileY(k);
    c.Fill(x, y, 32, 32, Cube(4, 4, 3));
    for (int32_t j = 0; j < 32; j += 8) c.Line(x, y + j, x + 31, y + j, Cube(3, 3, 2));
    c.Fill(x, y + 28, 32, 4, kStoneDark);
  };
  // The wall goes down first for the window and the door too, since it repaints the whole tile.
  wall(tile::kWall);
  wall(tile::kWindowWall);
  c.Fill(TileX(tile::kWindowWall) + 8, TileY(tile::kWindowWall) + 6, 16, 14, kCyan);
  c.Frame(TileX(tile::kWindowWall) + 8, TileY(tile::kWindowWall) + 6, 16, 14, kWoodDark);
  c.Line(TileX(tile::kWindowWall) + 16, TileY(tile::kWindowWall) + 6, TileX(tile::kWindowWall) + 16,
         TileY(tile::kWindowWall) + 19, kWoodDark);
  wall(tile::kDoor);
  c.Fill(TileX(tile::kDoor) + 7, TileY(tile::kDoor) + 4, 18, 28, kWoodDark);
  // The leaf is inset 2 pixels at the left, right and top but not at the bottom, so the door
  // reaches the ground through the wall's stone foot.
  c.Fill(TileX(tile::kDoor) + 9, TileY(tile::kDoor) + 6, 14, 26, kWood);
  c.Dot(TileX(tile::kDoor) + 20, TileY(tile::kDoor) + 18, kGold);
  {
    int32_t x = TileX(tile::kWell) + 16, y = TileY(tile::kWell) + 18;
    c.Ellipse(x, y, 14, 11, kStoneDark);
    c.Ellipse(x, y - 2, 10, 7, kNavy);
    c.Fill(x - 13, y - 16, 3, 14, kWoodDark);
    c.Fill(x + 11, y - 16, 3, 14, kWoodDark);
    // 27 pixels wide, the beam spans exactly from the left post's outer edge at x - 13 to the
    // right one's at x + 13.
    c.Fill(x - 13, y - 17, 27, 3, kWood);
  }
  {
    int32_t x = TileX(tile::kLamp), y = TileY(tile::kLamp);
    c.Fill(x + 14, y + 6, 4, 26, Grey(4));
    c.Ellipse(x + 16, y + 6, 6, 5, kYellow);
    c.Ellipse(x + 16, y + 6, 3, 2, kWhite);
  }
  {
    int32_t x = TileX(tile::kSign), y = TileY(tile::kSign);
    c.Fill(x + 14, y + 14, 4, 18, kWoodDark);
    // The board covers rows 4 to 17 and so hides the top of the post, which starts at row 14.
    c.Fill(x + 3, y + 4, 26, 14, kWood);
    c.Frame(x + 3, y + 4, 26, 14, kWoodDark);
    c.Line(x + 7, y + 9, x + 24, y + 9, kWoodDark);
    c.Line(x + 7, y + 13, x + 20, y + 13, kWoodDark);
  }
  {
    int32_t x = TileX(tile::kChest), y = TileY(tile::kChest);
    c.Fill(x + 4, y + 10, 24, 18, kWood);
    // The lid covers the body's top four rows and ends at row 13; the lock begins right below it.
    c.Fill(x + 4, y + 8, 24, 6, kWoodDark);
    c.Fill(x + 14, y + 14, 4, 5, kGold);
  }
  {
    int32_t x = TileX(tile::kCliff), y = TileY(tile::kCliff);
    // A cliff fills its whole tile, so no key colour is left between neighbouring ones.
    c.Fill(x, y, 32, 32, kStoneDark);
    c.Speckle(x, y, 32, 32, kStone, 180, 21);
    c.Speckle(x, y, 32, 32, kOutline, 60, 22);
  }
}

// A standing stone with a glowing rune, where the game is saved: a stone, not a sign, and
// of a slate blue that stands out on the market's grey cobbles.
void DrawProps(Canvas& c) {
  const int32_t x = TileX(tile::kRuneStone), y = TileY(tile::kRuneStone);
  const uint8_t slate = Cube(2, 2, 3), slate_light = Cube(3, 3, 4);
  c.Ellipse(x + 16, y + 29, 13, 3, Grey(2));
  c.Ellipse(x + 16, y + 16, 11, 15, kOutline);
  // One pixel less in both radii than the ellipse beneath it, which leaves a dark outline.
  c.Ellipse(x + 16, y + 16, 10, 14, slate);
  c.Ellipse(x + 14, y + 13, 7, 10, slate_light);
  c.Speckle(x + 7, y + 3, 18, 26, slate, 90, 41);
  // Two passes make the strokes two pixels thick: dx moves the upright sideways and the crossbars
  // down.
  for (int32_t dx : {0, 1}) {
    c.Line(x + 15 + dx, y + 6, x + 15 + dx, y + 23, kCyan);
    c.Line(x + 10, y + 10 + dx, x + 21, y + 10 + dx, kCyan);
    c.Line(x + 11, y + 17 + dx, x + 20, y + 17 + dx, kCyan);
  }
  c.Dot(x + 15, y + 6, kWhite);
  c.Dot(x + 16, y + 10, kWhite);
}

void DrawCeilings(Canvas& c) {
  // The tree crown is one picture two tiles high, cut into its upper and lower tile.
  Canvas crown(kTileSide, 2 * kTileSide, kKey);
  // The ellipse reaches from about row 6 to row 62, across the cut at 32; drawing it in one piece
  // makes the two halves meet.
  crown.Ellipse(16, 34, 15, 28, kLeafDark);
  crown.Ellipse(13, 30, 11, 21, kLeaf);
  crown.Speckle(4, 10, 22, 44, kGrassLight, 50, 31);
  crown.Speckle(4, 10, 24, 50, kLeafDark, 60, 32);
  c.Paste(crown, 0, 0, kTileSide, kTileSide, TileX(tile::kCrownTop), TileY(tile::kCrownTop));
  c.Paste(crown, 0, kTileSide, kTileSide, kTileSide, TileX(tile::kCrownBottom), TileY(tile::kCrownBottom));
  // The flags choose the dark edges, drawn after the shingle lines to cover their ends. There is
  // no flag for a bottom edge, so an upper roof row runs on into the one below.
  auto roof = [&](int16_t k, bool left, bool right, bool top) {
    int32_t x = TileX(k), y = TileY(k);
    c.Fill(x, y, 32, 32, kRoof);
    for (int32_t j = 3; j < 32; j += 6) c.Line(x, y + j, x + 31, y + j, kRoofDark);
    if (left) c.Fill(x, y, 3, 32, kRoofDark);
    if (right) c.Fill(x + 29, y, 3, 32, kRoofDark);
    if (top) c.Fill(x, y, 32, 3, kRoofDark);
  };
  roof(tile::kRoofLeft, true, false, false);
  // Without side edges, a middle tile can be repeated to make a roof of the width wanted.
  roof(tile::kRoofMiddle, false, false, false);
  roof(tile::kRoofRight, false, true, false);
  roof(tile::kRoofTopLeft, true, false, true);
  roof(tile::kRoofTopMiddle, false, false, true);
  roof(tile::kRoofTopRight, false, true, true);
}

}  // namespace

Canvas MakeTileSheet() {
  Canvas c(kSheetColumns * kTileSide, kSheetRows * kTileSide, colour::kKey);
  DrawFloors(c, FloorsOf(false));
  // The cave's floors are drawn like the outdoor ones, then moved to their own row.
  Canvas cave(kSheetColumns * kTileSide, kTileSide, colour::kKey);
  DrawFloors(cave, FloorsOf(true));
  // Only the row comes from kCaveFloor; the paste starts at x 0, so a cave floor keeps the column
  // of its outdoor counterpart.
  c.Paste(cave, 0, 0, cave.Width(), kTileSide, 0, TileY(tile::kCaveFloor));
  DrawObjects(c);
  DrawBuildings(c);
  DrawCeilings(c);
  DrawProps(c);
  return c;
}

}  // namespace velna::demo
