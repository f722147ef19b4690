// The demo's sheets and skins as the runtime cuts them: the game menu's six pictures carry
// their captions in both skins, every gauge, cursor and mark piece of status.bmp lies where
// the runtime takes it, and the character panel names each value beside where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/helpers/screen_layout_defaults.h"
#include "tools/demo/demo_palette.h"
#include "tools/demo/picture_art.h"
#include "tools/demo/skin_art.h"

namespace velna::demo {
namespace {

using namespace skin_size;

// Pixels of the rectangle whose colour is `c` (or, with `other`, whose colour is not c).
int Count(const Canvas& pic, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c, bool other = false) {
  int n = 0;
  for (int32_t j = y; j < y + h; ++j)
    for (int32_t i = x; i < x + w; ++i) n += (pic.At(i, j) == c) != other;
  return n;
}

// The rows of one picture as a key, to tell the pictures apart.
std::vector<uint8_t> Rows(const Canvas& pic, int32_t top) {
  std::vector<uint8_t> px;
  for (int32_t y = top; y < top + kMenuItem; ++y)
    for (int32_t x = 0; x < pic.Width(); ++x) px.push_back(pic.At(x, y));
  return px;
}

TEST(DemoSkinArt, EveryGameMenuPictureCarriesItsCaptionInBothSkins) {
  gfx::FontSystem fonts;
  for (bool highlighted : {false, true}) {
    SCOPED_TRACE(highlighted ? "menub.bmp" : "menua.bmp");
    const Canvas skin = MakeMenuSkin(fonts, highlighted);
    ASSERT_EQ(skin.Height(), 6 * kMenuItem) << "six pictures, each the runtime's item height";
    const uint8_t back = skin.At(kMenuWidth / 2, 1);  // inside the frame, above the caption
    std::set<std::vector<uint8_t>> pictures;
    for (int p = 0; p < 6; ++p) {
      SCOPED_TRACE(kMenuCaptions[p]);
      // Right of the bullet, inside the frame: only the caption differs from the ground.
      EXPECT_GT(Count(skin, 20, p * kMenuItem + 2, kMenuWidth - 24, kMenuItem - 4, back, true), 20);
      pictures.insert(Rows(skin, p * kMenuItem));
    }
    EXPECT_EQ(pictures.size(), 6u) << "no two rows look alike";
  }
}

TEST(DemoSkinArt, EveryStatusPieceLiesWhereTheRuntimeCutsIt) {
  const Canvas sheet = MakeStatusSheet();
  struct Piece {
    const char* name;
    int32_t x, y, w, h;
    bool whole;  // a fill or bar: every pixel drawn; a frame or cursor: drawn somewhere
  } pieces[] = {
      {"gauge frame", 0, 0, 80, 8, false},        {"HP fill", 80, 2, 76, 6, true},
      {"MP fill", 236, 2, 76, 6, true},           {"bonus cursor", 312, 0, 50, 25, false},
      {"player mark frame", 359, 0, 32, 7, true}, {"NPC mark frame", 359, 7, 32, 7, true},
      {"player HP bar", 391, 1, 29, 2, true},     {"player MP bar", 391, 4, 29, 2, true},
      {"NPC HP bar", 391, 8, 29, 2, true},
  };
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.name);
    ASSERT_LE(p.x + p.w, sheet.Width());
    ASSERT_LE(p.y + p.h, sheet.Height());
    const int drawn = Count(sheet, p.x, p.y, p.w, p.h, colour::kKey, true);
    if (p.whole)
      EXPECT_EQ(drawn, p.w * p.h) << "the colour key shows through";
    else
      EXPECT_GT(drawn, 0);
  }
  EXPECT_NE(sheet.At(100, 4), sheet.At(250, 4)) << "HP and MP fill in colours of their own";
}

