#include "runtime/interpreter/line_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <new>

namespace velna::runtime {

void LineBlock::Free::operator()(std::byte* bytes) const noexcept {
  if (align != 0) {
    ::operator delete(bytes, std::align_val_t{align});
  } else {
    delete[] bytes;
  }
}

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
  if (size < kHugePage) return {{new std::byte[size], {}}, size};
  auto* block = static_cast<std::byte*>(::operator new(size, std::align_val_t{kHugePage}));
  // Only advice: without huge pages the block is made of small ones.
  (void)::madvise(block, size, MADV_HUGEPAGE);
  return {{block, {kHugePage}}, size};
}

void LineMemory::GiveBack(LineBlock block) {
  if (!block.Bytes || spare_bytes_ + block.Size > kMaxSpare) return;
  spare_bytes_ += block.Size;
  spare_.push_back(std::move(block));
}

}  // namespace velna::runtime
