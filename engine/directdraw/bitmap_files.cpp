#include <unordered_map>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/fs/game_folder.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/bmp_file.h"
#include "platform/gfx/color.h"

namespace velna {
namespace {

constexpr const char* kNotBitmap = "잘못된 비트맵 파일입니다.";

// The file is named: a game holds many pictures, and the box is all the player learns.
std::string NotBitmapText(const std::string& path) { return std::string(kNotBitmap) + "\r\n\r\n" + path; }

}  // namespace

std::string clsDirectDraw::FindPicture(const std::string& path) {
  return fs::FindPathNoCase(path).value_or(fs::Path()).string();
}

[[noreturn]] void clsDirectDraw::UnreadablePictureBox(const std::string& path, const fs::FileBytes& read) {
  if (read.Status == fs::ReadStatus::OutOfMemory) FatalBox("메모리가 부족하여 파일을 읽을 수 없습니다 : " + path, true);
  FatalBox("파일이 손상되어 읽을 수 없습니다 : " + path + "\r\n\r\n" + fs::ReadFailureText(read), true);
}

bool clsDirectDraw::LoadBitmap8(const std::string& FileName, BitmapBits& Bits, int32_t& Width, int32_t& Height,
                                gfx::PictureCharge& Charge) {
  // A missing file reads as not a bitmap; one that is there but cannot be read is named.
  const fs::FileBytes read = gfx::ReadBmpFile(fs::Path(FileName));
  if (!read.Ok() && read.Status != fs::ReadStatus::Missing) UnreadablePictureBox(FileName, read);
  gfx::Bmp8 bmp;
  const gfx::BmpError why =
      read.Ok() ? gfx::ReadBmp8(read.Bytes, bmp, DirectDraw_ ? &DirectDraw_->Pictures() : nullptr)
                : gfx::BmpError::NotBitmap;
  switch (why) {
    case gfx::BmpError::None:
      break;
    case gfx::BmpError::Unsupported:
      FatalBox("256컬러 비트맵이 아닙니다.", false);
    case gfx::BmpError::NotBitmap:
      FatalBox(NotBitmapText(FileName), false);
    default:
      // A picture that cannot be held (past the budget or a surface's size, headers or a
      // run-length stream that lie) is refused as the window refuses it; the game plays on.
      RefusePicture(why);
      return false;
  }
  Width = bmp.width;
  Height = bmp.height;
  Bits.Columns = bmp.width;
  Bits.Rows = bmp.height;
  Bits.Bytes = std::move(bmp.bottom_up);
  Charge = std::move(bmp.charge);
  return true;
}

void clsDirectDraw::RefusePicture(gfx::BmpError why) {
  PictureRefusedFor_ = why;
  PictureRefusal_ = DirectDraw_ ? DirectDraw_->RefusalText(why) : std::string(gfx::BmpErrorText(why));
}

void clsDirectDraw::GetPalsFromBitmap(const std::string& FileName, gfx::PaletteEntries& vGetPal) {
  // Only the headers and the colour table are read: the pixel data may be compressed or
  // cut short without touching the colours.
  gfx::BmpInfo info;
  const fs::FileBytes read = gfx::ReadBmpFile(fs::Path(FindPicture(FileName)));
  const gfx::BmpError err = read.Ok() ? gfx::ParseBmpColors(read.Bytes, info) : gfx::BmpError::NotBitmap;
  if (err == gfx::BmpError::NotBitmap) FatalBox(NotBitmapText(FileName), false);
  // The depth is judged before the colour table is.
  if (err == gfx::BmpError::Unsupported || info.bit_count != 8)
    FatalBox("팔레트 파일이 잘못되었습니다 : " + FileName, false);
  if (err != gfx::BmpError::None) FatalBox(NotBitmapText(FileName), false);
  for (size_t i = 0; i < 256; ++i) {
    vGetPal[i].red = info.colors[i].red;
    vGetPal[i].green = info.colors[i].green;
    vGetPal[i].blue = info.colors[i].blue;
  }
}

std::vector<uint8_t> clsDirectDraw::To256Bitmap(const gfx::PaletteEntries& CurrentPal) const {
  if (!Surface_) return {};
  const gfx::Surface& s = *Surface_;
  const int32_t w = std::min(Width(), s.Width());
  const int32_t h = std::min(Height(), s.Height());
  // The file holds the bottom row first; reading the rows upwards leaves the surface as
  // it is, where mirroring it twice would show a flipped picture in between.
  std::vector<uint8_t> rows(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)));
  std::unordered_map<uint32_t, uint8_t> nearest;
  for (int32_t i = 0; i < h; ++i) {
    const int32_t y = h - 1 - i;
    uint8_t* out = rows.data() + static_cast<size_t>(i) * static_cast<size_t>(w);
    if (s.Format() == gfx::PixelFormat::Indexed8) {
      std::copy_n(s.Row(y), w, out);
      continue;
    }
    // A 32-bit surface is written with the nearest colours of the palette given.
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t px = s.GetPixel(x, y);
      auto it = nearest.find(px);
      if (it == nearest.end()) {
        const uint32_t rgb = gfx::Pixel32ToRgb(px);
        it = nearest.emplace(px, gfx::NearestIndex(CurrentPal, gfx::RgbRed(rgb), gfx::RgbGreen(rgb),
                                                   gfx::RgbBlue(rgb))).first;
      }
      out[x] = it->second;
    }
  }
  return gfx::WriteBmp8(w, h, rows, CurrentPal);
}

bool clsDirectDraw::SaveTo256Bitmap(const std::string& FileName, const gfx::PaletteEntries& CurrentPal,
                                    const FileWriter& write) const {
  if (!Surface_ || !write) return false;
  return write(fs::Path(FileName), To256Bitmap(CurrentPal));
}

}  // namespace velna
