#include "platform/gfx/bmp_file.h"

#include "platform/gfx/bmp.h"

namespace velna::gfx {

fs::FileBytes ReadBmpFile(const std::filesystem::path& path) {
  const fs::HeadDecides decides = [](std::span<const uint8_t> head, uint64_t) {
    BmpInfo info;
    // The first head holds any header whole: a refusal there is final.
    if (ParseBmpLayout(head, info) != BmpError::None) return true;
    return head.size() >= uint64_t{info.data_offset} + info.data_size;
  };
  return fs::ReadFileUntil(path, kMaxBmpFileBytes, decides);
}

}  // namespace velna::gfx
