#pragma once
#include <memory>
#include <vector>

namespace velna::gfx {
class Surface;
}

namespace velna::editor {

// An image list: picture k (from 1) is element k - 1; an empty element shows nothing.
using ImageList = std::vector<std::shared_ptr<gfx::Surface>>;

}  // namespace velna::editor
