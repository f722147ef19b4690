#include "runtime/screen/present_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {
namespace {

// Rows of a frame that differ from the frame shown last.
struct ChangedRows {
  int32_t first = 0;
  int32_t count = 0;   // 0: nothing changed
  bool whole = false;  // another size, format or palette, or nothing shown yet
};

ChangedRows CompareWithShown(const RenderState& r, const gfx::Surface& frame, const gfx::PaletteEntries& palette) {
  const int32_t h = frame.Height();
  const bool indexed = frame.Format() == gfx::PixelFormat::Indexed8;
  if (!r.FrameShown || r.ShownFormat != frame.Format() || r.ShownWidth != frame.Width() || r.ShownHeight != h ||
      r.ShownPixels.size() != frame.Bytes().size() || (indexed && r.ShownPalette != palette))
    return {0, h, true};
  const size_t pitch = frame.Pitch();
  auto same = [&](int32_t y) {
    return std::memcmp(frame.Row(y), r.ShownPixels.data() + static_cast<size_t>(y) * pitch, pitch) == 0;
  };
  int32_t first = 0;
  while (first < h && same(first)) ++first;
  if (first == h) return {};
  int32_t last = h - 1;
  while (last > first && same(last)) --last;
  return {first, last - first + 1, false};
}

void KeepShown(RenderState& r, const gfx::Surface& frame, const gfx::PaletteEntries& palette, ChangedRows rows) {
  const auto bytes = frame.Bytes();
  if (rows.whole) {
    // assign() keeps the storage of a frame of the same size.
    r.ShownPixels.assign(bytes.begin(), bytes.end());
    r.FrameShown = true;
    r.ShownFormat = frame.Format();
    r.ShownWidth = frame.Width();
    r.ShownHeight = frame.Height();
    r.ShownPalette = palette;
    return;
  }
  const size_t pitch = frame.Pitch();
  std::memcpy(r.ShownPixels.data() + static_cast<size_t>(rows.first) * pitch, frame.Row(rows.first),
              static_cast<size_t>(rows.count) * pitch);
}

// The palette an 8-bit back buffer is shown through: the display's, else none.
const gfx::PaletteEntries& DisplayEntries(RuntimeContext& ctx) {
  static const gfx::PaletteEntries kNoPalette{};
  const auto& palette = ctx.DirectDraw.DisplayPalette();
  return palette ? palette->Entries() : kNoPalette;
}

// Notes the count of picture changes the shown frame was taken at.
void NoteChangesShown(RenderState& r, const gfx::Surface& frame) {
  r.ChangesShownKnown = frame.ChangeCount() != nullptr;
  if (r.ChangesShownKnown) r.ChangesShown = *frame.ChangeCount();
}

// Whether the back buffer has not been written since it was last compared with or given to
// the window, in the same palette: it then still holds the picture shown.
bool UnchangedSinceShown(const RenderState& r, const gfx::Surface& frame, const gfx::PaletteEntries& palette) {
  return r.FrameShown && r.ChangesShownKnown && frame.ChangeCount() && *frame.ChangeCount() == r.ChangesShown &&
         (frame.Format() != gfx::PixelFormat::Indexed8 || r.ShownPalette == palette);
}

}  // namespace

void PresentFrame(RuntimeContext& ctx) {
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  if (!back || !back->Surface()) return;
  const gfx::PaletteEntries& entries = DisplayEntries(ctx);
  const gfx::Surface& frame = *back->Surface();
  // The kept copy takes only the rows that changed, so a following frame that changed
  // nothing can be left out without copying the whole picture on every present.
  const ChangedRows rows = CompareWithShown(ctx.Render, frame, entries);
  if (rows.count > 0) KeepShown(ctx.Render, frame, entries, rows);
  NoteChangesShown(ctx.Render, frame);
  ctx.Window().Present(frame, entries);
}

bool PresentChangedFrame(RuntimeContext& ctx) {
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  if (!back || !back->Surface()) return false;
  const gfx::PaletteEntries& entries = DisplayEntries(ctx);
  const gfx::Surface& frame = *back->Surface();
  if (UnchangedSinceShown(ctx.Render, frame, entries)) return false;
  NoteChangesShown(ctx.Render, frame);
  const ChangedRows rows = CompareWithShown(ctx.Render, frame, entries);
  if (rows.count == 0) return false;
  KeepShown(ctx.Render, frame, entries, rows);
  if (rows.whole)
    ctx.Window().Present(frame, entries);
  else
    ctx.Window().PresentRows(frame, entries, rows.first, rows.count);
  return true;
}

}  // namespace velna::runtime
