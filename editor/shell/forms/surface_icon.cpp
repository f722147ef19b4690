#include "editor/shell/forms/surface_icon.h"

#include <QImage>
#include <QPixmap>

#include "platform/gfx/palette.h"
#include "platform/gfx/present.h"
#include "platform/gfx/surface.h"

namespace velna::editor {

QIcon SurfaceIcon(const gfx::Surface& picture, std::optional<uint32_t> mask) {
  const int w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0) return {};
  QImage image(w, h, QImage::Format_ARGB32);
  auto* bits = reinterpret_cast<uint32_t*>(image.bits());
  const size_t pitch = static_cast<size_t>(image.bytesPerLine()) / 4;
  gfx::PresentTo32(picture, gfx::DefaultPaletteEntries(), bits, pitch);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = bits + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x) row[x] = mask && picture.GetPixel(x, y) == *mask ? 0u : row[x] | 0xFF000000u;
  }
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace velna::editor
