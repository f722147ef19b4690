#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/fs/game_folder.h"
#include "platform/gfx/font.h"
#include "platform/gfx/picture_budget.h"
#include "platform/gfx/surface.h"

namespace velna::demo {

// An 8-bit picture in the demo palette, drawn by code and saved as a BMP file.
class Canvas {
 public:
  Canvas(int32_t width, int32_t height, uint8_t fill);

  int32_t Width() const { return surface_->Width(); }
  int32_t Height() const { return surface_->Height(); }
  uint8_t At(int32_t x, int32_t y) const { return static_cast<uint8_t>(surface_->GetPixel(x, y)); }

  void Dot(int32_t x, int32_t y, uint8_t c) { surface_->SetPixel(x, y, c); }
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c);
  // A one-pixel outline of the rectangle.
  void Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c);
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t c);
  // A filled ellipse centred on (cx, cy).
  void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t c);
  // Scatters dots of colour c over about per_mille of the rectangle's pixels; the same
  // seed scatters them alike. Transparent (colour key) pixels are left alone.
  void Speckle(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c, int32_t per_mille,
               uint32_t seed);
  // Every other pixel in a checker pattern.
  void Checker(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c);
  // Copies a rectangle of another canvas; pixels of `skip` are left out unless skip < 0.
  void Paste(const Canvas& src, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
             int32_t dy, int32_t skip = -1);

  // A caption in the kit's own font code, one bit per pixel in colour c (no blending, so
  // the colour key stays clean); returns its extent.
  gfx::Size Text(gfx::FontSystem& fonts, int32_t x, int32_t y, std::string_view utf8, const gfx::FontSpec& font,
                 uint8_t c);

  // The picture as an uncompressed 8-bit BMP file in the demo palette.
  std::vector<uint8_t> BmpBytes() const;

 private:
  // The demo's pictures are the kit's own, of sizes this code gives: each is charged to a
  // budget of its own (the default bound).
  gfx::PictureBudget budget_;
  std::shared_ptr<gfx::Surface> surface_;
};

// A deterministic hash of a position and a seed, for scattered details.
uint32_t Scatter(int32_t x, int32_t y, uint32_t seed);

}  // namespace velna::demo
