/*
 * Copies, stretches and fills rectangles on a surface. Each method first asks WindowSurface for a
 * separate target. If there is one, it draws there without offset or clip rectangle and reports
 * the change through WindowDrawn; otherwise it shifts the position with ApplyWindowOffset and
 * draws on Surface_. Edges are computed in 64 bits and narrowed by Sat only when handed to the
 * platform.
 */
#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/blit.h"

namespace velna {
namespace {

// Limits instead of wrapping, so a far edge stays on its own side of the rectangle.
int32_t Sat(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void clsDirectDraw::BLTFast(const clsDirectDraw& SrcSurface, int32_t DestX, int32_t DestY, int32_t Width,
                            int32_t Height, int32_t SrcX, int32_t SrcY, bool Transparent, bool SkipTopCheck,
                            bool SkipBottomCheck) {
  if (!Surface_ || !SrcSurface.Surface_) return;
  gfx::Surface* window = WindowSurface();
  if (!window) ApplyWindowOffset(DestX, DestY);
  // The fast blit does not work with a clipper attached to the screen.
  if (Primary_ && !ItsBackBuffer_) ClippingHwnd(0);
  gfx::Surface& dest = window ? *window : *Surface_;
  const int64_t dest_w = window ? window->Width() : this->Width();
  const int64_t dest_h = window ? window->Height() : this->Height();

  int64_t w = Width, h = Height;
  // The full source size is taken only if both sizes are 0; a single 0 stays 0.
  if (w == 0 && h == 0) {
    w = SrcSurface.Width();
    h = SrcSurface.Height();
  }
  int64_t dx = DestX, dy = DestY;
  int64_t left = SrcX, top = SrcY, right = int64_t{SrcX} + w, bottom = int64_t{SrcY} + h;
  if (!SkipTopCheck) {
    if (dx < 0) {
      // What lies left of the target is skipped in the source: DestX -10 with SrcX 0 starts
      // reading at column 10 and draws at 0.
      left = SrcX - dx;
      dx = 0;
    }
    if (dy < 0) {
      top = SrcY - dy;
      dy = 0;
    }
  }
  if (!SkipBottomCheck) {
    const int64_t sw = SrcSurface.Width(), sh = SrcSurface.Height();
    // With a target 640 wide, dx 600, a requested width of 100 and a source 64 wide, 664 passes
    // the edge. The right side then drops by 700 - 640 = 60, from 100 to 40, which is just the
    // room left.
    const int64_t cut_w = std::min(w, sw), cut_h = std::min(h, sh);
    // The overhang is measured with the requested size, not the cut one.
    if (dx + cut_w > dest_w)
      right -= dx + w - dest_w;
    else if (right > sw)
      right = sw;
    if (dy + cut_h > dest_h)
      bottom -= dy + h - dest_h;
    else if (bottom > sh)
      bottom = sh;
  }
  // Clipping that cut a sized rectangle down to nothing must not turn into the all-zero
  // rectangle the platform reads as "the whole surface".
  if (left == 0 && top == 0 && right == 0 && bottom == 0 && (w != 0 || h != 0)) return;
  // The platform draws what of this rectangle lies on both surfaces.
  gfx::BltFast(dest, Sat(dx), Sat(dy), *SrcSurface.Surface_, {Sat(left), Sat(top), Sat(right), Sat(bottom)},
               Transparent);
  if (window) WindowDrawn();
}

void clsDirectDraw::BLT(const clsDirectDraw& objSrcSurface, int32_t DestX, int32_t DestY, int32_t Width,
                        int32_t Height, int32_t SrcX, int32_t SrcY, bool Transparent, int32_t DestWidth,
                        int32_t DestHeight, bool /*SkipTopCheck*/, bool /*SkipBottomCheck*/) {
  if (!Surface_ || !objSrcSurface.Surface_) return;
  gfx::Surface* window = WindowSurface();
  if (!window) ApplyWindowOffset(DestX, DestY);
  int64_t w = Width, h = Height;
  const int64_t sw = objSrcSurface.Width(), sh = objSrcSurface.Height();
  int64_t right, bottom;
  if (w == 0 && h == 0) {
    right = int64_t{DestX} + sw;
    bottom = int64_t{DestY} + sh;
  } else {
    w = std::min(w, sw);
    h = std::min(h, sh);
    // Width 32 with DestWidth 64 stretches to double size. The source size is used only when both
    // destination sizes are 0.
    const bool own_size = DestWidth == 0 && DestHeight == 0;
    right = int64_t{DestX} + (own_size ? w : DestWidth);
    bottom = int64_t{DestY} + (own_size ? h : DestHeight);
  }
  gfx::Rect clip_storage;
  gfx::Blt(window ? *window : *Surface_, {DestX, DestY, Sat(right), Sat(bottom)}, *objSrcSurface.Surface_,
           {SrcX, SrcY, Sat(int64_t{SrcX} + w), Sat(int64_t{SrcY} + h)}, Transparent,
           window ? nullptr : ClipRect(clip_storage));
  if (window) WindowDrawn();
}

void clsDirectDraw::BltColorFill(int32_t Left, int32_t Top, int32_t Width, int32_t Height, uint32_t Color) {
  if (!Surface_) return;
  gfx::Surface* window = WindowSurface();
  // A size of 0 means that of the whole target, still counted from Left or Top.
  int64_t w = Width == 0 ? (window ? window->Width() : this->Width()) : Width;
  int64_t h = Height == 0 ? (window ? window->Height() : this->Height()) : Height;
  int64_t right = int64_t{Left} + w, bottom = int64_t{Top} + h;
  int32_t l = Left, t = Top;
  if (!window) ApplyWindowOffset(l, t);
  // Moves the far edges by the same offset as the near ones, so the size is kept: Left 10, width
  // 20 and an offset of 100 give 110 to 130.
  right += int64_t{l} - Left;
  bottom += int64_t{t} - Top;
  gfx::Rect clip_storage;
  gfx::ColorFill(window ? *window : *Surface_, {l, t, Sat(right), Sat(bottom)}, Color,
                 window ? nullptr : ClipRect(clip_storage));
  if (window) WindowDrawn();
}

}  // namespace velna
