#include "tools/demo/skin_art.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/helpers/screen_layout_defaults.h"
#include "tools/demo/demo_palette.h"
#include "tools/demo/picture_art.h"

namespace velna::demo {
namespace {

using namespace colour;
using namespace skin_size;

constexpr uint8_t kCaption = kGold;
constexpr uint8_t kHeading = kYellow;

gfx::FontSpec Font(double size, bool bold = false) {
  gfx::FontSpec f;
  f.size = size;
  f.bold = bold;
  return f;
}

// Where the runtime writes a component's value: the program's default layout.
std::pair<int32_t, int32_t> At(int16_t component) {
  ScreenComponentRecord c;
  InitScreenLayoutDefaults(component, c);
  return {c.X, c.Y};
}

// A caption that ends a few pixels left of the value it names.
void CaptionBefore(Canvas& c, gfx::FontSystem& fonts, int16_t component, const char* text) {
  const auto [x, y] = At(component);
  const gfx::FontSpec font = Font(9);
  const int32_t w = fonts.MeasureText(font, text).cx;
  c.Text(fonts, std::max(8, x - 6 - w), y, text, font, kCaption);
}

// A caption just above a component.
void CaptionAbove(Canvas& c, gfx::FontSystem& fonts, int16_t component, const char* text) {
  const auto [x, y] = At(component);
  c.Text(fonts, x, y - 14, text, Font(9), kCaption);
}

// A gold frame just outside a list component.
void FrameAround(Canvas& c, int16_t component) {
  ScreenComponentRecord r;
  InitScreenLayoutDefaults(component, r);
  c.Frame(r.X - 2, r.Y - 2, r.Width + 4, r.Height + 4, kGold);
}

}  // namespace

Canvas MakeMenuSkin(gfx::FontSystem& fonts, bool highlighted) {
  Canvas c(kMenuWidth, 6 * kMenuItem, highlighted ? Cube(1, 1, 3) : Cube(0, 0, 1));
  const gfx::FontSpec font = Font(10, highlighted);
  for (int p = 0; p < 6; ++p) {
    const int32_t top = p * kMenuItem;
    c.Frame(0, top, kMenuWidth, kMenuItem, highlighted ? kYellow : Grey(10));
    c.Fill(8, top + 8, 8, 8, highlighted ? kYellow : Grey(14));
    const int32_t h = fonts.MeasureText(font, kMenuCaptions[p]).cy;
    c.Text(fonts, 24, top + (kMenuItem - h) / 2, kMenuCaptions[p], font, highlighted ? kWhite : Grey(20));
  }
  return c;
}

Canvas MakeCharInfoSkin(gfx::FontSystem& fonts) {
  Canvas c = MakePanelSkin(kSideWidth, kSideHeight, Cube(0, 0, 1));
  CaptionAbove(c, fonts, 33, "생명력");
  CaptionAbove(c, fonts, 34, "마력");
  CaptionBefore(c, fonts, 35, "보너스");
  CaptionBefore(c, fonts, 36, "레벨");
  CaptionBefore(c, fonts, 37, "남은 경험치");
  CaptionBefore(c, fonts, 38, "쓰러뜨린 적");
  // The current and base columns of the stats, headed clear of the bonus cursor the runtime
  // draws from 5 pixels above the base value.
  const int32_t heading_y = At(41).second - 6 - fonts.MeasureText(Font(9), "원래").cy;
  c.Text(fonts, At(39).first, heading_y, "현재", Font(9), kHeading);
  c.Text(fonts, At(41).first, heading_y, "원래", Font(9), kHeading);
  CaptionBefore(c, fonts, 39, "생명력");
  CaptionBefore(c, fonts, 40, "마력");
  CaptionBefore(c, fonts, 43, "공격력");
  CaptionBefore(c, fonts, 45, "방어력");
  c.Text(fonts, 12, At(47).second - 22, "저항", Font(9), kHeading);
  CaptionBefore(c, fonts, 47, "불");
  CaptionBefore(c, fonts, 48, "얼음");
  CaptionBefore(c, fonts, 49, "번개");
  return c;
}

Canvas MakeInventorySkin(gfx::FontSystem& fonts) {
  Canvas c = MakePanelSkin(kSideWidth, kSideHeight, Cube(1, 1, 0));
  FrameAround(c, 10);
  c.Text(fonts, 15, At(11).second - 22, "장착한 물건", Font(9), kHeading);
  // Each equipment slot's name ends at the window's right edge, past its item's name.
  const std::array<const char*, 5> slots = {"무기", "갑옷", "반지", "목걸이", "부적"};
  for (size_t i = 0; i < slots.size(); ++i) {
    const int32_t y = At(static_cast<int16_t>(16 + i)).second;
    const int32_t w = fonts.MeasureText(Font(9), slots[i]).cx;
    c.Text(fonts, kSideWidth - 10 - w, y, slots[i], Font(9), kCaption);
  }
  // The inventory, shop and sell lists page only with these keys: say so on the window, its
  // line ending two pixels above the frame.
  const int32_t hint_height = fonts.MeasureText(Font(9), kInventoryKeysHint).cy;
  c.Text(fonts, 12, kSideHeight - kPanelFrame - 2 - hint_height, kInventoryKeysHint, Font(9), kHeading);
  return c;
}

Canvas MakeItemInfoSkin(gfx::FontSystem& fonts) {
  Canvas c = MakePanelSkin(kItemInfoWidth, kItemInfoHeight, Cube(0, 1, 1));
  const auto [px, py] = At(22);
  c.Frame(px - 2, py - 2, 68, 68, kGold);
  c.Text(fonts, At(26).first, At(26).second - 16, "설명", Font(9), kHeading);
  return c;
}

Canvas MakeSkillsSkin(gfx::FontSystem& fonts) {
  Canvas c = MakePanelSkin(kSideWidth, kSideHeight, Cube(1, 0, 1));
  FrameAround(c, 28);
  c.Text(fonts, 15, 18, "배운 기술", Font(10, true), kHeading);
  return c;
}

}  // namespace velna::demo
