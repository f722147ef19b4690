#pragma once
#include <QIcon>

#include <cstdint>
#include <optional>

namespace velna::gfx {
class Surface;
}

namespace velna::editor {

// A list picture of a surface (an 8-bit one through the default palette); pixels whose
// value is `mask` are see-through, as an image list's mask colour makes them.
QIcon SurfaceIcon(const gfx::Surface& picture, std::optional<uint32_t> mask);

}  // namespace velna::editor
