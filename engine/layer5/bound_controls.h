#pragma once
#include <cstdint>

#include "platform/ui/picture_box.h"
#include "platform/ui/scroll_bar.h"

namespace velna {

// The window controls a view can be bound to: the platform's picture box (inner size in
// twips, mouse and key events) and scroll bars (value, maximum, Change and Scroll).
using ViewPictureBox = ui::PictureBox;
using ViewScrollBar = ui::ScrollBar;

inline constexpr int32_t kTwipsPerPixel = ui::kTwipsPerPixel;

}  // namespace velna
