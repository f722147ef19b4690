/*
 * Draws the background picture into the visible surface, either still or scrolled along one axis.
 * A scrolling frame advances BackOffset_, which both axes share, and covers the seam with two
 * copies of the picture.
 */
#include <cstdlib>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {

// The background picture is taken to be 640 x 480 whatever its real size; it wraps with
// that period when it scrolls, horizontally winning over vertically.
void clsLayer5::BltBackground() {
  if (MapBackImage_.empty() || !BackSurface_) return;
  clsDirectDraw& surface = GetVisibleSurface();
  const clsDirectDraw& back = *BackSurface_;
  const int32_t vx = ClipToScreenX_, vy = ClipToScreenY_;
  const int32_t pw = PrintWidth_, ph = PrintHeight_;
  if (HScroll_ != 0) {
    int32_t o = BackOffset_ + HScroll_;
    // Past the period the offset restarts at 0 and drops the excess: 636 + 8 gives 0, not 4.
    if (std::abs(o) > 639) o = 0;
    BackOffset_ = static_cast<int16_t>(o);
    if (HScroll_ >= 0) {
      // With o = 100 the picture starts 100 pixels in, and its columns from 540 on fill the gap at
      // the left.
      surface.BLTFast(back, vx + o, vy, pw - o, 480, 0, 0);
      surface.BLTFast(back, vx, vy, o, ph, 640 - o, 0);
    } else {
      // With o = -100 columns from 100 on come first, 540 wide, and the picture starts again at
      // 540.
      surface.BLTFast(back, vx, vy, o + 640, 480, std::abs(o), 0);
      surface.BLTFast(back, o + 640 + vx, vy, 640, 480, 0, 0);
    }
  } else if (VScroll_ != 0) {
    int32_t o = BackOffset_ + VScroll_;
    if (std::abs(o) > 480) o = 0;
    BackOffset_ = static_cast<int16_t>(o);
    if (VScroll_ >= 0) {
      surface.BLTFast(back, vx, vy + o, 640, ph - o, 0, 0);
      surface.BLTFast(back, vx, vy, pw, o, 0, 480 - o);
    } else {
      surface.BLTFast(back, vx, vy, 640, o + 480, 0, std::abs(o));
      surface.BLTFast(back, vx, o + 480 + vy, 640, 480, 0, 0);
    }
  } else {
    // Without scrolling BackOffset_ is neither used nor changed.
    surface.BLTFast(back, vx, vy, pw, ph, 0, 0, false, true, true);
  }
}

}  // namespace velna
