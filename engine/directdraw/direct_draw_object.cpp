#include "engine/directdraw/direct_draw_object.h"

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

void DirectDrawObject::WaitForVerticalBlank() {
  ++vblank_waits_;
  if (vblank_hook_) vblank_hook_();
}

std::shared_ptr<gfx::Surface> DirectDrawObject::CreateSurface(int32_t width, int32_t height,
                                                              gfx::PixelFormat format) const {
  return Counted(gfx::MakeSurface(width, height, format));
}

std::shared_ptr<gfx::Surface> DirectDrawObject::Counted(std::shared_ptr<gfx::Surface> surface) const {
  if (surface) surface->CountChangesIn(surface_changes_);
  return surface;
}

std::shared_ptr<gfx::Surface> DirectDrawObject::CreatePrimarySurface(int32_t back_buffers) const {
  auto front = Counted(gfx::MakeSurface(display_width_, display_height_, display_format_));
  gfx::Surface* last = front.get();
  for (int32_t i = 0; last && i < back_buffers; ++i) {
    auto back = Counted(gfx::MakeSurface(display_width_, display_height_, display_format_));
    if (!back) return nullptr;
    last->SetAttached(back);
    last = back.get();
  }
  return front;
}

std::shared_ptr<gfx::Surface> DirectDrawObject::CreateSurfaceFromFile(const std::string& path, gfx::BmpError* why,
                                                                      fs::FileBytes* read) {
  fs::FileBytes bytes = gfx::ReadBmpFile(fs::Path(path));
  if (read) {
    read->Status = bytes.Status;
    read->FileSize = bytes.FileSize;
    read->Limit = bytes.Limit;
  }
  if (!bytes.Ok()) {
    if (why) *why = bytes.Status == fs::ReadStatus::TooLarge ? gfx::BmpError::TooLarge : gfx::BmpError::NotBitmap;
    return nullptr;
  }
  return Counted(gfx::DecodeBmpSurface(bytes.Bytes, display_format_, display_palette_->Entries(), why, &pictures_));
}

std::shared_ptr<gfx::Palette> DirectDrawObject::CreatePalette(const gfx::PaletteEntries& entries) const {
  return std::make_shared<gfx::Palette>(entries);
}

std::shared_ptr<gfx::Palette> DirectDrawObject::LoadPaletteFromBitmap(const std::string& path) const {
  const fs::FileBytes read = gfx::ReadBmpFile(fs::Path(path));
  if (!read.Ok()) return nullptr;
  gfx::BmpInfo info;
  if (gfx::ParseBmpColors(read.Bytes, info) != gfx::BmpError::None || info.colors_used == 0) return nullptr;
  return std::make_shared<gfx::Palette>(info.colors);
}

}  // namespace velna
