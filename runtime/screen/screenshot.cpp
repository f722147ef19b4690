/*
 * Turns a press of the screenshot key into one bitmap of the back buffer in the game folder.
 * CheckScreenshotKey compares the key with the state kept in ctx.Render, names the shot from the
 * local time and picks the format by the surface's pixel format. IsScreenshotName accepts the
 * pattern ScreenshotName builds, so a change to one must be made in the other.
 */
#include "runtime/screen/screenshot.h"

#include <cstdio>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/fs/files.h"
#include "platform/fs/game_folder.h"
#include "platform/gfx/bmp24.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {

std::string ScreenshotName(const sys::LocalDateTime& At, int32_t N) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d%02d", static_cast<int>(At.Year % 100),
                static_cast<int>(At.Month), static_cast<int>(At.Day), static_cast<int>(At.Hour),
                static_cast<int>(At.Minute), static_cast<int>(At.Second));
  std::string name = stamp;
  if (N > 1) {
    name += '_';
    name += std::to_string(N);
  }
  name += ".bmp";
  return name;
}

bool IsScreenshotName(std::string_view Name) {
  constexpr size_t kStampDigits = 12;
  // At least 16 characters, so the digit loop below stays inside the name once the ending is cut
  // off.
  if (Name.size() < kStampDigits + 4 || !Name.ends_with(".bmp")) return false;
  Name.remove_suffix(4);
  for (size_t i = 0; i < kStampDigits; ++i)
    if (Name[i] < '0' || Name[i] > '9') return false;
  const std::string_view count = Name.substr(kStampDigits);
  if (count.empty()) return true;
  if (count.size() < 2 || count[0] != '_' || count[1] == '0') return false;
  for (char c : count.substr(1))
    if (c < '0' || c > '9') return false;
  // The first shot carries no count, so "_1" is refused here while "_10" passes; "_02" was refused
  // above.
  return count != "_1";
}

void CheckScreenshotKey(RuntimeContext& ctx) {
  RenderState& r = ctx.Render;
  const bool down = ctx.Input.DIKey.KeyStatus(kScreenshotKey);
  const bool pressed = down && !r.ShotKeyDown;
  // Stored before the early return, so a press that finds no back buffer is used up and a held key
  // does not fire later.
  r.ShotKeyDown = down;
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  if (!pressed || !back || !back->Surface()) return;

  const sys::LocalDateTime at = ctx.LocalTime().Now();
  const std::string stamp = ScreenshotName(at, 1);
  // Counted before the write, so a failed shot uses up its number too. A second press within one
  // second makes this 2 and the name ends in "_2.bmp"; a new second starts again at 1.
  r.ShotsInStamp = stamp == r.LastShotStamp ? r.ShotsInStamp + 1 : 1;
  r.LastShotStamp = stamp;
  const std::string name = ScreenshotName(at, r.ShotsInStamp);
  const auto path = ResolveGameFile(ctx, name);
  if (!path) {
    ctx.Log("screenshot " + name + " has no place in the game folder");
    return;
  }
  const gfx::Surface& picture = *back->Surface();
  auto write = [&ctx](const fs::Path& file, std::span<const uint8_t> bytes) { return WriteGameFile(ctx, file, bytes); };
  bool written = false;
  if (picture.Format() == gfx::PixelFormat::Indexed8) {
    // Full screen: the back buffer in the screen's palette.
    written = back->SaveTo256Bitmap(path->string(), ctx.Screen.Palette, write);
  } else {
    const auto& palette = ctx.DirectDraw.DisplayPalette();
    written = write(*path, gfx::WriteBmp24(picture, palette ? palette->Entries() : ctx.Screen.Palette));
  }
  if (!written) ctx.Log("screenshot not written: " + path->string());
}

}  // namespace velna::runtime
