#include "tools/demo/item_art.h"

#include <array>
#include <utility>

#include "tools/demo/demo_palette.h"

namespace velna::demo {
namespace {

using namespace colour;

constexpr int32_t kIconSide = 16, kIconsPerRow = 6;
constexpr int32_t kPictureSide = 64, kPicturesPerRow = 8;
constexpr int32_t kGrid = 16;  // every look is drawn on a 16 x 16 grid

// Draws on the 16 x 16 grid of one cell, each grid step `scale` pixels: the icon at 1, the
// picture at 4, so both show the same thing.
struct Pen {
  Canvas& c;
  int32_t x, y, scale;

  void Box(int32_t a, int32_t b, int32_t w, int32_t h, uint8_t k) const {
    c.Fill(x + a * scale, y + b * scale, w * scale, h * scale, k);
  }
  void Dot(int32_t a, int32_t b, uint8_t k) const { Box(a, b, 1, 1, k); }
  // A line as wide as one grid step.
  void Stroke(int32_t a1, int32_t b1, int32_t a2, int32_t b2, uint8_t k) const {
    for (int32_t dy = 0; dy < scale; ++dy)
      for (int32_t dx = 0; dx < scale; ++dx)
        c.Line(x + a1 * scale + dx, y + b1 * scale + dy, x + a2 * scale + dx, y + b2 * scale + dy, k);
  }
  void Blob(int32_t a, int32_t b, int32_t rx, int32_t ry, uint8_t k) const {
    c.Ellipse(x + a * scale + scale / 2, y + b * scale + scale / 2, rx * scale, ry * scale, k);
  }
  // A ring: the blob with its middle cut out to the colour key.
  void Ring(int32_t a, int32_t b, int32_t r, int32_t hole, uint8_t k) const {
    Blob(a, b, r, r, k);
    Blob(a, b, hole, hole, kKey);
  }
};

// A flask's glass neck and cork.
void FlaskNeck(const Pen& p) {
  p.Box(6, 2, 4, 4, kCyan);
  p.Box(5, 1, 6, 2, kWood);
}

void Flask(const Pen& p, uint8_t tone) {
  p.Blob(8, 10, 5, 5, tone);
  FlaskNeck(p);
  p.Dot(6, 8, kWhite);
}

// A wide flask with a gold band: the big potion.
void BigFlask(const Pen& p) {
  p.Blob(8, 10, 7, 5, kRed);
  p.Box(1, 10, 15, 1, kGold);
  FlaskNeck(p);
  p.Dot(4, 8, kWhite);
}

// A worn blade, two steps wide so it shows on a dark list, with spots of rust.
void OldSword(const Pen& p) {
  p.Stroke(5, 10, 13, 2, Grey(17));
  p.Stroke(6, 10, 13, 3, Grey(10));
  p.Dot(9, 6, kDirt);
  p.Dot(11, 5, kDirt);
  p.Stroke(3, 8, 7, 12, kDirt);
  p.Stroke(4, 11, 2, 13, kWood);
}

void IronSword(const Pen& p) {
  p.Stroke(5, 10, 14, 1, Grey(21));
  p.Stroke(6, 10, 14, 2, Grey(15));
  p.Stroke(2, 9, 6, 13, kGold);
  p.Stroke(3, 12, 1, 14, kWoodDark);
  p.Dot(1, 14, kGold);
}

void Spear(const Pen& p) {
  p.Stroke(2, 14, 10, 6, kWood);
  p.Stroke(3, 14, 10, 7, kWoodDark);
  p.Blob(11, 4, 2, 2, Grey(16));
  p.Stroke(11, 5, 14, 1, Grey(21));
}

// A bow drawn as a ")" with its string.
void Bow(const Pen& p) {
  p.Blob(4, 8, 7, 7, kWood);
  p.Blob(4, 8, 5, 6, kKey);
  p.Box(0, 0, 5, kGrid, kKey);
  p.Stroke(5, 2, 5, 14, kWhite);
  p.Box(10, 7, 2, 3, kWoodDark);
}

// Three arrows tied together, heads up.
void Arrows(const Pen& p) {
  for (int32_t a : {4, 8, 12}) {
    p.Box(a, 4, 1, 9, kWood);
    p.Box(a - 1, 2, 3, 2, Grey(18));
    p.Dot(a, 1, Grey(18));
    p.Dot(a - 1, 13, kRed);
    p.Dot(a + 1, 13, kRed);
    p.Dot(a, 14, kRed);
  }
  p.Box(3, 9, 11, 1, kWoodDark);
}

void Tunic(const Pen& p, uint8_t tone, uint8_t shade) {
  p.Box(4, 3, 8, 11, tone);
  p.Box(2, 3, 3, 5, tone);
  p.Box(11, 3, 3, 5, tone);
  p.Box(6, 3, 4, 2, kKey);
  p.Box(4, 10, 8, 1, shade);
}

void LeatherArmour(const Pen& p) {
  Tunic(p, kWood, kWoodDark);
  p.Dot(8, 10, kGold);
}

void IronArmour(const Pen& p) {
  Tunic(p, Grey(14), Grey(8));
  p.Box(5, 6, 2, 3, Grey(21));
  for (int32_t a : {5, 10}) p.Dot(a, 12, kGold);
}

void CopperRing(const Pen& p) {
  p.Ring(8, 9, 5, 3, kOrange);
  p.Blob(8, 4, 1, 1, kRed);
}

// A silver band with a glowing stone: the lamp ring.
void SightRing(const Pen& p) {
  p.Ring(8, 10, 4, 2, Grey(19));
  p.Blob(8, 5, 2, 2, kYellow);
  p.Dot(8, 5, kWhite);
  for (auto [a, b] : {std::pair{4, 3}, {12, 3}, {8, 0}, {3, 6}, {13, 6}}) p.Dot(a, b, kYellow);
}

void Necklace(const Pen& p) {
  p.Blob(8, 5, 6, 7, kGold);
  p.Blob(8, 5, 5, 6, kKey);
  p.Blob(8, 12, 2, 2, kBlue);
  p.Dot(7, 11, kWhite);
}

void Amulet(const Pen& p) {
  p.Stroke(8, 0, 8, 3, kWoodDark);
  p.Blob(8, 9, 5, 6, kPurple);
  p.Blob(8, 9, 2, 3, kYellow);
}

void CaveKey(const Pen& p) {
  p.Ring(4, 7, 3, 1, kGold);
  p.Box(7, 7, 8, 1, kGold);
  p.Box(12, 8, 1, 3, kGold);
  p.Box(14, 8, 1, 2, kGold);
  p.Dot(9, 7, kDirtDark);  // rust
}

// A folded sheet with a red road to a cross.
void TownMap(const Pen& p) {
  const uint8_t paper = Cube(5, 5, 3), fold = Cube(4, 4, 2);
  p.Box(1, 3, 14, 10, paper);
  p.Box(5, 3, 1, 10, fold);
  p.Box(10, 3, 1, 10, fold);
  p.Stroke(2, 11, 7, 6, kRed);
  p.Stroke(7, 6, 12, 8, kRed);
  p.Dot(12, 7, kDarkRed);
  p.Dot(13, 8, kDarkRed);
}

void Pebble(const Pen& p) {
  p.Blob(8, 10, 6, 3, kStoneDark);
  p.Blob(8, 9, 5, 3, kStone);
  p.Blob(6, 8, 2, 1, Grey(20));
}

// What the skills' icons were from the start: a round stone of the skill's tone.
void SkillStone(const Pen& p, uint8_t tone) {
  p.Blob(8, 8, 6, 6, tone);
  p.Dot(6, 5, kWhite);
}

// The look of number n, drawn with the pen; false for a number with no look.
bool DrawLook(const Pen& p, int16_t n) {
  switch (n) {
    case item_look::kRedPotion: Flask(p, kRed); break;
    case item_look::kOldSword: OldSword(p); break;
    case item_look::kSpear: Spear(p); break;
    case item_look::kLeatherArmour: LeatherArmour(p); break;
    case item_look::kCopperRing: CopperRing(p); break;
    case item_look::kNecklace: Necklace(p); break;
    case item_look::kAmulet: Amulet(p); break;
    case item_look::kCaveKey: CaveKey(p); break;
    case item_look::kBluePotion: Flask(p, kBlue); break;
    case item_look::kPracticeBow: Bow(p); break;
    case item_look::kSightRing: SightRing(p); break;
    case item_look::kArrows: Arrows(p); break;
    case item_look::kTownMap: TownMap(p); break;
    case item_look::kPebble: Pebble(p); break;
    case item_look::kIronSword: IronSword(p); break;
    case item_look::kIronArmour: IronArmour(p); break;
    case item_look::kBigPotion: BigFlask(p); break;
    default: return false;
  }
  return true;
}

// Every look on one sheet of `per_row` cells of `side` pixels; number n in cell n - 1.
Canvas Sheet(int32_t side, int32_t per_row, bool with_skills) {
  const int32_t rows = (item_look::kLast + per_row - 1) / per_row;
  Canvas c(per_row * side, rows * side, kKey);
  for (int16_t n = 1; n <= item_look::kLast; ++n) {
    // Each on a cell of its own first, so nothing spills into a neighbour.
    Canvas cell(side, side, kKey);
    const Pen p{cell, 0, 0, side / kGrid};
    if (!DrawLook(p, n) && with_skills && n >= item_look::kFirstSkillIcon && n <= item_look::kLastSkillIcon) {
      constexpr std::array<uint8_t, 3> tones = {kOrange, kCyan, kYellow};
      SkillStone(p, tones[static_cast<size_t>(n - item_look::kFirstSkillIcon)]);
    }
    c.Paste(cell, 0, 0, side, side, (n - 1) % per_row * side, (n - 1) / per_row * side);
  }
  return c;
}

}  // namespace

Canvas MakeItemImages() { return Sheet(kPictureSide, kPicturesPerRow, false); }

Canvas MakeItemIcons() { return Sheet(kIconSide, kIconsPerRow, true); }

}  // namespace velna::demo
