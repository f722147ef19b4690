/*
 * Makes the surfaces and palettes the drawing code works with, and answers its questions about
 * windows and the display. Budgeted requests go through gfx::MakeSurface or the bitmap decoder
 * with the shared picture budget, while fixed buffers and screen pages bypass it. Surfaces from
 * all these routes pass through Counted, which ties them to one change counter. Display mode and
 * palette are read at the moment of creation, so they must be set before the surfaces that depend
 * on them are made.
 */
#include "engine/directdraw/direct_draw_object.h"

#include <algorithm>

#include "platform/fs/game_folder.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/bmp_file.h"

namespace velna {

DirectDrawObject::DirectDrawObject(ui::MessageBoxService& boxes, gfx::FontSystem& fonts)
    : boxes_(&boxes),
      fonts_(&fonts),
      display_palette_(std::make_shared<gfx::Palette>(gfx::DefaultPaletteEntries())) {}

void DirectDrawObject::SetDisplayMode(int32_t width, int32_t height, int bits) {
  display_width_ = width;
  display_height_ = height;
  display_format_ = bits == 8 ? gfx::PixelFormat::Indexed8 : gfx::PixelFormat::Rgb32;
}

// A null palette is ignored, so display_palette_ keeps the value set in the constructor or later
// and CreateSurfaceFromFile can dereference it unchecked.
void DirectDrawObject::SetDisplayPalette(std::shared_ptr<gfx::Palette> palette) {
  if (palette) display_palette_ = std::move(palette);
}

std::optional<gfx::Rect> DirectDrawObject::GetWindowRect(WindowHandle hwnd) const {
  if (!windows_ || hwnd == 0) return std::nullopt;
  return windows_->GetWindowRect(hwnd);
}

gfx::Surface* DirectDrawObject::GetWindowSurface(WindowHandle hwnd) const {
  if (!window_surfaces_ || hwnd == 0) return nullptr;
  return window_surfaces_->GetWindowSurface(hwnd);
}

void DirectDrawObject::WindowDrawn(WindowHandle hwnd) const {
  if (window_surfaces_ && hwnd != 0) window_surfaces_->WindowDrawn(hwnd);
}

// The count goes up before the hook runs, and also when there is no hook, so a hook that reads
// VerticalBlankWaits finds its own wait included.
void DirectDrawObject::WaitForVerticalBlank() {
  ++vblank_waits_;
  if (vblank_hook_) vblank_hook_();
}

std::shared_ptr<gfx::Surface> DirectDrawObject::CreateSurface(int32_t width, int32_t height, gfx::PixelFormat format,
                                                              std::string_view what, gfx::BmpError* why) {
  gfx::BmpError error = gfx::BmpError::None;
  auto surface = CreatePictureSurface(width, height, format, error);
  if (why) *why = error;
  const auto said =
      std::find_if(refused_.begin(), refused_.end(), [&](const auto& refused) { return refused.first == what; });
  if (surface) {
    // Only a success at least as large as the recorded refusal clears it. After a refusal at 2000
    // x 2000, making 100 x 100 in the same format under that name leaves the entry, and the next
    // large refusal stays silent.
    if (said != refused_.end() && gfx::SurfaceBytes(width, height, format) >= said->second) refused_.erase(said);
    return surface;
  }
  // A side below 1 gives null with error None, so it is neither logged nor remembered. A name
  // already listed keeps its first refused size.
  if (error != gfx::BmpError::None && said == refused_.end()) {
    refused_.emplace_back(what, gfx::SurfaceBytes(width, height, format));
    if (log_)
      log_(std::string(what) + ": " + RefusalText(error) + "; a surface of " + std::to_string(width) + " x " +
           std::to_string(height) + " is not made and the program goes on without it");
  }
  return nullptr;
}

std::shared_ptr<gfx::Surface> DirectDrawObject::CreatePictureSurface(int32_t width, int32_t height,
                                                                     gfx::PixelFormat format, gfx::BmpError& why) {
  why = gfx::BmpError::None;
  if (width < 1 || height < 1) return nullptr;
  gfx::SurfaceRefusal refused = gfx::SurfaceRefusal::None;
  auto surface = gfx::MakeSurface(width, height, format, pictures_, &refused);
  // Every refusal other than OverBudget is reported as TooLarge.
  if (!surface)
    why = refused == gfx::SurfaceRefusal::OverBudget ? gfx::BmpError::OverBudget : gfx::BmpError::TooLarge;
  return Counted(std::move(surface));
}

std::shared_ptr<gfx::Surface> DirectDrawObject::CreateFixedBuffer(gfx::FixedBuffer which, int32_t width,
                                                                  int32_t height) const {
  return Counted(gfx::MakeFixedBuffer(which, width, height, display_format_));
}

// The budget figures are those at the time of this call, so ask right after the refusal, before
// other surfaces are made or freed.
std::string DirectDrawObject::RefusalText(gfx::BmpError why) const {
  std::string text = why == gfx::BmpError::None ? "it cannot be loaded as a picture" : std::string(gfx::BmpErrorText(why));
  if (why == gfx::BmpError::TooLarge)
    text += " (" + std::to_string(gfx::kMaxSurfaceSide) + " pixels a side, " + std::to_string(gfx::kMaxSurfaceBytes) +
            " bytes)";
  if (why == gfx::BmpError::OverBudget)
    text += " (" + std::to_string(pictures_.InUse()) + " of " + std::to_string(pictures_.Bound()) + " bytes in use)";
  return text;
}

std::shared_ptr<gfx::Surface> DirectDrawObject::Counted(std::shared_ptr<gfx::Surface> surface) const {
  if (surface) surface->CountChangesIn(surface_changes_);
  return surface;
}

// Pages form a chain: with back_buffers 2, front holds the first back page and that one holds the
// second. Zero or less gives the front alone. If any page fails the result is null, and the pages
// already linked go with the front.
std::shared_ptr<gfx::Surface> DirectDrawObject::CreatePrimarySurface(int32_t back_buffers) const {
  auto front = CreateFixedBuffer(gfx::FixedBuffer::ScreenPage, display_width_, display_height_);
  gfx::Surface* last = front.get();
  for (int32_t i = 0; last && i < back_buffers; ++i) {
    auto back = CreateFixedBuffer(gfx::FixedBuffer::ScreenPage, display_width_, display_height_);
    if (!back) return nullptr;
    last->SetAttached(back);
    last = back.get();
  }
  return front;
}

std::shared_ptr<gfx::Surface> DirectDrawObject::CreateSurfaceFromFile(const std::string& path, gfx::BmpError* why,
                                                                      fs::FileBytes* read) {
  fs::FileBytes bytes = gfx::ReadBmpFile(fs::Path(path));
  // Only the outcome and sizes are handed out; the picture's bytes stay here for decoding.
  if (read) {
    read->Status = bytes.Status;
    read->FileSize = bytes.FileSize;
    read->Limit = bytes.Limit;
  }
  if (!bytes.Ok()) {
    // Missing and unreadable files both become NotBitmap, so a caller that must tell them apart
    // needs `read`.
    if (why) *why = bytes.Status == fs::ReadStatus::TooLarge ? gfx::BmpError::TooLarge : gfx::BmpError::NotBitmap;
    return nullptr;
  }
  return Counted(gfx::DecodeBmpSurface(bytes.Bytes, display_format_, display_palette_->Entries(), pictures_, why));
}

std::shared_ptr<gfx::Palette> DirectDrawObject::CreatePalette(const gfx::PaletteEntries& entries) const {
  return std::make_shared<gfx::Palette>(entries);
}

std::shared_ptr<gfx::Palette> DirectDrawObject::LoadPaletteFromBitmap(const std::string& path) const {
  const fs::FileBytes read = gfx::ReadBmpFile(fs::Path(path));
  if (!read.Ok()) return nullptr;
  gfx::BmpInfo info;
  // A bitmap that parses but has no colour table also gives null, not a black palette.
  if (gfx::ParseBmpColors(read.Bytes, info) != gfx::BmpError::None || info.colors_used == 0) return nullptr;
  return std::make_shared<gfx::Palette>(info.colors);
}

}  // namespace velna
