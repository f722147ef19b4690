#pragma once
#include <QIcon>

#include <cstdint>
#include <memory>
#include <optional>

namespace velna::gfx {
class Surface;
}

namespace velna::editor {

// A list picture of a surface (an 8-bit one through the default palette); pixels whose
// value is `mask` are see-through, as an image list's mask colour makes them. The icon keeps
// no picture of its own: it draws from the surface (charged to the picture budget where it
// was made) each time it is shown.
QIcon SurfaceIcon(std::shared_ptr<const gfx::Surface> picture, std::optional<uint32_t> mask);

}  // namespace velna::editor
