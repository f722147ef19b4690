#pragma once

namespace velna::runtime {

class RuntimeContext;

// What the frame renderer lays on the back buffer for the windows of the screen.

// The frame picture over the map (unless the floor layer is skipped, the screen mode hides
// it, or a visual scene covers the field and is not being brought in), then the location
// label.
void DrawMainSkin(RuntimeContext& ctx);
// The menu window, while open: its frame as it is, its title and its items (nine at most).
void DrawMenuWindow(RuntimeContext& ctx);
// Two black bars 80 pixels high at the top and the bottom; from x 206 while a side window
// is open.
void DrawLetterboxBars(RuntimeContext& ctx);
// The DESCRIPT and CONVMSG boxes: the skin while the box is placed, one typing step unless
// SkipReveal, then the labels.
void DrawDescriptWindow(RuntimeContext& ctx, bool SkipReveal);
void DrawConvMsgWindow(RuntimeContext& ctx, bool SkipReveal);

}  // namespace velna::runtime
