/*
 * Paints animated character sheets from plain shapes. MakeCharacterSheet walks the grid of two
 * lines, four facings and four steps, works out each frame's corner and hands it to the painter
 * for the look's figure. The painters share the canvas and place everything relative to that
 * corner, back to front, so the order of the strokes decides what hides what. Nothing clips a
 * painter to its frame: a shape that reaches too far would show up in the neighbouring one.
 */
#include "tools/demo/character_art.h"

#include <algorithm>

#include "tools/demo/demo_palette.h"

namespace velna::demo {
namespace {

using namespace colour;

// The painters use fixed offsets such as ox + 32 for the middle, so changing this size alone moves
// the frames apart or together without scaling the figures.
constexpr int32_t kFrame = 64;
// The values double as column groups: the sheet loop counts facings from 0 to 3 and passes the
// number straight to the painters.
enum Facing { kSouth = 0, kNorth = 1, kWest = 2, kEast = 3 };

void Person(Canvas& c, int32_t ox, int32_t oy, int facing, int step, bool strike,
            const CharacterLook& look) {
  const int32_t cx = ox + 32;
  // Legs: steps 1 and 3 put one foot forward.
  int32_t left_lift = step == 1 ? 3 : 0;
  int32_t right_lift = step == 3 ? 3 : 0;
  // The hip stays at row 46 while a lifted leg gets shorter from below. Standing, it fills rows 46
  // to 59 with the shoe at 59 to 61; lifted by 3, it ends at row 56 and the shoe sits at 56 to 58.
  c.Fill(cx - 7, oy + 46, 5, 14 - left_lift, kNavy);
  c.Fill(cx + 2, oy + 46, 5, 14 - right_lift, kNavy);
  c.Fill(cx - 8, oy + 59 - left_lift, 7, 3, kOutline);
  c.Fill(cx + 1, oy + 59 - right_lift, 7, 3, kOutline);
  // Body and belt.
  c.Fill(cx - 9, oy + 29, 18, 18, look.body);
  c.Frame(cx - 9, oy + 29, 18, 18, kOutline);
  c.Fill(cx - 9, oy + 41, 18, 2, look.trim);
  // Arms; a strike stretches the arm of the facing out.
  int32_t swing = (step % 2) ? 2 : 0;
  // The arms swing against each other: on even steps the left starts at row 30 and the right at
  // 32, on odd steps the other way round.
  c.Fill(cx - 13, oy + 30 + swing, 4, 13, look.body);
  c.Fill(cx + 9, oy + 30 + (2 - swing), 4, 13, look.body);
  if (strike) {
    // Steps 0 to 3 reach 6, 10, 14 and 18 pixels. At 18 a western arm starts at cx - 31, which is
    // ox + 1, and an eastern one ends just before ox + 63. A reach of 20 would cross into the next
    // frame on either side.
    int32_t reach = 6 + 4 * step;
    switch (facing) {
      case kSouth: c.Fill(cx + 9, oy + 40, 4, reach, kSkin); break;
      case kNorth: c.Fill(cx - 13, oy + 30 - reach, 4, reach, kSkin); break;
      case kWest: c.Fill(cx - 13 - reach, oy + 34, reach, 4, kSkin); break;
      default: c.Fill(cx + 13, oy + 34, reach, 4, kSkin); break;
    }
  }
  // Head, hair and eyes by facing.
  c.Ellipse(cx, oy + 20, 10, 10, kSkin);
  c.Ellipse(cx, oy + 14, 11, 6, look.hair);
  switch (facing) {
    case kSouth:
      c.Fill(cx - 5, oy + 20, 2, 3, kOutline);
      c.Fill(cx + 3, oy + 20, 2, 3, kOutline);
      c.Line(cx - 2, oy + 26, cx + 2, oy + 26, kSkinShade);
      break;
    // Seen from behind, more hair goes over the skin down to row 28, leaving just the last two
    // rows of the head as a neck, and no eyes are drawn.
    case kNorth: c.Ellipse(cx, oy + 19, 10, 9, look.hair); break;
    case kWest:
      c.Ellipse(cx + 4, oy + 18, 7, 8, look.hair);
      c.Fill(cx - 6, oy + 20, 2, 3, kOutline);
      break;
    default:
      c.Ellipse(cx - 4, oy + 18, 7, 8, look.hair);
      c.Fill(cx + 4, oy + 20, 2, 3, kOutline);
      break;
  }
}

void Slime(Canvas& c, int32_t ox, int32_t oy, int facing, int step, bool strike,
           const CharacterLook& look) {
  const int32_t cx = ox + 32;
  int32_t squash = (step % 2) ? 2 : 0;
  int32_t rx = 16 + squash + (strike ? step : 0);
  int32_t ry = 12 - squash;
  // The centre follows the height so that the lowest row stays at oy + 60: ry = 12 puts it at 48
  // and the squashed ry = 10 at 50. The slime flattens on the ground instead of lifting off it.
  int32_t cy = oy + 60 - ry;
  c.Ellipse(cx, cy, rx, ry, look.body);
  c.Ellipse(cx - 5, cy - 5, 5, 3, kWhite);
  int32_t eye_dx = facing == kWest ? -6 : (facing == kEast ? 6 : 0);
  if (facing != kNorth) {
    c.Fill(cx - 6 + eye_dx, cy - 2, 3, 4, look.trim);
    c.Fill(cx + 4 + eye_dx, cy - 2, 3, 4, look.trim);
  }
}

void Bat(Canvas& c, int32_t ox, int32_t oy, int facing, int step, bool strike,
         const CharacterLook& look) {
  const int32_t cx = ox + 32;
  const int32_t cy = oy + 38 - (step % 2) * 3;
  // Rows grow downwards, so -6 raises the wing tips and 4 lowers them. Odd steps raise the body by
  // 3 as well, while the shadow keeps its fixed row, which makes the bat seem to hover.
  int32_t flap = (step % 2) ? -6 : 4;
  c.Line(cx - 6, cy, cx - 24, cy + flap, look.hair);
  c.Line(cx - 6, cy + 1, cx - 22, cy + flap + 4, look.hair);
  c.Fill(cx - 22, cy + std::min(flap, 0), 16, 4, look.hair);
  c.Line(cx + 6, cy, cx + 24, cy + flap, look.hair);
  c.Line(cx + 6, cy + 1, cx + 22, cy + flap + 4, look.hair);
  c.Fill(cx + 6, cy + std::min(flap, 0), 16, 4, look.hair);
  c.Ellipse(cx, cy, 8, 9, look.body);
  if (facing != kNorth) {
    c.Dot(cx - 3, cy - 2, look.trim);
    c.Dot(cx + 3, cy - 2, look.trim);
  }
  if (strike) c.Fill(cx - 2, cy + 8, 4, 2 + 2 * step, kWhite);
  c.Ellipse(cx, oy + 58, 8, 2, kOutline);  // shadow where the body box lies
}

// A straw figure on a pole, arms on a cross-bar; `trim` is what the arms hold (a blade or a
// bow) and sways out in a strike. It stands on the frame's lower middle like the people.
void Scarecrow(Canvas& c, int32_t ox, int32_t oy, int facing, int step, bool strike,
               const CharacterLook& look) {
  const int32_t cx = ox + 32;
  const int32_t sway = (step % 2) ? 1 : -1;
  // The pole goes first because the coat then covers its top four rows, 40 to 43.
  c.Fill(cx - 2, oy + 40, 4, 22, kWoodDark);  // the pole
  c.Fill(cx - 8, oy + 60, 16, 2, kOutline);   // its foot
  // Straw coat and the cross-bar with straw tufts at the ends.
  c.Fill(cx - 10, oy + 28, 20, 16, look.body);
  c.Frame(cx - 10, oy + 28, 20, 16, kOutline);
  c.Fill(cx - 20, oy + 31, 40, 4, kWood);
  c.Fill(cx - 23, oy + 30 + sway, 4, 6, kYellow);
  c.Fill(cx + 19, oy + 30 - sway, 4, 6, kYellow);
  for (int32_t k = 0; k < 4; ++k) c.Line(cx - 8 + 5 * k, oy + 44, cx - 9 + 5 * k, oy + 48, kYellow);
  // What the arms hold; a strike thrusts it towards the facing.
  const int32_t reach = strike ? 1 + step : 0;
  switch (facing) {
    case kSouth: c.Fill(cx + 18, oy + 34, 3, 14 + 2 * reach, look.trim); break;
    case kNorth: c.Fill(cx - 21, oy + 18 - 2 * reach, 3, 14 + 2 * reach, look.trim); break;
    case kWest: c.Fill(cx - 28 - reach, oy + 32, 6 + reach, 3, look.trim); break;
    default: c.Fill(cx + 22, oy + 32, 6 + reach, 3, look.trim); break;
  }
  // A sack head with stitched eyes under a wide hat.
  c.Ellipse(cx, oy + 20, 9, 9, Cube(4, 3, 2));
  if (facing != kNorth) {
    const int32_t dx = facing == kWest ? -3 : (facing == kEast ? 3 : 0);
    c.Line(cx - 5 + dx, oy + 18, cx - 2 + dx, oy + 21, kOutline);
    c.Line(cx - 5 + dx, oy + 21, cx - 2 + dx, oy + 18, kOutline);
    c.Line(cx + 2 + dx, oy + 18, cx + 5 + dx, oy + 21, kOutline);
    c.Line(cx + 2 + dx, oy + 21, cx + 5 + dx, oy + 18, kOutline);
  }
  c.Fill(cx - 14, oy + 12, 28, 3, look.hair);
  c.Fill(cx - 7, oy + 5, 14, 8, look.hair);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<CharacterLook>& DemoCharacterLooks() {
  static const std::vector<CharacterLook> looks = {
      {"hero.bmp", Figure::Person, kBlue, kHair, kGold},
      {"villager.bmp", Figure::Person, Cube(2, 4, 1), Cube(4, 3, 1), kWoodDark},
      {"merchant.bmp", Figure::Person, kPurple, kOutline, kGold},
      {"guard.bmp", Figure::Person, Grey(12), Grey(6), kRed},
      {"elder.bmp", Figure::Person, Cube(4, 4, 4), Grey(20), kDarkRed},
      {"girl.bmp", Figure::Person, kPink, kOrange, kWhite},
      {"slime.bmp", Figure::Slime, Cube(1, 3, 5), kNavy, kOutline},
      {"bat.bmp", Figure::Bat, Cube(2, 0, 2), Cube(1, 0, 1), kYellow},
      {"dumchar.bmp", Figure::Person, Grey(10), Grey(4), Grey(16)},
      // The training ground's own: the instructor, the scarecrows, and the body the
      // instructor lends (the second class).
      {"instructor.bmp", Figure::Person, kDarkRed, kOutline, kGold},
      {"scarecrow_knight.bmp", Figure::Scarecrow, Cube(3, 2, 1), Grey(8), Grey(18)},
      {"scarecrow_archer.bmp", Figure::Scarecrow, Cube(2, 3, 1), kLeafDark, kWoodDark},
      {"lancer.bmp", Figure::Person, kLeaf, Cube(4, 2, 0), kWhite},
  };
  return looks;
}

Canvas MakeCharacterSheet(const CharacterLook& look) {
  // The sheet starts out as the colour key, so whatever the painters leave untouched stays
  // transparent.
  Canvas c(16 * kFrame, 2 * kFrame, kKey);
  for (int line = 0; line < 2; ++line) {
    for (int facing = 0; facing < 4; ++facing) {
      for (int step = 0; step < 4; ++step) {
        // Facing west at step 1 is frame 2 * 4 + 1 = 9, so its left edge is at 576; the last frame
        // starts at 960.
        int32_t ox = (facing * 4 + step) * kFrame;
        int32_t oy = line * kFrame;
        bool strike = line == 1;
        switch (look.figure) {
          case Figure::Person: Person(c, ox, oy, facing, step, strike, look); break;
          case Figure::Slime: Slime(c, ox, oy, facing, step, strike, look); break;
          case Figure::Bat: Bat(c, ox, oy, facing, step, strike, look); break;
          case Figure::Scarecrow: Scarecrow(c, ox, oy, facing, step, strike, look); break;
        }
      }
    }
  }
  return c;
}

}  // namespace velna::demo
