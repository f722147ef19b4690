#include "platform/gfx/bmp_file.h"

#include "platform/gfx/bmp.h"

namespace velna::gfx {

fs::FileBytes ReadBmpFile(const std::filesystem::path& path) {
  const fs::HeadDecides decides = [](std::span<const uint8_t> head, uint64_t) {
    BmpInfo info;
    // The first head holds any header whole: a refusal there is final.
    if (ParseBmpLayout(head, info) != BmpError::None) return true;
    // A run-length stream is as long as its header says, or runs to the file's end: the head
    // read so far does not bound it.
    if (info.compression == kBmpRle8 || info.compression == kBmpRle4)
      return info.size_field != 0 && head.size() >= uint64_t{info.data_offset} + info.size_field;
    return head.size() >= uint64_t{info.data_offset} + info.data_size;
  };
  return fs::ReadFileUntil(path, kMaxBmpFileBytes, decides);
}

}  // namespace velna::gfx
