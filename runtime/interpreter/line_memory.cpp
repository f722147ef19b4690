#include "runtime/interpreter/line_memory.h"

#include <algorithm>
#include <bit>

namespace velna::runtime {

LineBlock LineMemory::Take(size_t bytes) {
  const size_t size = std::bit_ceil(std::max<size_t>(bytes, 64));
  // The latest block given back of that size: the likeliest to be in the cache still.
  for (size_t i = spare_.size(); i-- > 0;) {
    if (spare_[i].Size != size) continue;
    LineBlock block = std::move(spare_[i]);
    spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i));
    spare_bytes_ -= size;
    return block;
  }
  return {std::make_unique_for_overwrite<std::byte[]>(size), size};
}

void LineMemory::GiveBack(LineBlock block) {
  if (!block.Bytes || spare_bytes_ + block.Size > kMaxSpare) return;
  spare_bytes_ += block.Size;
  spare_.push_back(std::move(block));
}

}  // namespace velna::runtime
