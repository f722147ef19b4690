#include "tools/demo/picture_art.h"

#include <algorithm>
#include <array>

#include "engine/helpers/screen_layout_defaults.h"
#include "tools/demo/demo_faces.h"
#include "tools/demo/demo_palette.h"
#include "tools/demo/skin_art.h"

namespace velna::demo {
namespace {

using namespace colour;

// What sets a speaker's portrait apart from another in the same clothes.
enum class Mark { None, Creature, Headband, Helmet, Moustache, Cap, Headscarf };

struct Portrait {
  uint8_t clothes, hair, back;
  Mark mark = Mark::None;
};

// One portrait on a 64 x 64 canvas.
void DrawPortrait(Canvas& c, const Portrait& p) {
  c.Fill(0, 0, 64, 64, p.back);
  c.Frame(0, 0, 64, 64, kOutline);
  if (p.mark == Mark::Creature) {
    c.Ellipse(32, 40, 24, 18, p.clothes);
    c.Fill(22, 34, 5, 7, kOutline);
    c.Fill(38, 34, 5, 7, kOutline);
    return;
  }
  c.Ellipse(32, 62, 24, 14, p.clothes);
  c.Ellipse(32, 30, 17, 19, kSkin);
  c.Ellipse(32, 15, 19, 9, p.hair);
  c.Fill(23, 28, 4, 5, kOutline);
  c.Fill(38, 28, 4, 5, kOutline);
  c.Line(28, 41, 36, 41, kSkinShade);
  switch (p.mark) {
    case Mark::Headband:  // and stern brows
      c.Fill(14, 18, 36, 4, kGold);
      c.Line(22, 24, 27, 26, kOutline);
      c.Line(42, 24, 37, 26, kOutline);
      break;
    case Mark::Helmet:  // a steel cap over the brow with a red crest
      c.Ellipse(32, 16, 21, 12, Grey(17));
      c.Fill(11, 20, 42, 4, Grey(10));
      c.Fill(29, 1, 6, 8, kRed);
      break;
    case Mark::Moustache:
      c.Fill(25, 37, 14, 3, p.hair);
      c.Fill(23, 38, 3, 3, p.hair);
      c.Fill(38, 38, 3, 3, p.hair);
      break;
    case Mark::Cap:  // a peaked cap and a stubbled chin
      c.Ellipse(32, 13, 18, 8, kWood);
      c.Fill(14, 17, 30, 4, kWoodDark);
      c.Speckle(22, 42, 20, 6, kSkinShade, 350, 7);
      break;
    case Mark::Headscarf:  // over the crown, knotted at the side, and a smile
      c.Ellipse(32, 10, 19, 7, kRed);
      c.Ellipse(52, 14, 4, 3, kRed);
      c.Ellipse(56, 19, 3, 4, kRed);
      c.Line(27, 40, 32, 43, kSkinShade);
      c.Line(32, 43, 37, 40, kSkinShade);
      break;
    default:
      break;
  }
}

}  // namespace

Canvas MakeFaces() {
  // In the order of the face numbers; the clothes and hair are those of the speaker's sheet.
  const Portrait portraits[face::kCount] = {
      {kBlue, kHair, Cube(4, 4, 5)},                              // hero
      {Cube(2, 4, 1), Cube(4, 3, 1), Cube(4, 5, 4)},              // traveller
      {kPurple, kOutline, Cube(5, 4, 4)},                         // merchant
      {Grey(12), Grey(6), Cube(4, 4, 4)},                         // guard
      {Cube(4, 4, 4), Grey(20), Cube(5, 5, 4)},                   // elder
      {kPink, kOrange, Cube(5, 4, 5)},                            // girl
      {Cube(1, 3, 5), kNavy, Cube(4, 5, 5), Mark::Creature},      // slime
      {Cube(2, 0, 2), kYellow, Cube(3, 3, 4), Mark::Creature},    // bat
      {kDarkRed, kOutline, Cube(5, 4, 3), Mark::Headband},        // instructor
      {Grey(12), Grey(6), Cube(3, 4, 5), Mark::Helmet},           // sentry
      {kPurple, kOutline, Cube(4, 5, 5), Mark::Moustache},        // shopkeeper
      {Cube(2, 4, 1), Cube(4, 3, 1), Cube(5, 5, 3), Mark::Cap},   // junk dealer
      {Cube(4, 4, 4), Grey(20), Cube(5, 4, 3), Mark::Headscarf},  // innkeeper
  };
  constexpr int32_t kRows = (face::kCount + face::kPerRow - 1) / face::kPerRow;
  Canvas c(face::kPerRow * 64, kRows * 64, kKey);
  for (int i = 0; i < face::kCount; ++i) {
    // Each on a tile of its own first: the shoulders run past the tile's bottom edge.
    Canvas one(64, 64, kKey);
    DrawPortrait(one, portraits[i]);
    c.Paste(one, 0, 0, 64, 64, (i % face::kPerRow) * 64, (i / face::kPerRow) * 64);
  }
  return c;
}

Canvas MakeFaceSkin() {
  Canvas c(7 * 64, 64, kKey);
  // 0 none, 1 blush, 2 sweat, 3 anger, 4 surprise, 5 tears, 6 sleep.
  c.Ellipse(1 * 64 + 20, 38, 5, 3, kPink);
  c.Ellipse(1 * 64 + 44, 38, 5, 3, kPink);
  c.Ellipse(2 * 64 + 50, 16, 4, 6, kCyan);
  c.Line(3 * 64 + 44, 8, 3 * 64 + 54, 14, kRed);
  c.Line(3 * 64 + 54, 8, 3 * 64 + 44, 14, kRed);
  c.Fill(4 * 64 + 52, 4, 3, 10, kOutline);
  c.Fill(4 * 64 + 52, 16, 3, 3, kOutline);
  c.Fill(5 * 64 + 23, 34, 3, 10, kCyan);
  c.Fill(5 * 64 + 39, 34, 3, 10, kCyan);
  c.Line(6 * 64 + 46, 6, 6 * 64 + 54, 6, kNavy);
  c.Line(6 * 64 + 54, 6, 6 * 64 + 46, 14, kNavy);
  c.Line(6 * 64 + 46, 14, 6 * 64 + 54, 14, kNavy);
  return c;
}

Canvas MakeSkillImages() {
  Canvas c(16 * 64, 3 * 64, kKey);
  for (int f = 0; f < 16; ++f) {
    int32_t x = f * 64;
    int step = f % 4;
    // Line 0: a slash arc growing over four frames.
    for (int k = 0; k <= 4 + 3 * step; ++k) c.Ellipse(x + 12 + 3 * k, 44 - 2 * k, 3, 3, kWhite);
    // Line 1: a fire ball that flickers.
    c.Ellipse(x + 32, 64 + 32, 12 + step, 12 + step, kOrange);
    c.Ellipse(x + 32, 64 + 32, 7, 7, kYellow);
    c.Speckle(x + 16, 64 + 16, 32, 32, kRed, 80, static_cast<uint32_t>(f));
    // Line 2: sparkles of a hit.
    c.Ellipse(x + 32, 128 + 32, 4 + 4 * step, 4 + 4 * step, kCyan);
    c.Ellipse(x + 32, 128 + 32, 2 + 3 * step, 2 + 3 * step, kKey);
  }
  return c;
}

Canvas MakeInterface() {
  Canvas c(96, 16, kKey);
  c.Frame(0, 0, 16, 16, kRed);  // layer-5 wall
  c.Line(0, 0, 15, 15, kRed);
  c.Line(15, 0, 0, 15, kRed);
  c.Frame(16, 0, 16, 16, kYellow);  // tile tag
  c.Fill(20, 4, 8, 8, kYellow);
  const std::array<uint8_t, 5> layers = {kWhite, kCyan, kOrange, kPink, kPurple};
  for (int i = 0; i < 5; ++i) c.Fill(32 + 8 * i, 0, 7, 7, layers[static_cast<size_t>(i)]);
  c.Frame(72, 0, 16, 16, kBlue);  // layer-5 open wall
  c.Line(72, 8, 87, 8, kBlue);
  return c;
}

Canvas MakeShadeSheet() {
  Canvas c(192, 160, kKey);
  // Column j: shade density j of 5 (column 0 the brightest).
  auto shade = [&](int32_t x, int32_t y, int32_t w, int32_t h, int32_t j) {
    for (int32_t yy = 0; yy < h; ++yy) {
      for (int32_t xx = 0; xx < w; ++xx) {
        int32_t cell = ((x + xx) % 4) + 4 * ((y + yy) % 4);
        static constexpr int32_t kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
        if (kBayer[cell] < j * 16 / 5) c.Dot(x + xx, y + yy, kBlack);
      }
    }
  };
  for (int32_t j = 0; j < 6; ++j) {
    shade(32 * j, 0, 32, 32, j);
    for (int32_t s = 0; s < 4; ++s) {
      int32_t y = 32 * (s + 1);
      shade(32 * j, y, 32, 32, j > 0 ? j - 1 : 0);
      shade(32 * j + (s % 2) * 16, y + (s / 2) * 16, 16, 16, j);
    }
  }
  return c;
}

Canvas MakeCursors() {
  Canvas c(3 * 32, 32, kKey);
  for (int i = 0; i < 14; ++i) c.Line(2, 2 + i, 2 + i, 2 + i, i % 13 ? kWhite : kOutline);
  c.Line(2, 2, 2, 16, kOutline);
  c.Line(2, 2, 16, 16, kOutline);
  c.Ellipse(32 + 14, 14, 8, 10, kSkin);
  c.Fill(32 + 12, 2, 5, 12, kSkin);
  c.Line(64 + 16, 2, 64 + 16, 29, kRed);
  c.Line(64 + 2, 16, 64 + 29, 16, kRed);
  return c;
}

Canvas MakeMask() {
  Canvas c(640, 48, kKey);
  c.Checker(0, 0, 640, 16, kBlack);
  c.Checker(0, 16, 640, 16, Grey(4));
  c.Checker(0, 32, 640, 16, Grey(8));
  return c;
}

Canvas MakeStatusSheet() {
  // Every piece sits where the runtime cuts it: the gauge frame at (0, 0), the HP fill at
  // (80, 2), the MP fill at (236, 2), the bonus cursor at (312, 0), the mark frames at
  // (359, 0) and (359, 7) and the mark bars at (391, 1), (391, 4) and (391, 8).
  Canvas c(status_sheet::kWidth, 32, kKey);
  c.Fill(0, 0, 80, 8, kOutline);
  c.Frame(0, 0, 80, 8, Grey(16));
  c.Fill(80, 2, 76, 6, kRed);
  c.Fill(80, 2, 76, 1, kPink);
  c.Fill(236, 2, 76, 6, kBlue);
  c.Fill(236, 2, 76, 1, kCyan);
  // The cursor's box stops short of the mark frames, which share its last three columns.
  c.Frame(312, 0, 47, 25, kYellow);
  c.Frame(313, 1, 45, 23, kOrange);
  for (int32_t y : {0, 7}) {
    c.Fill(359, y, 32, 7, Grey(3));
    c.Frame(359, y, 32, 7, kOutline);
  }
  c.Fill(391, 1, 29, 2, kRed);
  c.Fill(391, 4, 29, 2, kBlue);
  c.Fill(391, 8, 29, 2, kOrange);
  return c;
}

Canvas MakeSelectionSkin() {
  constexpr int32_t kSide = 100, kFar = kSide - kSelectionInk;
  Canvas c(kSide, kSide, Cube(0, 0, 1));
  c.Frame(0, 0, kSide, kSide, kGold);
  c.Frame(2, 2, kSide - 4, kSide - 4, kOrange);
  // Studs in the outer corners, clear of the text that comes up to the border's inner edge.
  for (const int32_t x : {0, kFar})
    for (const int32_t y : {0, kFar}) c.Fill(x, y, kSelectionInk, kSelectionInk, kGold);
  c.Checker(kSelectionBorder, kSelectionBorder, kSide - 2 * kSelectionBorder, kSide - 2 * kSelectionBorder,
            Cube(0, 0, 2));
  return c;
}

Canvas MakePanelSkin(int32_t width, int32_t height, uint8_t tone) {
  Canvas c(width, height, tone);
  c.Checker(0, 0, width, height, kNavy);
  c.Frame(0, 0, width, height, kGold);
  c.Frame(kPanelFrame - 1, kPanelFrame - 1, width - 2 * (kPanelFrame - 1), height - 2 * (kPanelFrame - 1), kOrange);
  return c;
}

Canvas MakeMainSkin() {
  // A carved frame round the map view and a plaque behind the location label; the map
  // shows through the middle (colour key).
  constexpr int32_t kBorder = 8;
  Canvas c(640, 480, kWoodDark);
  c.Fill(kBorder, kBorder, 640 - 2 * kBorder, 480 - 2 * kBorder, kKey);
  c.Speckle(0, 0, 640, kBorder, kWood, 300, 11);
  c.Speckle(0, 480 - kBorder, 640, kBorder, kWood, 300, 12);
  c.Speckle(0, 0, kBorder, 480, kWood, 300, 13);
  c.Speckle(640 - kBorder, 0, kBorder, 480, kWood, 300, 14);
  c.Frame(0, 0, 640, 480, kOutline);
  c.Frame(kBorder - 1, kBorder - 1, 640 - 2 * kBorder + 2, 480 - 2 * kBorder + 2, kGold);
  for (int32_t x : {0, 632}) {
    for (int32_t y : {0, 472}) c.Fill(x, y, 8, 8, kGold);
  }
  const LabelPlaque p = MainSkinLabelPlaque();
  c.Fill(p.Left, 0, p.Width, 26, kWoodDark);
  c.Frame(p.Left, 0, p.Width, 26, kGold);
  c.Frame(p.Left + 2, 2, p.Width - 4, 22, kOrange);
  return c;
}

LabelPlaque MainSkinLabelPlaque() {
  // A side window docked on the right would otherwise cut it.
  ScreenComponentRecord label;
  InitScreenLayoutDefaults(1, label);
  const int32_t centre = label.X + label.Width / 2;
  const int32_t half = std::min(125, 640 - skin_size::kSideWidth - 2 - centre);
  return {centre - half, 2 * half};
}

}  // namespace velna::demo
