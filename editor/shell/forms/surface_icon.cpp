/*
 * Builds a QIcon whose engine converts a shared surface to a 32-bit image whenever Qt asks it for
 * a size, a painting or a pixmap. SurfaceIcon answers a null or empty surface with an empty icon,
 * so the engine can dereference its pointer without a check. The converted image is not cached
 * here, and a clone shares the surface.
 */
#include "editor/shell/forms/surface_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/gfx/palette.h"
#include "platform/gfx/present.h"
#include "platform/gfx/surface.h"

namespace velna::editor {
namespace {

// Draws the surface where the icon is shown; the picture it paints lives only while it paints.
class SurfaceIconEngine : public QIconEngine {
 public:
  SurfaceIconEngine(std::shared_ptr<const gfx::Surface> picture, std::optional<uint32_t> mask)
      : picture_(std::move(picture)), mask_(mask) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    painter->drawImage(rect, Image());
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // Fits the picture into the size asked for with its proportions kept: a 32 by 16 surface asked
    // for at 16 by 16 gives 16 by 8.
    return Image().size().scaled(size, Qt::KeepAspectRatio).boundedTo(size);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const QImage image = Image();
    return QPixmap::fromImage(image.size() == size ? image : image.scaled(size, Qt::KeepAspectRatio));
  }
  QIconEngine* clone() const override { return new SurfaceIconEngine(picture_, mask_); }
  QString key() const override { return QStringLiteral("velna-surface"); }

 private:
  // The surface's pixels in 32 bits, the mask's see-through.
  QImage Image() const {
    const gfx::Surface& picture = *picture_;
    const int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return {};
    QImage image(w, h, QImage::Format_ARGB32);
    auto* bits = reinterpret_cast<uint32_t*>(image.bits());
    // Counted in 32-bit pixels, because the row arithmetic below steps a uint32_t pointer.
    const size_t pitch = static_cast<size_t>(image.bytesPerLine()) / 4;
    gfx::PresentTo32(picture, gfx::DefaultPaletteEntries(), bits, pitch);
    for (int y = 0; y < h; ++y) {
      uint32_t* row = bits + static_cast<size_t>(y) * pitch;
      // The mask is compared with the surface's own value, not the converted colour. The other
      // pixels get a top byte of FF, which Format_ARGB32 reads as opaque.
      for (int x = 0; x < w; ++x) row[x] = mask_ && picture.GetPixel(x, y) == *mask_ ? 0u : row[x] | 0xFF000000u;
    }
    return image;
  }

  std::shared_ptr<const gfx::Surface> picture_;
  std::optional<uint32_t> mask_;
};

}  // namespace

QIcon SurfaceIcon(std::shared_ptr<const gfx::Surface> picture, std::optional<uint32_t> mask) {
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return {};
  return QIcon(new SurfaceIconEngine(std::move(picture), mask));
}

}  // namespace velna::editor
