/*
 * Brings up the screen in a fixed order: display mode, window, keyboard and cursor, primary
 * surface, back buffer. What the engine reads is set last, from the finished primary surface;
 * picture loading takes its transparent colour from there, so it has to run after this.
 */
#include "runtime/startup/display_setup.h"

#include <string>

#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {

namespace {

// Throws once the box is closed, so a caller needs no return after it; `what` goes into the log,
// the box and the exception alike.
[[noreturn]] void DisplayFailed(RuntimeContext& ctx, const std::string& what) {
  ctx.Log("display set-up failed: " + what);
  ctx.MessageBoxes().ShowBeforeEnd(1, "화면을 준비할 수 없습니다 : " + what, ui::MsgIcon::Critical,
                                   ui::MsgButtons::Ok, kRuntimeTitle);
  throw sys::ProgramEnd(1, "display set-up failed: " + what);
}

// Green is the middle byte, so the value is the same whichever of red and blue comes first.
constexpr uint32_t kPureGreen = 0x00FF00;  // RGB(0, 255, 0)

}  // namespace

void SetupDisplay(RuntimeContext& ctx) {
  const bool full = ctx.Run.FullScreen;
  ctx.Engine.FullScreen = full;
  // An 8-bit display in full screen; the window shows 32-bit colour.
  ctx.DirectDraw.SetDisplayMode(kScreenWidth, kScreenHeight, full ? 8 : 32);

  if (!ctx.Window().Create(std::string(kLoadingCaption), full)) DisplayFailed(ctx, "the game window");
  ctx.Screen.WindowCreated = true;
  // The keyboard reader polls the window's key-state table.
  ctx.Input.DIKey.Initialze(ctx.Window().KeyState());
  if (!ctx.Run.KeepCursor) {
    ctx.Window().SetCursorVisible(false);
    ctx.Run.CursorHidden = true;
  }

  // The window gives client coordinates, so the surfaces need no window offset: no
  // clipping window is named.
  ctx.Screen.PrimarySurface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs primary;
  primary.PrimarySurface = true;
  if (full) {
    // Only the 8-bit mode needs a palette; in a window both fields keep their defaults.
    primary.FlippingCount = 1;
    const fs::Path palette = RequireGameFile(ctx, ctx.Run.PaletteFile);
    primary.PalettePath = palette.string();
  }
  if (!ctx.Screen.PrimarySurface->InitializeSurface(&ctx.DirectDraw, primary))
    DisplayFailed(ctx, full ? "the primary surface with the palette of " + ctx.Run.PaletteFile
                            : "the primary surface");

  ctx.Screen.BackBuffer = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs back;
  back.Width = kScreenWidth;
  back.Height = kScreenHeight;
  back.Fixed = gfx::FixedBuffer::BackBuffer;
  back.OffScreenVideo = true;
  // Video memory is tried first; a refusal is retried with only that flag cleared, and just the
  // second failure ends the program.
  if (!ctx.Screen.BackBuffer->InitializeSurface(&ctx.DirectDraw, back)) {
    back.OffScreenVideo = false;
    if (!ctx.Screen.BackBuffer->InitializeSurface(&ctx.DirectDraw, back)) DisplayFailed(ctx, "the back buffer");
  }

  // A borrowed pointer: Screen owns the surface, so replacing it there means setting this again.
  ctx.Engine.PrimarySurface = ctx.Screen.PrimarySurface.get();
  ctx.Engine.ColorKey = ctx.Screen.PrimarySurface->GetMatchColor(kPureGreen);
}

}  // namespace velna::runtime