TEST(DemoSkinArt, TheCharacterPanelNamesEachValueBesideIt) {
  gfx::FontSystem fonts;
  const Canvas panel = MakeCharInfoSkin(fonts);
  const Canvas plain = MakePanelSkin(kSideWidth, kSideHeight, Cube(0, 0, 1));
  ASSERT_EQ(panel.Width(), plain.Width());
  // Values the runtime writes with a caption left of them: bonus points, level, experience,
  // kills, HP, MP, offense, defence and the three resistances.
  for (int16_t component : {35, 36, 37, 38, 39, 40, 43, 45, 47, 48, 49}) {
    SCOPED_TRACE(component);
    ScreenComponentRecord c;
    ASSERT_TRUE(InitScreenLayoutDefaults(component, c));
    int changed_left = 0, changed_under = 0;
    for (int32_t y = c.Y; y < c.Y + 12; ++y) {
      for (int32_t x = 6; x < c.X; ++x) changed_left += panel.At(x, y) != plain.At(x, y);
      for (int32_t x = c.X; x < c.X + 40; ++x) changed_under += panel.At(x, y) != plain.At(x, y);
    }
    EXPECT_GT(changed_left, 10) << "a caption before the value";
    EXPECT_EQ(changed_under, 0) << "the value's own place stays clear";
  }
}

// The runtime draws the bonus cursor 6 pixels left of and 5 above each base value, 50 x 25:
// no heading of the skin runs into its box.
TEST(DemoSkinArt, TheBonusCursorFramesNoHeading) {
  gfx::FontSystem fonts;
  const Canvas panel = MakeCharInfoSkin(fonts);
  const Canvas plain = MakePanelSkin(kSideWidth, kSideHeight, Cube(0, 0, 1));
  for (int16_t component : {41, 42, 44, 46}) {
    SCOPED_TRACE(component);
    ScreenComponentRecord c;
    ASSERT_TRUE(InitScreenLayoutDefaults(component, c));
    int written = 0;
    for (int32_t y = c.Y - 5; y < c.Y + 20; ++y)
      for (int32_t x = c.X - 6; x < c.X + 44; ++x) written += panel.At(x, y) != plain.At(x, y);
    EXPECT_EQ(written, 0);
  }
}

// The runtime writes right up to the inner edge of the menu window's 20-pixel border and
// along the panels' frames: the border's ink keeps off the last pixels before the text, and
// no caption of a panel runs onto its frame.
TEST(DemoSkinArt, WritingKeepsOffTheFrames) {
  const Canvas selection = MakeSelectionSkin();
  const int32_t side = selection.Width();
  int inked = 0;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const int32_t in = std::min({x, y, side - 1 - x, side - 1 - y});
      const uint8_t c = selection.At(x, y);
      if (in >= kSelectionInk && in < kSelectionBorder) inked += c == colour::kGold || c == colour::kOrange;
    }
  }
  EXPECT_EQ(inked, 0) << "border ink next to the text";

  gfx::FontSystem fonts;
  const struct {
    const char* name;
    Canvas skin;
    uint8_t tone;
  } panels[] = {
      {"invntry.bmp", MakeInventorySkin(fonts), Cube(1, 1, 0)},
      {"charinfo.bmp", MakeCharInfoSkin(fonts), Cube(0, 0, 1)},
      {"Skills.bmp", MakeSkillsSkin(fonts), Cube(1, 0, 1)},
      {"iteminfo.bmp", MakeItemInfoSkin(fonts), Cube(0, 1, 1)},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
    const Canvas plain = MakePanelSkin(p.skin.Width(), p.skin.Height(), p.tone);
    const int32_t w = p.skin.Width(), h = p.skin.Height();
    int over = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (std::min({x, y, w - 1 - x, h - 1 - y}) <= kPanelFrame) over += p.skin.At(x, y) != plain.At(x, y);
    EXPECT_EQ(over, 0) << "pixels written on the frame or against it";
  }
}

}  // namespace
}  // namespace velna::demo
