/*
 * Hands the back buffer to the game window, and does nothing until its surface exists.
 */
#include "runtime/core/present_frame.h"

#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void PresentFrame(RuntimeContext& ctx) {
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  if (!back || !back->Surface()) return;
  const auto& palette = ctx.DirectDraw.DisplayPalette();
  // Present takes palette entries in every case, so these stand in while none is set.
  static const gfx::PaletteEntries kNoPalette{};
  ctx.Window().Present(*back->Surface(), palette ? palette->Entries() : kNoPalette);
}

}  // namespace velna::runtime
