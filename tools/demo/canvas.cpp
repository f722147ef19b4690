/*
 * Draws indexed pictures on one 8-bit surface and turns them into BMP files. Shapes end in surface
 * fills, library lines or single Dot writes, and later strokes cover earlier ones. Speckle and
 * Paste first read pixels through At to decide which to leave alone. Scatter keeps no state, so
 * the same calls give the same picture.
 */
#include "tools/demo/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gfx/blit.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/draw.h"
#include "tools/demo/demo_palette.h"

namespace velna::demo {

Canvas::Canvas(int32_t width, int32_t height, uint8_t fill)
    : surface_(gfx::MakeSurface(width, height, gfx::PixelFormat::Indexed8, budget_)) {
  Fill(0, 0, width, height, fill);
}

void Canvas::Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c) {
  if (w <= 0 || h <= 0) return;
  gfx::ColorFill(*surface_, gfx::Rect{x, y, x + w, y + h}, c);
}

void Canvas::Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c) {
  gfx::DrawBox(*surface_, x, y, x + w, y + h, c, 1);
}

gfx::Size Canvas::Text(gfx::FontSystem& fonts, int32_t x, int32_t y, std::string_view utf8,
                       const gfx::FontSpec& font, uint8_t c) {
  return fonts.DrawText(*surface_, x, y, utf8, font, c, 0, true);
}

void Canvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t c) {
  gfx::DrawLine(*surface_, x1, y1, x2, y2, c, 1);
  Dot(x2, y2, c);  // the pen leaves out the end point
}

void Canvas::Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t c) {
  if (rx <= 0 || ry <= 0) return;
  // Both ends count, so a radius of 10 spans 21 columns. With rx = ry = 10, offset (6, 8) gives
  // 3600 + 6400 = 10000 and is in; (7, 8) gives 11300 and is out. The products need 64 bits: two
  // radii of 216 already pass the 32-bit limit.
  for (int32_t dy = -ry; dy <= ry; ++dy) {
    for (int32_t dx = -rx; dx <= rx; ++dx) {
      // Inside when (dx/rx)^2 + (dy/ry)^2 <= 1, in whole numbers.
      if (int64_t{dx} * dx * ry * ry + int64_t{dy} * dy * rx * rx <= int64_t{rx} * rx * ry * ry) {
        Dot(cx + dx, cy + dy, c);
      }
    }
  }
}

uint32_t Scatter(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

void Canvas::Speckle(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c, int32_t per_mille,
                     uint32_t seed) {
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      if (At(x + i, y + j) == colour::kKey) continue;
      // The hash takes offsets within the rectangle, so the pattern moves with it. A per_mille of
      // 250 keeps remainders 0 to 249; 0 or less draws nothing.
      if (static_cast<int32_t>(Scatter(i, j, seed) % 1000) < per_mille) Dot(x + i, y + j, c);
    }
  }
}

void Canvas::Checker(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c) {
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = (j & 1); i < w; i += 2) Dot(x + i, y + j, c);
  }
}

void Canvas::Paste(const Canvas& src, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                   int32_t dy, int32_t skip) {
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      uint8_t c = src.At(sx + i, sy + j);
      if (skip >= 0 && c == skip) continue;
      Dot(dx + i, dy + j, c);
    }
  }
}

std::vector<uint8_t> Canvas::BmpBytes() const {
  const int32_t w = Width();
  const int32_t h = Height();
  std::vector<uint8_t> bottom_up(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = surface_->Row(y);
    // BMP rows run bottom up: with h = 3, surface row 0 lands at offset 2 * w and row 2 at 0.
    std::copy(row, row + w, bottom_up.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w);
  }
  return gfx::WriteBmp8(w, h, bottom_up, DemoPalette());
}

}  // namespace velna::demo
