#include "engine/directdraw/cls_direct_draw.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/gfx/blit.h"
#include "platform/gfx/bmp.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"

namespace velna {

clsDirectDraw::clsDirectDraw() = default;

clsDirectDraw::~clsDirectDraw() {
  Surface_.reset();
  SurfaceClipper_.reset();
  SurfacePalette_.reset();
}

bool clsDirectDraw::InitializeSurface(DirectDrawObject* objDirectDraw, const InitializeSurfaceArgs& a) {
  if (!objDirectDraw) return false;
  DirectDraw_ = objDirectDraw;

  // 1. Forget the previous clipper and surface.
  SurfaceClipper_.reset();
  ClipperAttached_ = false;
  Surface_.reset();
  CurrentDC_ = nullptr;
  ItsBackBuffer_ = false;
  SurfaceDesc_ = {};
  PictureRefusal_.clear();
  PictureRefusedFor_ = gfx::BmpError::None;

  // 2. A picture file that is not there, unless a size was given.
  const std::string picture = a.FilePath.empty() ? std::string() : FindPicture(a.FilePath);
  if (!a.FilePath.empty() && !a.PrimarySurface && (a.Width == 0 || a.Height == 0)) {
    std::error_code ec;
    const auto status = picture.empty() ? std::filesystem::file_status() : std::filesystem::status(picture, ec);
    if (!std::filesystem::exists(status)) FatalBox("파일이 없습니다 : " + a.FilePath, true);
    // Something else in the file's place (a folder, a device) is there but cannot be read.
    if (!std::filesystem::is_regular_file(status)) {
      fs::FileBytes not_a_file;
      not_a_file.Status = fs::ReadStatus::Unreadable;
      UnreadablePictureBox(a.FilePath, not_a_file);
    }
  }

  try {
    std::shared_ptr<gfx::Surface> created;
    SurfaceDescription desc;
    if (a.PrimarySurface && !a.BackBuffer) {
      // Described by its capabilities alone: the size stays 0.
      created = objDirectDraw->CreatePrimarySurface(a.FlippingCount);
      desc.back_buffer_count = a.FlippingCount;
      desc.format = objDirectDraw->DisplayFormat();
    } else if (a.PrimarySurface) {
      if (!a.FrontPage || !a.FrontPage->GetAttached()) return false;
      created = a.FrontPage->GetAttached();
      desc.width = created->Width();
      desc.height = created->Height();
      desc.format = created->Format();
      ItsBackBuffer_ = true;
    } else if (a.FilePath.empty()) {
      gfx::BmpError why = gfx::BmpError::None;
      created = a.Fixed ? objDirectDraw->CreateFixedBuffer(*a.Fixed, a.Width, a.Height)
                        : objDirectDraw->CreateSurface(a.Width, a.Height, objDirectDraw->DisplayFormat(), a.What, &why);
      if (!created) {
        if (why != gfx::BmpError::None) RefusePicture(why);
        return false;
      }
      desc.width = a.Width;
      desc.height = a.Height;
      desc.format = objDirectDraw->DisplayFormat();
    } else if (!a.DirectMode) {
      gfx::BmpError why = gfx::BmpError::None;
      fs::FileBytes read;
      created = objDirectDraw->CreateSurfaceFromFile(picture, &why, &read);
      // A file there that could not be read is named as a missing one is.
      if (!read.Ok() && read.Status != fs::ReadStatus::Missing) UnreadablePictureBox(a.FilePath, read);
      // Any other refusal is the platform failing to load: False, no box; the caller can
      // read why.
      if (!created) RefusePicture(why);
      if (created) {
        desc.width = created->Width();
        desc.height = created->Height();
        desc.format = created->Format();
      }
    } else {
      BitmapBits bits;
      int32_t width = 0, height = 0;
      gfx::PictureCharge charge;
      if (LoadBitmap8(picture, bits, width, height, charge)) {
        // The decoded rows give their share to the surface they are copied into.
        charge = gfx::PictureCharge();
        gfx::BmpError why = gfx::BmpError::None;
        created = objDirectDraw->CreatePictureSurface(width, height, gfx::PixelFormat::Indexed8, why);
        if (!created) RefusePicture(why);
      }
      if (created) {
        desc.width = width;
        desc.height = height;
        desc.format = gfx::PixelFormat::Indexed8;
        Surface_ = created;
        SurfaceDesc_ = desc;
        ApplyBitmapBits(bits, {});
        // The rows came bottom first.
        gfx::MirrorVertical(*created, {});
      }
    }
    if (!created) return false;
    Surface_ = created;
    SurfaceDesc_ = desc;

    if (a.PrimarySurface && a.ClippingHwnd != 0) {
      SurfaceClipper_ = std::make_unique<Clipper>();
      ClippingHwnd(a.ClippingHwnd);
    }
    Surface_->SetColorKey(a.TransparentColor);
    SurfaceDesc_.color_key = a.TransparentColor;
    Primary_ = a.PrimarySurface;
    if (!a.PalettePath.empty()) InitialPalette(a.PalettePath);
  } catch (const DirectDrawError&) {
    return false;
  }
  return true;
}

void clsDirectDraw::ClippingHwnd(WindowHandle hwnd) {
  if (hwnd != 0) {
    ClippingHwnd_ = hwnd;
    if (!SurfaceClipper_) SurfaceClipper_ = std::make_unique<Clipper>();
    SurfaceClipper_->hwnd = hwnd;
    ClipperAttached_ = true;
  } else {
    // Detach; a fresh clipper waits for the next handle. The handle is remembered, so
    // drawing stays offset by that window.
    ClipperAttached_ = false;
    SurfaceClipper_ = std::make_unique<Clipper>();
  }
}

void clsDirectDraw::ApplyWindowOffset(int32_t& x, int32_t& y) const {
  if (ClippingHwnd_ == 0 || !DirectDraw_) return;
  std::optional<gfx::Rect> r = DirectDraw_->GetWindowRect(ClippingHwnd_);
  if (!r) return;
  auto sat = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  x = sat(int64_t{x} + r->left);
  y = sat(int64_t{y} + r->top);
}

gfx::Surface* clsDirectDraw::WindowSurface() const {
  if (!Primary_ || ItsBackBuffer_ || ClippingHwnd_ == 0 || !DirectDraw_) return nullptr;
  return DirectDraw_->GetWindowSurface(ClippingHwnd_);
}

void clsDirectDraw::WindowDrawn() const {
  if (DirectDraw_) DirectDraw_->WindowDrawn(ClippingHwnd_);
}

const gfx::Rect* clsDirectDraw::ClipRect(gfx::Rect& storage) const {
  if (!ClipperAttached_ || !SurfaceClipper_ || SurfaceClipper_->hwnd == 0 || !DirectDraw_) return nullptr;
  std::optional<gfx::Rect> r = DirectDraw_->GetWindowRect(SurfaceClipper_->hwnd);
  if (!r) return nullptr;
  storage = *r;
  return &storage;
}

void clsDirectDraw::Flip() {
  if (Surface_) Surface_->Flip();
}

gfx::Surface* clsDirectDraw::GetDC() {
  CurrentDC_ = Surface_.get();
  return CurrentDC_;
}

void clsDirectDraw::ReleaseDC() { CurrentDC_ = nullptr; }

[[noreturn]] void clsDirectDraw::FatalBox(const std::string& text, bool critical) {
  if (DirectDraw_) {
    if (critical)
      DirectDraw_->MessageBoxes().ShowBeforeEnd(1, text, ui::MsgIcon::Critical, ui::MsgButtons::Ok);
    else
      DirectDraw_->MessageBoxes().ShowBeforeEnd(1, text, ui::MsgIcon::Exclamation, ui::MsgButtons::OkCancel);
  }
  // An end through an error: the program's exit status says so.
  throw sys::ProgramEnd(1, text);
}

}  // namespace velna
